// Outside text through the lightweight wrapper: plain texts never fail, and numbers read back from
// their own text unchanged; objects either read or raise a documented error.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "framework/save/LightweightJsonSerializerWrapper.h"

namespace {

struct Entry {
    std::string label;
    std::int64_t amount = 0;
    void SerializeFields(Engine::JsonFields& f) {
        f.Field("label", label);
        f.Field("amount", amount);
    }
    bool operator==(const Entry&) const = default;
};

struct Settings {
    bool enabled = false;
    std::int32_t count = 0;
    double ratio = 0;
    Engine::Vector3 offset;
    std::vector<Entry> entries;
    std::vector<std::vector<float>> grid;
    void SerializeFields(Engine::JsonFields& f) {
        f.Field("enabled", enabled);
        f.Field("count", count);
        f.Field("ratio", ratio);
        f.Field("offset", offset);
        f.Field("entries", entries);
        f.Field("grid", grid);
    }
    bool operator==(const Settings&) const = default;
};

template <class T>
void NumberReadsBack(std::string_view text) {
    using Save::LightweightJsonSerializerWrapper;
    const T value = LightweightJsonSerializerWrapper::FromJson<T>(text);
    if (std::isnan(static_cast<double>(value))) return;
    if (LightweightJsonSerializerWrapper::FromJson<T>(LightweightJsonSerializerWrapper::ToJson(value)) != value) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Save::LightweightJsonSerializerWrapper;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)LightweightJsonSerializerWrapper::FromJson<bool>(text);
    NumberReadsBack<std::int32_t>(text);
    NumberReadsBack<float>(text);
    NumberReadsBack<double>(text);
    if (LightweightJsonSerializerWrapper::FromJson<std::string>(text) != text) std::abort();
    try {
        const Settings s = LightweightJsonSerializerWrapper::FromJson<Settings>(text);
        // NaN has no JSON text, so every value read from JSON writes and reads back.
        if (!(LightweightJsonSerializerWrapper::FromJson<Settings>(LightweightJsonSerializerWrapper::ToJson(s)) == s)) {
            std::abort();
        }
    } catch (const std::invalid_argument&) {
    } catch (const std::out_of_range&) {
    }
    return 0;
}
