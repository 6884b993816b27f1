#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/adnet/AdFormat.h"
#include "platform/adnet/InitializationStatus.h"
#include "platform/adnet/ServeSettings.h"
#include "platform/adnet/Worker.h"

namespace AdNetwork {

class InterstitialAd;

/// The stand-in network behind the library's objects: what it serves, its worker thread, and the
/// script through which tests end loads, shows and the ready report themselves.
///
/// Threads: `Configure`, `UseProfile`, the presenter and the library-use calls from the advert objects
/// come from the main thread; every outcome is raised on the worker. The script calls come from a test's
/// main thread and return once the worker has raised the event (so the handlers' bookkeeping is done).
class AdService {
public:
    /// Shows a test advert above the game (main thread); the format says which.
    using Presenter = std::function<void(AdFormat format)>;

    static AdService& Instance();

    /// Serves by `settings` from now on. Main thread.
    void Configure(const ServeSettings& settings);
    /// Serves by the profile `name` of the data asset, loaded when the network first starts or loads.
    void UseProfile(std::string name);
    ServeSettings Settings();
    Worker& GetWorker() { return worker_; }

    /// Sets who draws the test advert of a show instead of `TestAdvertOverlay` (not used when scripted).
    void SetPresenter(Presenter presenter);

    // The player's actions on a test advert (main thread); their events follow on the worker.
    /// The close control of the advert on screen was pressed.
    void PlayerClosed(AdFormat format);
    /// The rewarded video's countdown ran out: it rewards, then completes.
    void CountdownFinished();

    // Script, for tests with `Scripted` settings. Each returns once the worker has raised the event.
    /// Raises every ready report waiting since `MobileAds::Initialize`. Returns how many.
    int ReportReady();
    /// Loads of `format` waiting for the script.
    std::size_t PendingLoads(AdFormat format);
    /// Ends the oldest waiting load of `format`: filled, or failed with `failureMessage`. False when none
    /// waits.
    bool FinishLoad(AdFormat format, std::optional<std::string> failureMessage = std::nullopt);
    /// Raises the closed event of the interstitial shown last. False when none was shown.
    bool CloseInterstitial();
    /// Raise the events of the shared rewarded video.
    void RewardVideo(std::string type, double amount);
    void CompleteVideo();
    void CloseVideo();
    void FailVideo(std::string message);

    // Library use.
    void Initialize(std::function<void(const InitializationStatus&)> onReady);
    /// Starts a load; `finish` runs on the worker with nothing (filled) or the failure message.
    void Load(AdFormat format, std::function<void(const std::optional<std::string>& failure)> finish);
    void Present(AdFormat format);
    void SetShownInterstitial(std::weak_ptr<InterstitialAd> ad);
    bool IsScripted();

private:
    friend struct AdServiceReset;
    AdService() = default;
    // Between tests (see Engine::ProcessStateReset): as at launch, with nothing waiting on the worker and
    // the shared rewarded video reset too.
    void ResetForTests();
    void EnsureConfigured();  // callers hold mutex_

    struct PendingLoad {
        AdFormat format;
        std::function<void(const std::optional<std::string>&)> finish;
    };

    std::mutex mutex_;
    std::optional<ServeSettings> settings_;
    std::string profile_ = "fill";
    std::mt19937 random_;
    Presenter presenter_;
    std::deque<PendingLoad> pendingLoads_;
    std::vector<std::function<void(const InitializationStatus&)>> pendingReady_;
    std::weak_ptr<InterstitialAd> shownInterstitial_;
    // Last member: it goes first, so no task outlives the state above.
    Worker worker_;
};

}  // namespace AdNetwork
