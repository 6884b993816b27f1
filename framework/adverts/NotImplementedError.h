#pragma once

#include <stdexcept>
#include <string>

namespace Keld::Adverts {

/// The operation does not support the kind of advert.
class NotImplementedError : public std::logic_error {
public:
    explicit NotImplementedError(const std::string& message) : std::logic_error(message) {}
};

}  // namespace Keld::Adverts
