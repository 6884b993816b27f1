/*
 * Gives tests an engine without a window, run one frame at a time, along with a throwaway
 * directory and a record of log lines. The options become runtime settings, and the runtime takes
 * over the backend while a plain pointer to it is kept for the tests.
 */
#include "tests/support/HeadlessEngine.h"

#include <unistd.h>

#include <cmath>
#include <random>

#include "platform/engine/Log.h"

namespace TestSupport {

TempDirectory::TempDirectory() {
    std::random_device rd;
    const auto base = std::filesystem::temp_directory_path();
    for (;;) {
        path_ = base / ("tall-order-test-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
        // False means the name is already taken, so another is tried; other failures throw.
        if (std::filesystem::create_directory(path_)) break;
    }
}

TempDirectory::~TempDirectory() {
    std::error_code ec;
    // The error code keeps a failed removal from throwing out of a destructor.
    std::filesystem::remove_all(path_, ec);
}

LogCapture::LogCapture() {
    // The sink holds a pointer to this object, so the destructor has to remove it.
    sink_ = Engine::Log::AddSink([this](Engine::LogLevel level, std::string_view text) {
        lines_.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() {
    Engine::Log::RemoveSink(sink_);
}

int LogCapture::Count(Engine::LogLevel level, const std::string& fragment) const {
    int n = 0;
    for (const Line& l : lines_) {
        if (l.level == level && l.text.find(fragment) != std::string::npos) ++n;
    }
    return n;
}

HeadlessEngine::HeadlessEngine(Engine::BuildList buildList)
    : HeadlessEngine(std::move(buildList), Options{}) {}

HeadlessEngine::HeadlessEngine(Engine::BuildList buildList, Options options) : frameTime_(options.frameTime) {
    if (options.dataDirectory.empty()) {
        temp_ = std::make_unique<TempDirectory>();
        dataDirectory_ = temp_->Path();
    } else {
        dataDirectory_ = options.dataDirectory;
    }
    auto backend =
        std::make_unique<Engine::HeadlessBackend>(Engine::HeadlessSettings{options.frameTime, {540, 960}});
    backend_ = backend.get();
    Engine::RuntimeSettings settings;
    settings.buildList = std::move(buildList);
    settings.dataDirectory = dataDirectory_;
#ifdef TALL_ORDER_RESOURCE_DIR
    settings.resourceDirectory = TALL_ORDER_RESOURCE_DIR;
#endif
    if (!options.resourceDirectory.empty()) settings.resourceDirectory = options.resourceDirectory;
    settings.editor = options.editor;
    settings.seed = options.seed;
    settings.tickLength = options.tickLength.value_or(options.frameTime);
    runtime_ = std::make_unique<Engine::Runtime>(std::move(settings), std::move(backend));
}

HeadlessEngine::~HeadlessEngine() {
    // Ends the runtime while its data directory still exists.
    runtime_.reset();
}

void HeadlessEngine::Step(int count) {
    for (int i = 0; i < count; ++i) runtime_->RunFrame();
}

void HeadlessEngine::StepSeconds(float seconds) {
    // Rounds up to whole frames. The small allowance absorbs float error: a quotient of 6.00001
    // gives 6 frames, not 7, while 6.6 still gives 7.
    const int frames = static_cast<int>(std::ceil(seconds / frameTime_ - 1e-4f));
    Step(frames);
}

}  // namespace TestSupport
