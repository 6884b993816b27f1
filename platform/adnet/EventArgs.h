#pragma once

#include <string>

namespace AdNetwork {

/// The arguments of an event that carries nothing.
struct EventArgs {
    std::string ToString() const { return "AdNetwork.EventArgs"; }
};

}  // namespace AdNetwork
