#pragma once

#include <typeinfo>

namespace RuntimeSerialization {

class ISerializationSurrogate;

/// Chooses the surrogate that writes and rebuilds objects of a given type.
class ISurrogateSelector {
public:
    virtual ~ISurrogateSelector() = default;
    /// The surrogate for `type`, or null when objects of that type write themselves.
    virtual ISerializationSurrogate* GetSurrogate(const std::type_info& type) const = 0;
};

}  // namespace RuntimeSerialization
