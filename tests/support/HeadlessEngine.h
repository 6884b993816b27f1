#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/BuildList.h"
#include "platform/engine/HeadlessBackend.h"
#include "platform/engine/LogLevel.h"
#include "platform/engine/Runtime.h"

namespace TestSupport {

/// A fresh, empty directory under the system's temporary folder, removed when this goes.
class TempDirectory {
public:
    TempDirectory();
    ~TempDirectory();
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

/// Every log line written while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    struct Line {
        Engine::LogLevel level;
        std::string text;
    };
    const std::vector<Line>& Lines() const { return lines_; }
    /// Lines at `level` containing `fragment`.
    int Count(Engine::LogLevel level, const std::string& fragment = "") const;

private:
    std::vector<Line> lines_;
    unsigned long long sink_;
};

/// A headless engine on a temporary data directory, stepped frame by frame by the test.
/// A build list of one empty scene, "Main", for tests of what needs a running engine and nothing more.
inline Engine::BuildList EmptyScene() {
    Engine::BuildList list;
    list.Add("Main", [](Engine::Scene&) {});
    return list;
}

class HeadlessEngine {
public:
    struct Options {
        float frameTime = 1.0f / 60.0f;
        /// The engine's tick; none: one tick a frame (`frameTime`), so a test steps tick by tick.
        std::optional<float> tickLength;
        bool editor = false;
        std::optional<std::uint32_t> seed = 1;
        std::filesystem::path dataDirectory;      // empty: a fresh temporary one
        std::filesystem::path resourceDirectory;  // empty: the build's resources

        static Options WithFrameTime(float seconds) {
            Options o;
            o.frameTime = seconds;
            return o;
        }
        /// Preference storage in `dir`, so a second engine on the same folder reads what the first kept.
        static Options WithDataDirectory(const std::filesystem::path& dir) {
            Options o;
            o.dataDirectory = dir;
            return o;
        }
    };

    explicit HeadlessEngine(Engine::BuildList buildList = {});
    HeadlessEngine(Engine::BuildList buildList, Options options);
    ~HeadlessEngine();

    Engine::Runtime& Runtime() { return *runtime_; }
    Engine::HeadlessBackend& Backend() { return *backend_; }
    const std::filesystem::path& DataDirectory() const { return dataDirectory_; }

    /// Runs `count` frames (starting the engine first if needed).
    void Step(int count = 1);
    /// Runs frames until `seconds` of real time have passed.
    void StepSeconds(float seconds);

private:
    std::unique_ptr<TempDirectory> temp_;
    std::filesystem::path dataDirectory_;
    Engine::HeadlessBackend* backend_ = nullptr;
    std::unique_ptr<Engine::Runtime> runtime_;
    float frameTime_;
};

}  // namespace TestSupport
