#pragma once

namespace RuntimeSerialization {

/// Where a serialized object graph comes from or goes to.
enum class StreamingContextStates { All, File, Persistence, Remoting, Clone, Other };

/// Extra facts a surrogate may use while writing or rebuilding an object.
struct StreamingContext {
    StreamingContextStates state = StreamingContextStates::All;
};

}  // namespace RuntimeSerialization
