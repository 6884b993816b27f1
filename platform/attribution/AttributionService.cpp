#include "platform/attribution/AttributionService.h"

#include <map>
#include <memory>
#include <string>

namespace Attribution {

AttributionClient& AttributionService::GetInstance(std::string_view apiKey) {
    static std::map<std::string, std::unique_ptr<AttributionClient>, std::less<>> clients;
    auto it = clients.find(apiKey);
    if (it == clients.end()) {
        std::unique_ptr<AttributionClient> client(new AttributionClient(std::string(apiKey)));
        it = clients.emplace(std::string(apiKey), std::move(client)).first;
    }
    return *it->second;
}

}  // namespace Attribution
