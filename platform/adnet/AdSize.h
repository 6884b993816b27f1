#pragma once

namespace AdNetwork {

/// A banner's size in density-independent pixels.
struct AdSize {
    int Width = 320;
    int Height = 50;

    /// The standard banner, 320 x 50.
    static AdSize Banner() { return AdSize{}; }
};

}  // namespace AdNetwork
