/*
 * Checks the JSON wrapper together with Serializer and CopyHelper, which are held to the same
 * results. Plain records reach JSON through to_json and from_json pairs found beside each type,
 * while the Shape tree also needs its registrations, so that the run-time class decides what is
 * written. An object passed by reference is written as its bare members; one held by a base
 * pointer carries its class name in "$type", which reading needs to build the right class. Reading
 * fails in two ways: std::out_of_range for a number that the target can't hold,
 * std::invalid_argument for the other faults tested here. Writing refuses values that could not be
 * read back.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <typeinfo>

#include "framework/save/CopyHelper.h"
#include "framework/save/ImportSaveDataComparisonResult.h"
#include "framework/save/ReflectionJsonSerializerWrapper.h"
#include "framework/save/Serializer.h"
#include "platform/engine/json/JsonText.h"
#include "platform/engine/reflection/TypeRegistry.h"

namespace {

struct Item {
    std::string name;
    int count = 0;
    float weight = 0;
    bool operator==(const Item&) const = default;
};

// Found by argument-dependent lookup, so it must stay in the namespace of Item. The members appear
// in the text in the order given here, which the expected strings rely on.
void to_json(Keld::Save::Json& j, const Item& i) {
    j = {{"name", i.name}, {"count", i.count}, {"weight", i.weight}};
}
// at() throws on a missing name instead of leaving the member at its default, so an incomplete
// record fails as a whole.
void from_json(const Keld::Save::Json& j, Item& i) {
    j.at("name").get_to(i.name);
    j.at("count").get_to(i.count);
    j.at("weight").get_to(i.weight);
}

struct Inventory {
    std::string owner;
    std::vector<Item> items;
    // 64 bits wide because the sample holds 9,000,000,000, which is more than 32 bits can carry.
    std::map<std::string, std::int64_t> totals;
    std::optional<Item> favourite;
    bool operator==(const Inventory&) const = default;
};

void to_json(Keld::Save::Json& j, const Inventory& v) {
    j = {{"owner", v.owner}, {"items", v.items}, {"totals", v.totals}};
    // An empty optional is written as null, not left out, because reading looks the name up with
    // at(). Both arms are wrapped in Json so that the conditional has one type.
    j["favourite"] = v.favourite ? Keld::Save::Json(*v.favourite) : Keld::Save::Json(nullptr);
}
void from_json(const Keld::Save::Json& j, Inventory& v) {
    j.at("owner").get_to(v.owner);
    j.at("items").get_to(v.items);
    j.at("totals").get_to(v.totals);
    // The name has to be present even when there is no favourite; null is what stands for none.
    const auto& f = j.at("favourite");
    v.favourite = f.is_null() ? std::nullopt : std::optional<Item>(f.get<Item>());
}

// A record that holds one of its own kind, as deep as the data goes.
struct Nest {
    // A null pointer ends the chain. Being of its own kind, the record sets no bound on depth, and
    // both mapping functions below go one level down for each link.
    std::shared_ptr<Nest> inner;
};
void to_json(Keld::Save::Json& j, const Nest& n) {
    j = Keld::Save::Json::object();
    j["inner"] = n.inner;
}
void from_json(const Keld::Save::Json& j, Nest& n) {
    j.at("inner").get_to(n.inner);
}

// `levels` records, each inside the one before; taken apart from the outside in, without recursion.
struct NestChain {
    // The head counts as the first level, so the loop starts at 1: three levels allocate two
    // further records.
    explicit NestChain(int levels) {
        Nest* tail = &head;
        for (int i = 1; i < levels; ++i) {
            tail->inner = std::make_shared<Nest>();
            tail = tail->inner.get();
        }
    }
    ~NestChain() {
        // Each step moves the inner pointer out before the record that held it is released, so a
        // record dies with an empty link. Left to the default, one destructor would run inside
        // another for each level, up to 30,000 deep in the tests here.
        std::shared_ptr<Nest> next = std::move(head.inner);
        while (next) next = std::move(next->inner);
    }
    Nest head;
};

// Builds the expected text with loops, so depth costs no stack: two levels give
// {"inner":{"inner":null}}. The last null is a value, not a level.
std::string NestText(int levels) {
    std::string text;
    for (int i = 0; i < levels; ++i) text += R"({"inner":)";
    text += "null";
    return text + std::string(static_cast<std::size_t>(levels), '}');
}

// Returns a fresh value on each call, so a test can alter one and compare with another. The weight
// 0.1f has no exact binary form and shows whether the shortest float digits are written.
Inventory Sample() {
    return {
        "keld", {{"bun", 2, 0.5f}, {"patty", 1, 1.25f}}, {{"gold", 9'000'000'000LL}}, Item{"egg", 1, 0.1f}};
}

// A small class tree: Circle is registered with its mapping, Square is not.
struct Shape {
    // The virtual function makes typeid and dynamic_cast report the real class behind a Shape.
    virtual ~Shape() = default;
    std::string name;
};
struct Circle : Shape {
    float radius = 0;
};
// With no mapping of its own, a Square would still convert to const Shape& and be written without
// its side; the tests expect a refusal instead.
struct Square : Shape {
    float side = 0;
};

void to_json(Keld::Save::Json& j, const Shape& s) {
    j = {{"name", s.name}};
}
void from_json(const Keld::Save::Json& j, Shape& s) {
    j.at("name").get_to(s.name);
}
// Writes the inherited name itself rather than calling the mapping of Shape, so a member added to
// Shape must be added here as well.
void to_json(Keld::Save::Json& j, const Circle& c) {
    j = {{"name", c.name}, {"radius", c.radius}};
}
void from_json(const Keld::Save::Json& j, Circle& c) {
    j.at("name").get_to(c.name);
    j.at("radius").get_to(c.radius);
}

// The base is registered too, since a plain Shape is written and copied in its own right.
const auto shapeRegistration = Engine::TypeRegistration<Shape>("tests_framework_save")
                                   .With(Keld::Save::ReflectionJsonFacet::Of<Shape>());
// Extends records the link to Shape that reading a Circle through a Shape pointer depends on. Like
// the registration above, it takes effect through its initialiser, before the tests run.
const auto circleRegistration = Engine::TypeRegistration<Circle>("tests_framework_save")
                                    .Extends<Shape>()
                                    .With(Keld::Save::ReflectionJsonFacet::Of<Circle>());

enum class Flavour { Sweet, Sour };
// Supplies to_json and from_json for this enumeration, so it goes by name and not by number.
NLOHMANN_JSON_SERIALIZE_ENUM(Flavour, {{Flavour::Sweet, "sweet"}, {Flavour::Sour, "sour"}})

Circle MakeCircle() {
    Circle c;
    c.name = "wheel";
    c.radius = 2.5f;
    return c;
}

using Keld::Save::ReflectionJsonSerializerWrapper;
using Keld::Serialization::Serializer;

}  // namespace

TEST(ReflectionJsonSerializerWrapperTest, RoundTripsThroughCompactText) {
    const Inventory source = Sample();
    // The text has no blanks, and the members stand in the order written, not sorted: "owner"
    // comes before "items". The last weight is 0.1, not the longer digits of the float widened to
    // double.
    const std::string json = Serializer::Serialize(source);
    EXPECT_EQ(json, R"({"owner":"keld","items":[{"name":"bun","count":2,"weight":0.5},)"
                    R"({"name":"patty","count":1,"weight":1.25}],"totals":{"gold":9000000000},)"
                    R"("favourite":{"name":"egg","count":1,"weight":0.1}})");
    EXPECT_EQ(Serializer::Deserialize<Inventory>(json), source);
    EXPECT_EQ(Serializer::Deserialize<std::vector<int>>(Serializer::Serialize(std::vector<int>{1, -2, 3})),
              (std::vector<int>{1, -2, 3}));
    // The quote inside the string is escaped on the way out and restored on the way in.
    EXPECT_EQ(Serializer::Deserialize<std::string>(Serializer::Serialize(std::string("a\"b"))), "a\"b");
}

TEST(ReflectionJsonSerializerWrapperTest, ADeepCopyIsEqualAndSharesNothing) {
    const Inventory source = Sample();
    Inventory copy = Keld::Helper::CopyHelper::DeepCopy(source);
    EXPECT_EQ(copy, source);
    // Equal contents alone would not prove a copy; the item arrays must also lie at different
    // addresses.
    EXPECT_NE(copy.items.data(), source.items.data());
    // Changes a member in place, grows the list and edits the optional. The source is then
    // compared with a new sample, which would differ if any of these had reached it.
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
    // A number of the right kind that doesn't fit is a range error, a fraction for an integer
    // included. The limits are chosen so that a silent conversion would show: 4294967296 is 2^32
    // and would wrap to 0 in a 32-bit count, 18446744073709551615 is 2^64 - 1 and would become -1
    // in a total, and 3.4028236e38 lies just too far above FLT_MAX to round back to it.
    const Case cases[] = {
        {"", false},
        {"{", false},
        {"{\"owner\":\"x\"}", false},  // members missing
        {R"({"owner":1,"items":[],"totals":{},"favourite":null})", false},
        {R"({"owner":"x","items":[{"name":"a","count":"1","weight":0}],"totals":{},"favourite":null})",
         false},
        {R"({"owner":"x","items":{},"totals":{},"favourite":null})", false},
        {"[]", false},
        {R"({"owner":"x","items":[{"name":"a","count":1e300,"weight":0}],"totals":{},"favourite":null})",
         true},
        {R"({"owner":"x","items":[{"name":"a","count":1.5,"weight":0}],"totals":{},"favourite":null})", true},
        {R"({"owner":"x","items":[{"name":"a","count":4294967296,"weight":0}],"totals":{},"favourite":null})",
         true},
        {R"({"owner":"x","items":[{"name":"a","count":1,"weight":1e39}],"totals":{},"favourite":null})",
         true},
        {R"({"owner":"x","items":[],"totals":{"a":18446744073709551615},"favourite":null})", true},
        {R"({"owner":"x","items":[{"name":"a","count":1,"weight":3.4028236e38}],"totals":{},"favourite":null})",
         true},
        // Wrong kinds: the package alone would read a flag as 0 or 1.
        {R"({"owner":"x","items":[{"count":true,"name":"x","weight":0}],"totals":{},"favourite":null})",
         false},
        {R"({"owner":"x","items":[{"name":"a","count":1,"weight":false}],"totals":{},"favourite":null})",
         false},
        // A member named twice; the package alone would keep one of them silently.
        {R"({"owner":"x","owner":"y","items":[],"totals":{},"favourite":null})", false},
        {R"({"owner":"x","items":[],"totals":{"a":1,"a":2},"favourite":null})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // Neither exception class derives from the other, so a wrong kind of failure is caught
        // here. The JSON library's own exceptions derive from neither, so they have to be
        // translated before they leave the wrapper.
        if (c.rangeError) {
            EXPECT_THROW(ReflectionJsonSerializerWrapper::FromJson<Inventory>(c.json), std::out_of_range);
        } else {
            EXPECT_THROW(ReflectionJsonSerializerWrapper::FromJson<Inventory>(c.json), std::invalid_argument);
        }
    }
    EXPECT_THROW(ReflectionJsonSerializerWrapper::FromJson<int>("true"), std::invalid_argument);
    // Converted without a check, -1 would become the largest unsigned value.
    EXPECT_THROW(ReflectionJsonSerializerWrapper::FromJson<unsigned>("-1"), std::out_of_range);
    EXPECT_EQ(ReflectionJsonSerializerWrapper::FromJson<int>("-2147483648"), INT32_MIN);
    // What counts is the value, not the notation: -9.0e3 is whole and fits, whereas 1.5 above is
    // refused.
    EXPECT_EQ(ReflectionJsonSerializerWrapper::FromJson<std::int64_t>("-9.0e3"), -9000);
}

TEST(ReflectionJsonSerializerWrapperTest, RefusesToWriteWhatWouldNotReadBack) {
    Inventory v = Sample();
    // JSON has no text for not-a-number; the library would write null, which does not read back as
    // a float.
    v.items[1].weight = NAN;
    EXPECT_THROW(ReflectionJsonSerializerWrapper::ToJson(v), std::invalid_argument);
    // Made finite again, so that the next refusal can come only from the owner.
    v.items[1].weight = 1;
    // 0xC3 opens a two-byte UTF-8 sequence and the second byte is absent, so the string is not
    // valid text.
    v.owner = "\xc3";
    EXPECT_THROW(ReflectionJsonSerializerWrapper::ToJson(v), std::invalid_argument);
}

// FLT_MAX's shortest text is 3.4028235e38, a little above FLT_MAX as a double: it must still fit.
TEST(ReflectionJsonSerializerWrapperTest, FloatsAtTheEdgeOfTheirRangeReadBack) {
    // 0x1.5c87fap-84 is 7.038531e-26, which as a double lies exactly halfway to the next float.
    for (const float edge : {FLT_MAX, -FLT_MAX, std::numeric_limits<float>::denorm_min(), 0x1.5c87fap-84f}) {
        SCOPED_TRACE(edge);
        // Going through a double rounds twice, and at a halfway value the second rounding can land
        // on the neighbouring float. Exact equality here rules that out.
        EXPECT_EQ(
            ReflectionJsonSerializerWrapper::FromJson<float>(ReflectionJsonSerializerWrapper::ToJson(edge)),
            edge);
        Inventory v = Sample();
        v.items[0].weight = edge;
        // The opposite sign goes through the optional, so the edge is tested in a list item and in
        // a nullable member at once.
        v.favourite->weight = -edge;
        EXPECT_EQ(Serializer::Deserialize<Inventory>(Serializer::Serialize(v)), v);
        EXPECT_EQ(Keld::Helper::CopyHelper::DeepCopy(v), v);
    }
    EXPECT_EQ(ReflectionJsonSerializerWrapper::FromJson<float>("3.4028235e+38"), FLT_MAX);
    // 3.4028234e38 is slightly below FLT_MAX, but FLT_MAX is still the nearest float.
    EXPECT_EQ(
        ReflectionJsonSerializerWrapper::FromJson<Item>(R"({"name":"a","count":1,"weight":3.4028234e38})")
            .weight,
        FLT_MAX);
}

TEST(ReflectionJsonSerializerWrapperTest, NumbersArePlainDecimal) {
    EXPECT_EQ(ReflectionJsonSerializerWrapper::ToJson(0.0001), "0.0001");
    // A floating-point number keeps a decimal part even when it is whole, which tells it apart
    // from an integer in the text.
    EXPECT_EQ(ReflectionJsonSerializerWrapper::ToJson(100000.0f), "100000.0");
    // No exponent is used at either end: 1e21 is spelled out in 22 digits and -1.5e-7 with its
    // leading zeros.
    EXPECT_EQ(ReflectionJsonSerializerWrapper::ToJson(std::vector<double>{1e21, -1.5e-7, 2}),
              "[1000000000000000000000.0,-0.00000015,2.0]");
    EXPECT_EQ(ReflectionJsonSerializerWrapper::ToJson(std::vector<std::int64_t>{-9'000'000'000, 0}),
              "[-9000000000,0]");
    EXPECT_EQ(ReflectionJsonSerializerWrapper::FromJson<double>("2.0"), 2.0);
}

// The character types are characters; the byte types stay numbers.
TEST(ReflectionJsonSerializerWrapperTest, CharactersAreWrittenAsCharacters) {
    // By the library's own rules a char16_t is an integer and would come out as 65.
    EXPECT_EQ(ReflectionJsonSerializerWrapper::ToJson(u'A'), R"("A")");
    EXPECT_EQ(ReflectionJsonSerializerWrapper::ToJson('x'), R"("x")");
    EXPECT_EQ(ReflectionJsonSerializerWrapper::ToJson(U'\u20ac'), "\"\u20ac\"");
    EXPECT_EQ(ReflectionJsonSerializerWrapper::ToJson(std::vector<char16_t>{u'h', u'\u00e9'}),
              "[\"h\",\"\u00e9\"]");
    EXPECT_EQ(ReflectionJsonSerializerWrapper::ToJson(std::uint8_t{65}), "65");
    EXPECT_EQ(ReflectionJsonSerializerWrapper::FromJson<char16_t>(R"("A")"), u'A');
    // This character lies beyond U+FFFF. A char32_t holds it in one unit, while a char16_t would
    // need two, so the same text is refused below.
    EXPECT_EQ(ReflectionJsonSerializerWrapper::FromJson<char32_t>("\"\U0001F354\""), U'\U0001F354');
    EXPECT_EQ(ReflectionJsonSerializerWrapper::FromJson<wchar_t>("\"\u00df\""), L'\u00df');

    // 0xD800 is the first half of a surrogate pair with no second half.
    EXPECT_THROW(ReflectionJsonSerializerWrapper::ToJson(static_cast<char16_t>(0xD800)),
                 std::invalid_argument);
    // 0x110000 is one past the last code point, 0x10FFFF.
    EXPECT_THROW(ReflectionJsonSerializerWrapper::ToJson(static_cast<char32_t>(0x110000)),
                 std::invalid_argument);
    // A single character is required: a number, an empty string, two characters, and one character
    // that takes two UTF-16 units are all refused.
    for (const char* text : {"65", R"("")", R"("AB")", "\"\U0001F354\""}) {
        EXPECT_THROW(ReflectionJsonSerializerWrapper::FromJson<char16_t>(text), std::invalid_argument)
            << text;
    }
}

// A char or char8_t holds a byte. Bytes of 0x80 and above are no UTF-8 text on their own, so they are
// written as the character of the same number (0xE9 as "\u00e9"), and read back to the same byte.
TEST(ReflectionJsonSerializerWrapperTest, EveryByteHeldInACharIsWrittenAndReadBack) {
    EXPECT_EQ(ReflectionJsonSerializerWrapper::ToJson(static_cast<char>(0xE9)), "\"\u00e9\"");
    EXPECT_EQ(ReflectionJsonSerializerWrapper::FromJson<char>("\"\u00e9\""), static_cast<char>(0xE9));
    EXPECT_EQ(ReflectionJsonSerializerWrapper::FromJson<char8_t>("\"\u00ff\""), char8_t{0xFF});
    std::vector<char> bytes;
    // Counted in an int, because a char can't reach 256 and the loop would not end. The range
    // includes zero, the quote, the backslash and the control bytes, which JSON must escape.
    for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<char>(b));
    EXPECT_EQ(Keld::Helper::CopyHelper::DeepCopy(bytes), bytes);
    // Repeated for char8_t, which is a separate, unsigned type even though it holds the same 256
    // values.
    std::vector<char8_t> units;
    for (int b = 0; b < 256; ++b) units.push_back(static_cast<char8_t>(b));
    EXPECT_EQ(Keld::Helper::CopyHelper::DeepCopy(units), units);
    // What no byte is: a character beyond U+00FF, or more than one.
    for (const char* text : {"\"\u0100\"", "\"\u20ac\"", R"("ab")", R"("")"}) {
        EXPECT_THROW(ReflectionJsonSerializerWrapper::FromJson<char>(text), std::invalid_argument) << text;
    }
    // The wider types stay characters: the same text is U+00E9 there.
    EXPECT_EQ(ReflectionJsonSerializerWrapper::FromJson<char16_t>("\"\u00e9\""), u'\u00e9');
    EXPECT_EQ(ReflectionJsonSerializerWrapper::ToJson(U'\u00e9'), "\"\u00e9\"");
}

// Values nest at most MaxDepth levels of objects and lists; deeper ones are refused both ways with the
// wrapper's error, rather than running the stack out (a record of its own kind at 30,000 levels did).
TEST(ReflectionJsonSerializerWrapperTest, NestingPastTheLimitIsRefusedBothWays) {
    constexpr int limit = Engine::JsonText::MaxDepth;
    {
        // Exactly at the limit, so this has to succeed: the head and its successors make up the
        // full count, and the innermost null adds nothing.
        const NestChain deepest(limit);
        const std::string text = ReflectionJsonSerializerWrapper::ToJson(deepest.head);
        EXPECT_EQ(text, NestText(limit));
        // Nest has no equality operator, so the value read is written once more and the texts are
        // compared.
        EXPECT_EQ(
            ReflectionJsonSerializerWrapper::ToJson(ReflectionJsonSerializerWrapper::FromJson<Nest>(text)),
            text);
    }
    // One level more fixes the exact boundary; 30,000 shows that the refusal comes before the
    // stack is used up.
    for (const int levels : {limit + 1, 30000}) {
        SCOPED_TRACE(levels);
        const NestChain chain(levels);
        EXPECT_THROW(ReflectionJsonSerializerWrapper::ToJson(chain.head), std::invalid_argument);
        EXPECT_THROW(ReflectionJsonSerializerWrapper::FromJson<Nest>(NestText(levels)),
                     std::invalid_argument);
    }
    const std::string lists = std::string(limit + 1, '[') + std::string(limit + 1, ']');
    EXPECT_THROW(ReflectionJsonSerializerWrapper::FromJson<std::vector<int>>(lists), std::invalid_argument);
}

// An enumeration is stored as its underlying integer, and read back under the same checks as one.
TEST(ReflectionJsonSerializerWrapperTest, AnEnumerationTakesOnlyANumberItsUnderlyingTypeHolds) {
    using Result = Keld::Save::ImportSaveDataComparisonResult;
    EXPECT_EQ(Serializer::Serialize(Result::GameStateHasChanged), "1");
    EXPECT_EQ(Serializer::Deserialize<Result>("1"), Result::GameStateHasChanged);
    // "0.0" is accepted since its value is whole, as for plain integers.
    EXPECT_EQ(Serializer::Deserialize<Result>("0.0"), Result::NoActionRequired);
    struct Case {
        const char* json;
        bool rangeError;  // otherwise an invalid argument
    };
    // 4294967296 would wrap to 0, a valid enumerator, if it were cut to 32 bits, and -2147483649
    // is one below the smallest 32-bit value. A flag, a string and null are the wrong kind, not
    // out of range.
    for (const Case& c :
         {Case{"1e300", true}, Case{"-1e300", true}, Case{"1.5", true}, Case{"4294967296", true},
          Case{"-2147483649", true}, Case{"true", false}, Case{R"("1")", false}, Case{"null", false}}) {
        SCOPED_TRACE(c.json);
        if (c.rangeError) {
            EXPECT_THROW(Serializer::Deserialize<Result>(c.json), std::out_of_range);
        } else {
            EXPECT_THROW(Serializer::Deserialize<Result>(c.json), std::invalid_argument);
        }
    }
    // On a character type too it is a number, as it is written.
    enum class Grade : char { Top = 'A' };
    EXPECT_EQ(Serializer::Serialize(Grade::Top), "65");
    EXPECT_EQ(Serializer::Deserialize<Grade>("65"), Grade::Top);
    // 300 doesn't fit in eight bits; cut down it would be 44.
    EXPECT_THROW(Serializer::Deserialize<Grade>("300"), std::out_of_range);
    // An enumeration with a mapping of its own keeps it.
    EXPECT_EQ(Serializer::Serialize(Flavour::Sweet), R"("sweet")");
    EXPECT_EQ(Serializer::Deserialize<Flavour>(R"("sour")"), Flavour::Sour);
}

TEST(ReflectionJsonSerializerWrapperTest, TheRunTimeTypeIsWrittenNotTheStaticOne) {
    const Circle circle = MakeCircle();
    // The static type is now Shape while the object stays a Circle, so a radius in the text proves
    // that the real class was looked up.
    const Shape& asShape = circle;
    EXPECT_EQ(Serializer::Serialize(asShape), R"({"name":"wheel","radius":2.5})");
    EXPECT_EQ(ReflectionJsonSerializerWrapper::ToJson(asShape), R"({"name":"wheel","radius":2.5})");
    Shape plain;
    plain.name = "blob";
    EXPECT_EQ(Serializer::Serialize(plain), R"({"name":"blob"})");

    // A class without a registered mapping is refused rather than written as its base.
    Square square;
    square.side = 1;
    // Square has no registration, so its run-time type leads to no mapping, although the one for
    // Shape would accept it.
    EXPECT_THROW(Serializer::Serialize(static_cast<const Shape&>(square)), std::invalid_argument);
}

TEST(ReflectionJsonSerializerWrapperTest, ADeepCopyBehindABasePointerKeepsTheClass) {
    const std::shared_ptr<Shape> source = std::make_shared<Circle>(MakeCircle());
    const std::shared_ptr<Shape> copy = Keld::Helper::CopyHelper::DeepCopy(source);
    // The steps after this dereference the copy, so a null pointer has to end the test here.
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, source);
    // The cast succeeds only if a Circle was built; a copy cut down to its base would give null.
    const auto* circle = dynamic_cast<const Circle*>(copy.get());
    ASSERT_NE(circle, nullptr) << "the copy is a Circle again";
    EXPECT_EQ(circle->name, "wheel");
    EXPECT_EQ(circle->radius, 2.5f);

    auto plain = std::make_shared<Shape>();
    plain->name = "blob";
    // Mixes a derived object, one of the base class itself and a null, so each element must be
    // handled by its own class or stay empty.
    const std::vector<std::shared_ptr<Shape>> shapes{source, plain, nullptr};
    const auto copies = Keld::Helper::CopyHelper::DeepCopy(shapes);
    ASSERT_EQ(copies.size(), 3u);
    EXPECT_NE(dynamic_cast<const Circle*>(copies[0].get()), nullptr);
    ASSERT_NE(copies[1], nullptr);
    const Shape& second = *copies[1];
    // Through a reference to a polymorphic class typeid gives the real type, so this also excludes
    // a derived class, which dynamic_cast would let pass.
    EXPECT_EQ(typeid(second), typeid(Shape));
    EXPECT_EQ(second.name, "blob");
    EXPECT_EQ(copies[2], nullptr);

    // The refusal holds behind a pointer as well as for the reference in the test before.
    EXPECT_THROW(Serializer::Serialize(std::shared_ptr<Shape>(std::make_shared<Square>())),
                 std::invalid_argument);
}

TEST(ReflectionJsonSerializerWrapperTest, ABasePointerIsReadOnlyAsARegisteredDerivedClass) {
    // The name is taken from the registry, since that is what "$type" has to match.
    const std::string circleName = Engine::TypeRegistry::FullName(Engine::TypeOf<Circle>());
    // Needed for the last check: Shape is registered, but a Shape is not a Circle, so the link
    // between the classes counts in one direction only.
    const std::string shapeName = Engine::TypeRegistry::FullName(Engine::TypeOf<Shape>());
    const std::string json = R"({"$type":")" + circleName + R"(","name":"w","radius":1.0})";
    // Getting the same text back shows that "$type" is written first and that the radius survived,
    // so a Circle was built.
    EXPECT_EQ(Serializer::Serialize(Serializer::Deserialize<std::shared_ptr<Shape>>(json)), json);
    // Without "$type" the class is unknown, even if the members would suit a Circle. An
    // unregistered name, a number in place of a name and a list in place of an object fail in the
    // same way.
    for (const char* text : {R"({"name":"w","radius":1.0})", R"({"$type":"NoSuchClass","name":"w"})",
                             R"({"$type":7,"name":"w"})", R"(["x"])"}) {
        EXPECT_THROW(Serializer::Deserialize<std::shared_ptr<Shape>>(text), std::invalid_argument) << text;
    }
    // Registered, but not derived from the pointer's class.
    EXPECT_THROW(
        Serializer::Deserialize<std::shared_ptr<Circle>>(R"({"$type":")" + shapeName + R"(","name":"w"})"),
        std::invalid_argument);
}
