/*
 * Turns small structs into JSON text and back and checks the text, the values read and the
 * exceptions thrown. A struct names its members in one SerializeFields method, which serves
 * writing and reading alike, so a round trip can be checked by comparing text or whole structs.
 * Objects seen through a base class are matched to their own fields by a type registration made at
 * start-up. Chains of nested branches probe the depth limit from both sides.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/json/JsonText.h"
#include "platform/engine/json/JsonUtility.h"
#include "platform/engine/reflection/TypeRegistry.h"

namespace {

struct Entry {
    std::string name;
    std::int32_t count = 0;
    // The order of these calls is the order of members in the written text, and the names are the
    // JSON keys.
    void SerializeFields(Engine::JsonFields& f) {
        f.Field("name", name);
        f.Field("count", count);
    }
    bool operator==(const Entry&) const = default;
};

// Has a field of each kind the tests need: flag, both integer widths, both float widths, text,
// vector, nested struct, list of structs and list of lists. The defaulted comparison covers them
// all, so a new field is compared without further code.
struct Record {
    bool flag = false;
    std::int32_t small = 0;
    std::int64_t big = 0;
    float ratio = 0;
    double precise = 0;
    std::string text;
    Engine::Vector3 position;
    Entry main;
    std::vector<Entry> entries;
    std::vector<std::vector<std::int32_t>> grid;
    void SerializeFields(Engine::JsonFields& f) {
        f.Field("flag", flag);
        f.Field("small", small);
        f.Field("big", big);
        f.Field("ratio", ratio);
        f.Field("precise", precise);
        f.Field("text", text);
        f.Field("position", position);
        f.Field("main", main);
        f.Field("entries", entries);
        f.Field("grid", grid);
    }
    bool operator==(const Record&) const = default;
};

// A small class tree: Tagged is registered with its fields, Untagged is not.
struct Base {
    // The virtual destructor makes the type polymorphic, so an object's real type can be found
    // through a Base reference. SerializeFields itself is not virtual: called through Base it
    // would handle the name alone.
    virtual ~Base() = default;
    std::string name;
    void SerializeFields(Engine::JsonFields& f) { f.Field("name", name); }
};
struct Tagged : Base {
    std::int32_t tag = 0;
    void SerializeFields(Engine::JsonFields& f) {
        // Base's fields go first, so "name" is written ahead of "tag". Without this call the name
        // would be lost, because this method hides the one in Base.
        Base::SerializeFields(f);
        f.Field("tag", tag);
    }
};
// Inherits Base's SerializeFields, which knows nothing of extra.
struct Untagged : Base {
    float extra = 0;
};

// Runs at start-up and ties Tagged to its own SerializeFields, which lets a Tagged behind a Base
// reference be written and read in full.
const auto taggedRegistration = Engine::TypeRegistration<Tagged>("tests_platform_engine_json")
                                    .With(Engine::JsonFieldsFacet::Of<Tagged>());

// A record whose list holds records of its own kind, as deep as the data goes.
struct Branch {
    std::vector<Branch> children;
    void SerializeFields(Engine::JsonFields& f) { f.Field("children", children); }
};

// `levels` branches, each in the list of the one before; taken apart without recursion.
struct BranchChain {
    explicit BranchChain(int levels) {
        // Starts at 1 because root is already the first level: BranchChain(3) wraps twice. It
        // builds from the innermost branch outwards, and moving keeps each wrap cheap however deep
        // the chain is.
        for (int i = 1; i < levels; ++i) {
            Branch parent;
            parent.children.push_back(std::move(root));
            root = std::move(parent);
        }
    }
    // The default destructor would call itself once per level, which 30000 levels could turn into
    // a stack overflow.
    ~BranchChain() {
        while (!root.children.empty()) {
            // The child is moved out first, so the old root holds only an emptied branch when it
            // is replaced, and each destruction stays shallow.
            Branch next = std::move(root.children.front());
            root = std::move(next);
        }
    }
    Branch root;
};

}  // namespace

TEST(JsonUtilityTest, WritesCompactJsonThatReadsBackEqual) {
    Record r;
    r.flag = true;
    r.small = -7;
    // This is 2^53 + 1, which a double cannot hold; passing through one would change the last
    // digit.
    r.big = 9'007'199'254'740'993LL;
    // Must print as 0.1, the shortest text that reads back as this float. Widened to double first,
    // it would show as 0.10000000149011612.
    r.ratio = 0.1f;
    r.precise = 1.0 / 3.0;
    r.text = "say \"hi\"\n";
    r.position = {1.5f, -2, 0};
    r.main = {"main", 1};
    r.entries = {{"a", 2}, {"b", 3}};
    r.grid = {{1, 2}, {}, {3}};
    const std::string json = Engine::JsonUtility::ToJson(r);
    // Whole floats keep a ".0" (-2.0, 0.0) while integers have none, and the empty inner list
    // stays in its place as [].
    EXPECT_EQ(
        json,
        R"({"flag":true,"small":-7,"big":9007199254740993,"ratio":0.1,"precise":0.3333333333333333,)"
        R"("text":"say \"hi\"\n","position":{"x":1.5,"y":-2.0,"z":0.0},"main":{"name":"main","count":1},)"
        R"("entries":[{"name":"a","count":2},{"name":"b","count":3}],"grid":[[1,2],[],[3]]})");
    EXPECT_EQ(Engine::JsonUtility::FromJson<Record>(json), r);
}

TEST(JsonUtilityTest, MissingMembersKeepTheirFieldsAndUnknownOnesAreIgnored) {
    Record r;
    r.text = "kept";
    r.entries = {{"kept", 1}};
    // Only small is both present and known. The unknown member's whole array has to be skipped
    // without an error.
    Engine::JsonUtility::FromJsonOverwrite(R"({"small":4,"unknown":[1,2]})", r);
    EXPECT_EQ(r.small, 4);
    EXPECT_EQ(r.text, "kept");
    EXPECT_EQ(r.entries.size(), 1u);
}

TEST(JsonUtilityTest, RefusesTextThatDoesNotFitTheFields) {
    struct Case {
        const char* json;
        bool rangeError;  // otherwise a kind error
    };
    // Kinds are not converted: "4" is no number, 4.5 is not cut to 4 and null does not mean 0.
    // Range errors are numbers of the right kind just outside the field, such as 2147483648, one
    // above the 32-bit maximum, or 1e300, which fits a double but not a float. A key given twice
    // is refused at the top and in nested objects.
    const Case cases[] = {
        {"", false},
        {"not json", false},
        {"[1,2]", false},
        {"42", false},
        {R"({"small":"4"})", false},
        {R"({"small":4.5})", false},
        {R"({"small":null})", false},
        {R"({"flag":1})", false},
        {R"({"text":3})", false},
        {R"({"entries":{}})", false},
        {R"({"main":[]})", false},
        {R"({"entries":[1]})", false},
        {R"({"grid":[[1,"x"]]})", false},
        {R"({"small":2147483648})", true},
        {R"({"small":-2147483649})", true},
        {R"({"big":9223372036854775808})", true},
        {R"({"ratio":1e300})", true},
        {R"({"ratio":3.4028236e38})", true},
        {R"({"small":1,"small":2})", false},
        {R"({"main":{"name":"a","name":"b"}})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        if (c.rangeError) {
            EXPECT_THROW(Engine::JsonUtility::FromJson<Record>(c.json), std::out_of_range);
        } else {
            // The two exception types are siblings under logic_error, so neither check can pass on
            // the other's exception.
            EXPECT_THROW(Engine::JsonUtility::FromJson<Record>(c.json), std::invalid_argument);
        }
    }
}

TEST(JsonUtilityTest, RefusesToWriteWhatJsonCannotHold) {
    Record r;
    r.ratio = std::numeric_limits<float>::quiet_NaN();
    EXPECT_THROW(Engine::JsonUtility::ToJson(r), std::invalid_argument);
    // Each bad value is put right before the next is tried, so each throw has a single cause.
    r.ratio = 0;
    r.precise = INFINITY;
    EXPECT_THROW(Engine::JsonUtility::ToJson(r), std::invalid_argument);
    r.precise = 0;
    // The byte 0xFF never occurs in UTF-8, so this text cannot be written as JSON.
    r.text = std::string(1, '\xff');
    EXPECT_THROW(Engine::JsonUtility::ToJson(r), std::invalid_argument);
}

// FLT_MAX's shortest text is 3.4028235e38, a little above FLT_MAX as a double: it must still fit.
TEST(JsonUtilityTest, FloatsAtTheEdgeOfTheirRangeReadBack) {
    // 0x1.5c87fap-84 is 7.038531e-26, which as a double lies exactly halfway to the next float.
    for (const float edge :
         {FLT_MAX, -FLT_MAX, std::numeric_limits<float>::denorm_min(), FLT_MIN, 0x1.5c87fap-84f}) {
        Record r;
        r.ratio = edge;
        r.position = {edge, -edge, edge};
        // Compared exactly, with no tolerance: one float step off would fail.
        EXPECT_EQ(Engine::JsonUtility::FromJson<Record>(Engine::JsonUtility::ToJson(r)), r) << edge;
    }
    // The double lies above FLT_MAX yet rounds to it, as values up to about 3.40282357e38 do. That
    // is why 3.4028236e38 is refused as out of range and this is not.
    EXPECT_EQ(Engine::JsonUtility::FromJson<Record>(R"({"ratio":3.4028235e+38})").ratio, FLT_MAX);
    EXPECT_EQ(Engine::JsonUtility::FromJson<Record>(R"({"ratio":-3.4028235e+38})").ratio, -FLT_MAX);
}

TEST(JsonUtilityTest, NumbersArePlainDecimal) {
    Record r;
    r.ratio = 100000.0f;
    r.precise = 0.0001;
    r.big = -5;
    // 1e20f really holds 100000002004087734272; the text expected below is its shortest digits
    // padded with zeros, which still reads back as the same float.
    r.position = {1e-5f, 1e20f, -0.0f};
    const std::string json = Engine::JsonUtility::ToJson(r);
    // The comma in the searched text fixes where the number ends, so extra digits or an exponent
    // would not match.
    EXPECT_NE(json.find(R"("ratio":100000.0,)"), std::string::npos) << json;
    EXPECT_NE(json.find(R"("precise":0.0001,)"), std::string::npos) << json;
    EXPECT_NE(json.find(R"("big":-5,)"), std::string::npos) << json;
    EXPECT_NE(json.find(R"("position":{"x":0.00001,"y":100000000000000000000.0,"z":-0.0})"),
              std::string::npos)
        << json;
    // -0.0 equals 0.0 in this comparison, so only the text check above would notice a lost sign.
    EXPECT_EQ(Engine::JsonUtility::FromJson<Record>(json), r);
}

TEST(JsonUtilityTest, AnObjectSeenThroughItsBaseKeepsItsOwnFields) {
    Tagged tagged;
    tagged.name = "t";
    tagged.tag = 7;
    Base& asBase = tagged;
    EXPECT_EQ(Engine::JsonUtility::ToJson(asBase), R"({"name":"t","tag":7})");
    Engine::JsonUtility::FromJsonOverwrite(R"({"name":"u","tag":9})", asBase);
    EXPECT_EQ(tagged.name, "u");
    EXPECT_EQ(tagged.tag, 9);

    Untagged untagged;
    // Refused instead of being written with the name alone, which would silently drop extra.
    EXPECT_THROW(Engine::JsonUtility::ToJson(static_cast<const Base&>(untagged)), std::invalid_argument);
    // Even an empty object, which would change no field, is refused: the object's type decides,
    // not the text.
    EXPECT_THROW(Engine::JsonUtility::FromJsonOverwrite("{}", static_cast<Base&>(untagged)),
                 std::invalid_argument);
    // Base has no registration either, but here the real type is the one the call names, so its
    // own SerializeFields is enough.
    EXPECT_EQ(Engine::JsonUtility::ToJson(Base{}), R"({"name":""})");
}

// Objects and lists nest at most MaxDepth levels (a branch is two: its object and its list); deeper ones
// are refused both ways rather than running the stack out.
TEST(JsonUtilityTest, NestingPastTheLimitIsRefusedBothWays) {
    constexpr int limit = Engine::JsonText::MaxDepth;
    const BranchChain fits(limit / 2);
    const std::string text = Engine::JsonUtility::ToJson(fits.root);
    // Branch has no comparison, so the round trip is checked by writing it again.
    EXPECT_EQ(Engine::JsonUtility::ToJson(Engine::JsonUtility::FromJson<Branch>(text)), text);
    // The first count is one branch past the limit; the second is deep enough to strain the stack
    // if the nesting were followed without a check.
    for (const int levels : {limit / 2 + 1, 30000}) {
        SCOPED_TRACE(levels);
        const BranchChain chain(levels);
        EXPECT_THROW(Engine::JsonUtility::ToJson(chain.root), std::invalid_argument);
        std::string text;
        // Built by hand, since ToJson refuses such a chain. Two levels give
        // {"children":[{"children":[]}]}, well-formed text in which only the depth can be at
        // fault.
        for (int i = 0; i < levels; ++i) text += R"({"children":[)";
        for (int i = 0; i < levels; ++i) text += "]}";
        EXPECT_THROW(Engine::JsonUtility::FromJson<Branch>(text), std::invalid_argument);
    }
}
