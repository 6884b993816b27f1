// Outside text through the legacy date reader: the default, a documented error, or a date-time whose
// legacy text reads back to the same value.
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include "framework/core/LegacyDateText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Clock::DateTime fallback(2000, 1, 1);
    Clock::DateTime read;
    try {
        read = LegacyDateText::Read(text, fallback);
    } catch (const std::invalid_argument&) {
        return 0;
    } catch (const std::out_of_range&) {
        return 0;
    }
    if (LegacyDateText::Read(LegacyDateText::Write(read), fallback) != read) {
        std::abort();
    }
    return 0;
}
