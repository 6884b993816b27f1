// Outside text through the lightweight wrapper: plain texts never fail, and numbers read back from
// their own plain decimal text unchanged; objects either fail to read with a documented error or write
// and read back equal.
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
    const std::string written = LightweightJsonSerializerWrapper::ToJson(value);
    if (written.find_first_of("eE") != std::string::npos) std::abort();  // plain decimal only
    const T back = LightweightJsonSerializerWrapper::FromJson<T>(written);
    if (std::isnan(static_cast<double>(value)) ? !std::isnan(static_cast<double>(back)) : back != value)
        std::abort();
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
    Settings s;
    try {
        s = LightweightJsonSerializerWrapper::FromJson<Settings>(text);
    } catch (const std::invalid_argument&) {
        return 0;
    } catch (const std::out_of_range&) {
        return 0;
    }
    // Outside any try: NaN has no JSON text, so every value read from JSON must write and read back, and
    // an error on the way back is a finding too.
    if (!(LightweightJsonSerializerWrapper::FromJson<Settings>(LightweightJsonSerializerWrapper::ToJson(s)) ==
          s)) {
        std::abort();
    }
    return 0;
}
