#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "framework/adverts/AdMobAdvertPlatform.h"
#include "platform/adnet/AdService.h"
#include "platform/engine/BuildList.h"
#include "platform/engine/GameObject.h"
#include "tests/support/HeadlessEngine.h"

namespace AdvertTest {

/// A build list with one named scene, so the first valid scene loads on the first frame.
inline Engine::BuildList GameScene() {
    Engine::BuildList list;
    list.Add("Game", [](Engine::Scene&) { Engine::GameObject::Create("Ground"); });
    return list;
}

/// Serves nothing by itself: each load, show and ready report ends when the test says.
inline void UseScriptedNetwork() {
    AdNetwork::ServeSettings settings;
    settings.Scripted = true;
    AdNetwork::AdService::Instance().Configure(settings);
}

/// The outcome callbacks that reached the caller, each checked to run on the main thread.
class Calls {
public:
    Calls() : main_(std::this_thread::get_id()) {}

    std::function<void()> Named(std::string name) {
        return [this, name] { Record(name); };
    }
    std::function<void(const std::string&)> Error(std::string name) {
        return [this, name](const std::string& message) { Record(name + ":" + message); };
    }
    std::function<void(const std::string&, double)> Reward(std::string name) {
        return [this, name](const std::string& type, double amount) {
            Record(name + ":" + type + ":" + std::to_string(static_cast<int>(amount)));
        };
    }

    /// Everything so far, sorted (callbacks of one frame come in no fixed order).
    std::vector<std::string> Sorted() const {
        std::vector<std::string> sorted = calls_;
        std::sort(sorted.begin(), sorted.end());
        return sorted;
    }
    const std::vector<std::string>& InOrder() const { return calls_; }
    bool AllOnMainThread() const { return offMainThread_ == 0; }

private:
    void Record(std::string call) {
        if (std::this_thread::get_id() != main_) ++offMainThread_;
        calls_.push_back(std::move(call));
    }
    std::thread::id main_;
    std::vector<std::string> calls_;
    std::atomic<int> offMainThread_ = 0;
};

}  // namespace AdvertTest
