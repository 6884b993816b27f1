#include "platform/attribution/AttributionClient.h"

#include <chrono>
#include <ctime>
#include <fstream>
#include <system_error>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/RuntimePlatform.h"

namespace Attribution {

namespace {

std::string LocalTimeText() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return text;
}

}  // namespace

std::filesystem::path AttributionClient::OutboxFile() {
    return Engine::Application::PersistentDataPath() / "attribution-outbox.jsonl";
}

void AttributionClient::Connect() {
    ++connectCount_;
    const std::filesystem::path file = OutboxFile();
    std::vector<std::string> lines;
    {
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) {
            if (!line.empty()) lines.push_back(std::move(line));
        }
    }
    // The key identifies the app to the service and stays out of the file; the platform and time suffice.
    lines.push_back(std::string(R"({"event":"connect","time":")") + LocalTimeText() + R"(","platform":")" +
                    Engine::ToString(Engine::Application::Platform()) + "\"}");
    const std::size_t first = lines.size() > OutboxCapacity ? lines.size() - OutboxCapacity : 0;

    // Written beside the file and renamed over it, so a crash leaves the old or the new outbox whole.
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    const std::filesystem::path temporary = file.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::trunc);
        for (std::size_t i = first; i < lines.size(); ++i) out << lines[i] << '\n';
        out.flush();
        if (!out) {
            Engine::Log::Warning("Attribution outbox could not be written.");
            return;
        }
    }
    std::filesystem::rename(temporary, file, error);
    if (error) Engine::Log::Warning("Attribution outbox could not be written.");
}

}  // namespace Attribution
