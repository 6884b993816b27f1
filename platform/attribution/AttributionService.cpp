/*
 * Keeps one client per API key in a map that lives for the process, creating an entry when a key
 * is first asked for.
 */
#include "platform/attribution/AttributionService.h"

#include <map>
#include <memory>
#include <string>

#include "platform/engine/ProcessStateReset.h"

namespace Attribution {

namespace {
std::map<std::string, std::unique_ptr<AttributionClient>, std::less<>>& Clients() {
    static std::map<std::string, std::unique_ptr<AttributionClient>, std::less<>> clients;
    return clients;
}
// Test-only: no clients yet, as at launch.
const Engine::ProcessStateReset resetForTests{[] { Clients().clear(); }};
}  // namespace

AttributionClient& AttributionService::GetInstance(std::string_view apiKey) {
    auto& clients = Clients();
    auto it = clients.find(apiKey);
    if (it == clients.end()) {
        // The client's constructor is private and open to this class as a friend, so
        // std::make_unique could not call it.
        std::unique_ptr<AttributionClient> client(new AttributionClient(std::string(apiKey)));
        it = clients.emplace(std::string(apiKey), std::move(client)).first;
    }
    return *it->second;
}

}  // namespace Attribution
