#pragma once

#include <stdexcept>
#include <string>

namespace RuntimeSerialization {

/// A name-value record that does not hold what a reader asked for (a missing or a repeated name).
class SerializationException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace RuntimeSerialization
