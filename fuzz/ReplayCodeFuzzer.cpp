// Outside text through the replay code reader: a refusal with its message, or a replay whose code is the
// very text read (one text per replay, so nothing a reader accepts can mean two games).
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/ReplayCode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ReplayCode::Decoded decoded = ReplayCode::Decode(text);
    if (!decoded.replay) {
        if (decoded.error.empty()) std::abort();
        return 0;
    }
    if (ReplayCode::Encode(*decoded.replay) != text) std::abort();
    return 0;
}
