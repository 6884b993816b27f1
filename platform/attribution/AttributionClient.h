#pragma once

#include <filesystem>
#include <string>

namespace Attribution {

/// The install-attribution service's client for one API key (a stand-in: there is no network here).
///
/// `Connect` stands for the session report the real service receives: it appends one line with the
/// local date-time to the outbox file "attribution-outbox.jsonl" in the data directory, keeping the
/// newest `OutboxCapacity` lines. The key is held in memory only; it is never written or logged.
/// Main thread only.
class AttributionClient {
public:
    /// Lines the outbox keeps at most.
    static constexpr int OutboxCapacity = 100;

    AttributionClient(const AttributionClient&) = delete;
    AttributionClient& operator=(const AttributionClient&) = delete;

    /// Reports a session start. Failing to write the outbox is logged as a warning and otherwise ignored.
    void Connect();

    /// Connections made by this client in this process.
    int ConnectCount() const { return connectCount_; }

    /// The outbox file in the running engine's data directory.
    static std::filesystem::path OutboxFile();

private:
    friend class AttributionService;
    explicit AttributionClient(std::string apiKey) : apiKey_(std::move(apiKey)) {}

    std::string apiKey_;
    int connectCount_ = 0;
};

}  // namespace Attribution
