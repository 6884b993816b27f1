#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/engine/json/IndexedOrderedMap.h"
#include "platform/engine/json/JsonText.h"

namespace {

using Json = nlohmann::basic_json<Engine::IndexedOrderedMap>;

std::vector<std::string> Keys(const Json& object) {
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
    return keys;
}

// The index must follow the list through every change: each member is found where it is, in order.
void ExpectEveryMemberFound(const Json& object) {
    int i = 0;
    for (auto it = object.begin(); it != object.end(); ++it, ++i) {
        const auto found = object.find(it.key());
        ASSERT_NE(found, object.end()) << it.key();
        EXPECT_EQ(found.value(), it.value()) << it.key();
    }
    EXPECT_EQ(i, static_cast<int>(object.size()));
}

TEST(IndexedOrderedMapTest, MembersKeepTheirOrderAndAreFoundAfterEveryChange) {
    Json object = Engine::JsonText::Parse<Json>(R"({"zeta":1,"alpha":2,"mid":3,"beta":4,"omega":5})");
    EXPECT_EQ(Keys(object), (std::vector<std::string>{"zeta", "alpha", "mid", "beta", "omega"}));
    EXPECT_EQ(Engine::JsonText::Print(object), R"({"zeta":1,"alpha":2,"mid":3,"beta":4,"omega":5})");
    ExpectEveryMemberFound(object);

    // A key met again keeps its place; a new one goes last.
    object["alpha"] = 20;
    object["gamma"] = 6;
    EXPECT_EQ(Keys(object), (std::vector<std::string>{"zeta", "alpha", "mid", "beta", "omega", "gamma"}));
    EXPECT_EQ(object.at("alpha"), 20);

    // Erasing from the middle moves the later members up; they are still found, at their new places.
    EXPECT_EQ(object.erase("mid"), 1u);
    EXPECT_EQ(object.erase("mid"), 0u);
    object.erase(object.find("zeta"));
    EXPECT_EQ(Keys(object), (std::vector<std::string>{"alpha", "beta", "omega", "gamma"}));
    ExpectEveryMemberFound(object);
    EXPECT_FALSE(object.contains("zeta"));
    EXPECT_EQ(object.count("omega"), 1u);
    EXPECT_THROW((void)object.at("mid"), Json::out_of_range);

    // A copy has an index of its own.
    Json copy = object;
    copy.erase("alpha");
    copy["delta"] = 7;
    ExpectEveryMemberFound(copy);
    ExpectEveryMemberFound(object);
    EXPECT_EQ(object.at("alpha"), 20);
    EXPECT_FALSE(object.contains("delta"));

    // Equal means the same members in the same order.
    EXPECT_EQ(Engine::JsonText::Parse<Json>(R"({"a":1,"b":2})"),
              Engine::JsonText::Parse<Json>(R"({"a":1,"b":2})"));
    EXPECT_NE(Engine::JsonText::Parse<Json>(R"({"a":1,"b":2})"),
              Engine::JsonText::Parse<Json>(R"({"b":2,"a":1})"));
}

TEST(IndexedOrderedMapTest, ALargeObjectIsReadWholeAndInOrder) {
    std::string text = "{";
    for (int i = 0; i < 20000; ++i)
        text += (i ? ",\"m" : "\"m") + std::to_string(19999 - i) + "\":" + std::to_string(i);
    text += "}";
    const Json object = Engine::JsonText::Parse<Json>(text);
    ASSERT_EQ(object.size(), 20000u);
    EXPECT_EQ(object.begin().key(), "m19999");
    EXPECT_EQ(object.at("m0"), 19999);
    EXPECT_EQ(object.at("m12345"), 19999 - 12345);
    EXPECT_EQ(Engine::JsonText::Print(object), text);
}

}  // namespace
