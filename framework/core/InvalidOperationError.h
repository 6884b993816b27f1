#pragma once

#include <stdexcept>
#include <string>

namespace Keld {

/// The framework's one error for a call made when its object is not in the state the call needs (an
/// advert that is not loaded or not on screen, a keychain on a platform that has none). It marks misuse,
/// not an outcome, so that callers can tell it apart from other faults.
class InvalidOperationError : public std::logic_error {
public:
    explicit InvalidOperationError(const std::string& message) : std::logic_error(message) {}
};

}  // namespace Keld
