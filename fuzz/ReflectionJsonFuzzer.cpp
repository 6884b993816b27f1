// Outside text through the reflection-based JSON wrapper: it must either raise one of its documented
// errors or give a value that writes and reads back equal.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "framework/save/ReflectionJsonSerializerWrapper.h"
#include "framework/save/SerializableDateTime.h"

namespace {

struct Record {
    std::string name;
    std::int32_t count = 0;
    std::uint8_t level = 0;
    float weight = 0;
    std::vector<std::int64_t> history;
    bool operator==(const Record&) const = default;
};

void to_json(Keld::Save::Json& j, const Record& r) {
    j = {{"name", r.name},
         {"count", r.count},
         {"level", r.level},
         {"weight", r.weight},
         {"history", r.history}};
}
void from_json(const Keld::Save::Json& j, Record& r) {
    j.at("name").get_to(r.name);
    j.at("count").get_to(r.count);
    j.at("level").get_to(r.level);
    j.at("weight").get_to(r.weight);
    j.at("history").get_to(r.history);
}

template <class T>
void RoundTrip(std::string_view text) {
    using Keld::Save::ReflectionJsonSerializerWrapper;
    T value;
    try {
        value = ReflectionJsonSerializerWrapper::FromJson<T>(text);
    } catch (const std::invalid_argument&) {
        return;
    } catch (const std::out_of_range&) {
        return;
    }
    // Outside the try: what was read must write and read back equal, and an error on the way back is a
    // finding too.
    if (!(ReflectionJsonSerializerWrapper::FromJson<T>(ReflectionJsonSerializerWrapper::ToJson(value)) ==
          value)) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    RoundTrip<Record>(text);
    RoundTrip<std::vector<Record>>(text);
    RoundTrip<std::map<std::string, std::vector<std::int32_t>>>(text);
    RoundTrip<Keld::Save::SerializableDateTime>(text);
    return 0;
}
