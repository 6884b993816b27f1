#pragma once

/// Implemented by scene components that want to know how long the player was away from the app.
/// `IdleTimeManager` finds them in the active scene at every active-scene change.
class IIdleTimeListener {
public:
    virtual ~IIdleTimeListener() = default;

    /// The player was away for `seconds` (unit: s, with fractions). Main thread.
    virtual void OnRecoverFromIdle(double seconds) = 0;
};
