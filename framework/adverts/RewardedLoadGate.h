#pragma once

#include <memory>
#include <mutex>

#include "platform/adnet/AdEvent.h"

namespace Keld::Adverts {

/// Tells which failed-to-load reports of the library's shared rewarded video belong to a load. The video
/// raises that one event both for a load that fails and for a video on screen that fails; a report that
/// comes while a load of the video is under way is that load's, and must not end the video on screen.
///
/// The gate counts the loads started and the load reports raised (loaded or failed). Its two handlers
/// must be subscribed before any other handler that asks it, so that each raise is judged before those
/// run: the adapter subscribes them when it starts. The handlers hold the gate weakly and stay with the
/// video, which may outlive it. Threads: `LoadStarted` on the main thread, the rest on the library's.
class RewardedLoadGate {
public:
    /// Main thread: a new gate with its handlers subscribed to the shared video.
    static std::shared_ptr<RewardedLoadGate> CreateSubscribed();
    /// Main thread: takes the handlers off the video (for a gate replaced while the video lives on).
    void Unsubscribe();

    /// Main thread, before a load of the video starts.
    void LoadStarted();
    /// Library thread, inside a failed-to-load raise: whether that report is a load's.
    bool FailureIsALoads() const;

private:
    void Reported(bool failed);

    mutable std::mutex mutex_;
    int loadsUnderWay_ = 0;
    bool failureIsALoads_ = false;
    AdNetwork::HandlerId loadedId_ = 0;
    AdNetwork::HandlerId failedId_ = 0;
};

}  // namespace Keld::Adverts
