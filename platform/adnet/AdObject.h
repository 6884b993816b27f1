#pragma once

#include <string>

namespace AdNetwork {

/// Base of the library's advert objects: the sender of their events.
class AdObject {
public:
    virtual ~AdObject() = default;
    /// The object's text form, as the library renders a sender in logs.
    virtual std::string ToString() const = 0;
};

}  // namespace AdNetwork
