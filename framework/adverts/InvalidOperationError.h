#pragma once

#include <stdexcept>
#include <string>

namespace Keld::Adverts {

/// An advert is not in the state the operation needs.
class InvalidOperationError : public std::logic_error {
public:
    explicit InvalidOperationError(const std::string& message) : std::logic_error(message) {}
};

}  // namespace Keld::Adverts
