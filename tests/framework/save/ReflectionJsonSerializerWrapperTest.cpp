#include "framework/save/ReflectionJsonSerializerWrapper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <stdexcept>

#include "framework/save/CopyHelper.h"
#include "framework/save/Serializer.h"

namespace {

struct Item {
    std::string name;
    int count = 0;
    float weight = 0;
    bool operator==(const Item&) const = default;
};

void to_json(Keld::Save::Json& j, const Item& i) { j = {{"name", i.name}, {"count", i.count}, {"weight", i.weight}}; }
void from_json(const Keld::Save::Json& j, Item& i) {
    j.at("name").get_to(i.name);
    j.at("count").get_to(i.count);
    j.at("weight").get_to(i.weight);
}

struct Inventory {
    std::string owner;
    std::vector<Item> items;
    std::map<std::string, std::int64_t> totals;
    std::optional<Item> favourite;
    bool operator==(const Inventory&) const = default;
};

void to_json(Keld::Save::Json& j, const Inventory& v) {
    j = {{"owner", v.owner}, {"items", v.items}, {"totals", v.totals}};
    j["favourite"] = v.favourite ? Keld::Save::Json(*v.favourite) : Keld::Save::Json(nullptr);
}
void from_json(const Keld::Save::Json& j, Inventory& v) {
    j.at("owner").get_to(v.owner);
    j.at("items").get_to(v.items);
    j.at("totals").get_to(v.totals);
    const auto& f = j.at("favourite");
    v.favourite = f.is_null() ? std::nullopt : std::optional<Item>(f.get<Item>());
}

Inventory Sample() {
    return {"keld", {{"bun", 2, 0.5f}, {"patty", 1, 1.25f}}, {{"gold", 9'000'000'000LL}}, Item{"egg", 1, 0.1f}};
}

using Keld::Save::ReflectionJsonSerializerWrapper;
using Keld::Serialization::Serializer;

}  // namespace

TEST(ReflectionJsonSerializerWrapperTest, RoundTripsThroughCompactText) {
    const Inventory source = Sample();
    const std::string json = Serializer::Serialize(source);
    EXPECT_EQ(json, R"({"owner":"keld","items":[{"name":"bun","count":2,"weight":0.5},)"
                    R"({"name":"patty","count":1,"weight":1.25}],"totals":{"gold":9000000000},)"
                    R"("favourite":{"name":"egg","count":1,"weight":0.1}})");
    EXPECT_EQ(Serializer::Deserialize<Inventory>(json), source);
    EXPECT_EQ(Serializer::Deserialize<std::vector<int>>(Serializer::Serialize(std::vector<int>{1, -2, 3})),
              (std::vector<int>{1, -2, 3}));
    EXPECT_EQ(Serializer::Deserialize<std::string>(Serializer::Serialize(std::string("a\"b"))), "a\"b");
}

TEST(ReflectionJsonSerializerWrapperTest, ADeepCopyIsEqualAndSharesNothing) {
    const Inventory source = Sample();
    Inventory copy = Keld::Helper::CopyHelper::DeepCopy(source);
    EXPECT_EQ(copy, source);
    EXPECT_NE(copy.items.data(), source.items.data());
    copy.items[0].count = 99;
    copy.items.push_back({"extra", 1, 1});
    copy.favourite->name = "changed";
    EXPECT_EQ(source, Sample());
}

TEST(ReflectionJsonSerializerWrapperTest, RaisesEveryFailureOfReading) {
    struct Case {
        const char* json;
        bool rangeError;  // otherwise an invalid argument
    };
    const Case cases[] = {
        {"", false},
        {"{", false},
        {"{\"owner\":\"x\"}", false},  // members missing
        {R"({"owner":1,"items":[],"totals":{},"favourite":null})", false},
        {R"({"owner":"x","items":[{"name":"a","count":"1","weight":0}],"totals":{},"favourite":null})", false},
        {R"({"owner":"x","items":{},"totals":{},"favourite":null})", false},
        {"[]", false},
        {R"({"owner":"x","items":[{"name":"a","count":1e300,"weight":0}],"totals":{},"favourite":null})", true},
        {R"({"owner":"x","items":[{"name":"a","count":1.5,"weight":0}],"totals":{},"favourite":null})", true},
        {R"({"owner":"x","items":[{"name":"a","count":4294967296,"weight":0}],"totals":{},"favourite":null})", true},
        {R"({"owner":"x","items":[{"name":"a","count":1,"weight":1e39}],"totals":{},"favourite":null})", true},
        {R"({"owner":"x","items":[],"totals":{"a":18446744073709551615},"favourite":null})", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        if (c.rangeError) {
            EXPECT_THROW(ReflectionJsonSerializerWrapper::FromJson<Inventory>(c.json), std::out_of_range);
        } else {
            EXPECT_THROW(ReflectionJsonSerializerWrapper::FromJson<Inventory>(c.json), std::invalid_argument);
        }
    }
    EXPECT_THROW(ReflectionJsonSerializerWrapper::FromJson<unsigned>("-1"), std::out_of_range);
    EXPECT_EQ(ReflectionJsonSerializerWrapper::FromJson<int>("-2147483648"), INT32_MIN);
    EXPECT_EQ(ReflectionJsonSerializerWrapper::FromJson<std::int64_t>("-9.0e3"), -9000);
}

TEST(ReflectionJsonSerializerWrapperTest, RefusesToWriteWhatWouldNotReadBack) {
    Inventory v = Sample();
    v.items[1].weight = NAN;
    EXPECT_THROW(ReflectionJsonSerializerWrapper::ToJson(v), std::invalid_argument);
    v.items[1].weight = 1;
    v.owner = "\xc3";
    EXPECT_THROW(ReflectionJsonSerializerWrapper::ToJson(v), std::invalid_argument);
}
