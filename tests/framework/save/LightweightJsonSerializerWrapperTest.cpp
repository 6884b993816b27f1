/*
 * Checks the bare text that primitives and strings take beside the JSON that objects take. A flag
 * or number text that doesn't parse reads as false or 0, whereas a text that is no object throws
 * when an object is asked for. Settings goes through one field list in both directions. Piece and
 * WeighedPiece show that an object passed by its base is written by the class it really has, which
 * rests on a registration made before the tests run. The locale test changes process-wide state
 * and puts it back at its end.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <limits>
#include <stdexcept>

#include "framework/save/LightweightJsonSerializerWrapper.h"
#include "platform/engine/reflection/TypeRegistry.h"

namespace {

struct Settings {
    std::string title;
    std::vector<float> levels;
    // One list serves writing and reading, so a field added here takes part in both; the order of
    // the calls is the order of the members in the text.
    void SerializeFields(Engine::JsonFields& f) {
        f.Field("title", title);
        f.Field("levels", levels);
    }
    // Compares the floats exactly, so the round trip below passes only if no digit that matters is
    // lost.
    bool operator==(const Settings&) const = default;
};

// SerializeFields is not virtual: called through a Piece it would list only "kind". The virtual
// destructor makes the class polymorphic, so the real class can be found at run time.
struct Piece {
    virtual ~Piece() = default;
    std::string kind;
    void SerializeFields(Engine::JsonFields& f) { f.Field("kind", kind); }
};
struct WeighedPiece : Piece {
    float weight = 0;
    // The base lists its fields first, which puts "kind" before "weight" in the expected text.
    void SerializeFields(Engine::JsonFields& f) {
        Piece::SerializeFields(f);
        f.Field("weight", weight);
    }
};

// Nothing refers to this constant by name; its initialiser does the work, tying WeighedPiece to
// its base and to its own field list before a test needs them.
const auto weighedPieceRegistration = Engine::TypeRegistration<WeighedPiece>("tests_framework_save")
                                          .Extends<Piece>()
                                          .With(Engine::JsonFieldsFacet::Of<WeighedPiece>());

using Save::LightweightJsonSerializerWrapper;

}  // namespace

TEST(LightweightJsonSerializerWrapperTest, WritesPlainTexts) {
    EXPECT_EQ(LightweightJsonSerializerWrapper::ToJson(true), "True");
    EXPECT_EQ(LightweightJsonSerializerWrapper::ToJson(false), "False");
    EXPECT_EQ(LightweightJsonSerializerWrapper::ToJson(-42), "-42");
    EXPECT_EQ(LightweightJsonSerializerWrapper::ToJson(std::int64_t{9'000'000'000}), "9000000000");
    EXPECT_EQ(LightweightJsonSerializerWrapper::ToJson(std::uint8_t{200}), "200");
    // Digits are chosen for a float: widened to double first, the same value would print as
    // 0.10000000149011612.
    EXPECT_EQ(LightweightJsonSerializerWrapper::ToJson(0.1f), "0.1");
    EXPECT_EQ(LightweightJsonSerializerWrapper::ToJson(-2.5), "-2.5");
    EXPECT_EQ(LightweightJsonSerializerWrapper::ToJson(0.0001), "0.0001");
    EXPECT_EQ(LightweightJsonSerializerWrapper::ToJson(100000.0f), "100000");
    // The shortest digits that identify the float, 34028235, are filled up with zeros to 39
    // places; the exact value would start 34028234663.
    EXPECT_EQ(LightweightJsonSerializerWrapper::ToJson(-FLT_MAX), "-340282350000000000000000000000000000000");
    EXPECT_EQ(LightweightJsonSerializerWrapper::ToJson(std::numeric_limits<double>::quiet_NaN()), "NaN");
    EXPECT_EQ(LightweightJsonSerializerWrapper::ToJson('x'), "x");
    // The byte 0xE9 is taken as the character U+00E9, which becomes two bytes in UTF-8.
    EXPECT_EQ(LightweightJsonSerializerWrapper::ToJson(static_cast<char>(0xE9)), "\u00e9");  // UTF-8 text
    EXPECT_EQ(LightweightJsonSerializerWrapper::ToJson(u'A'), "A");
    EXPECT_EQ(LightweightJsonSerializerWrapper::ToJson(U'\u20ac'), "\u20ac");
    EXPECT_EQ(LightweightJsonSerializerWrapper::ToJson(L'\u00df'), "\u00df");
    // 0xDC00 is the second half of a surrogate pair and stands for no character alone, so there is
    // nothing to write.
    EXPECT_THROW(LightweightJsonSerializerWrapper::ToJson(static_cast<char16_t>(0xDC00)),
                 std::invalid_argument);
    // A string is copied out without surrounding quotes or escapes, unlike the same string as a
    // member of an object.
    EXPECT_EQ(LightweightJsonSerializerWrapper::ToJson(std::string("say \"hi\"")), "say \"hi\"");
    EXPECT_EQ(LightweightJsonSerializerWrapper::ToJson(Settings{"t", {1.5f}}),
              R"({"title":"t","levels":[1.5]})");
}

TEST(LightweightJsonSerializerWrapperTest, ReadsFlagsAndNumbersWithZeroForAnythingElse) {
    struct FlagCase {
        const char* text;
        bool value;
    };
    // The whole text must spell "true", in any mix of case; "1" and "truex" are false rather than
    // errors.
    for (const FlagCase& c : {FlagCase{"True", true},
                              {"true", true},
                              {"TRUE", true},
                              {"tRuE", true},
                              {"False", false},
                              {"yes", false},
                              {"1", false},
                              {"", false},
                              {"truex", false}}) {
        EXPECT_EQ(LightweightJsonSerializerWrapper::FromJson<bool>(c.text), c.value) << c.text;
    }
    struct IntCase {
        const char* text;
        std::int32_t value;
    };
    // Blanks around the number are skipped but not inside it, and the whole text must be used up:
    // "42abc" gives 0, not 42. 2147483648 is one past INT32_MAX and gives 0 too, while its
    // negative still fits.
    for (const IntCase& c : {IntCase{"42", 42},
                             {"  42  ", 42},
                             {"-7", -7},
                             {"+7", 7},
                             {"abc", 0},
                             {"", 0},
                             {"4 2", 0},
                             {"42abc", 0},
                             {"2147483648", 0},
                             {"-2147483648", INT32_MIN},
                             {"1.5", 0}}) {
        EXPECT_EQ(LightweightJsonSerializerWrapper::FromJson<std::int32_t>(c.text), c.value) << c.text;
    }
    struct DoubleCase {
        const char* text;
        double value;
    };
    // The point is the only decimal mark, so "1,5" gives 0 rather than 1 or 1.5. "1e999" is beyond
    // the range of a double and gives 0, not infinity.
    for (const DoubleCase& c : {DoubleCase{"1.5", 1.5},
                                {" -0.25 ", -0.25},
                                {"1e3", 1000},
                                {"1e+05", 100000},
                                {"+2", 2},
                                {"1,5", 0},
                                {"abc", 0},
                                {"", 0},
                                {"+-1", 0},
                                {"0x10", 0},
                                {"1e999", 0}}) {
        EXPECT_EQ(LightweightJsonSerializerWrapper::FromJson<double>(c.text), c.value) << c.text;
        // The non-zero values in the table are exact in a float as well, so the cast changes none
        // of them.
        EXPECT_EQ(LightweightJsonSerializerWrapper::FromJson<float>(c.text), static_cast<float>(c.value))
            << c.text;
    }
}

TEST(LightweightJsonSerializerWrapperTest, NumbersReadBackExactlyWhateverTheLocale) {
    // A comma-decimal locale, when the machine has one, must not change the texts.
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // Copied at once, because a later setlocale call may overwrite the text that the returned
    // pointer refers to.
    const std::string restore = previous ? previous : "C";
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "C"}) {
        // A null result means the locale isn't installed and the current one stays. "C" exists
        // everywhere, so the checks run at least once.
        if (!std::setlocale(LC_ALL, name)) continue;
        SCOPED_TRACE(name);
        // 16777217 is 2^24 + 1, which a float can't hold; the literal is already 16777216 before
        // it is written.
        for (float f : {0.1f, -1e-30f, 3.4028235e38f, 16777217.0f, 1.0f / 3.0f}) {
            EXPECT_EQ(LightweightJsonSerializerWrapper::FromJson<float>(
                          LightweightJsonSerializerWrapper::ToJson(f)),
                      f);
        }
        for (double d : {0.1, 1.0 / 3.0, -1e300, std::numeric_limits<double>::denorm_min()}) {
            EXPECT_EQ(LightweightJsonSerializerWrapper::FromJson<double>(
                          LightweightJsonSerializerWrapper::ToJson(d)),
                      d);
        }
        EXPECT_EQ(LightweightJsonSerializerWrapper::FromJson<std::int32_t>(
                      LightweightJsonSerializerWrapper::ToJson(INT32_MIN)),
                  INT32_MIN);
    }
    // Later tests in the same process would otherwise run under the last locale set.
    std::setlocale(LC_ALL, restore.c_str());
}

TEST(LightweightJsonSerializerWrapperTest, TextAndObjectsPassThrough) {
    const std::string text = "  {not json} \"quoted\" ";
    EXPECT_EQ(LightweightJsonSerializerWrapper::FromJson<std::string>(text), text);
    const Settings s{"title", {0.5f, 2, FLT_MAX, -FLT_MAX}};
    EXPECT_EQ(
        LightweightJsonSerializerWrapper::FromJson<Settings>(LightweightJsonSerializerWrapper::ToJson(s)), s);
    // "True" is a valid flag text but no object, and a class has no zero to fall back on as
    // numbers do.
    EXPECT_THROW(LightweightJsonSerializerWrapper::FromJson<Settings>("True"), std::invalid_argument);
}

TEST(LightweightJsonSerializerWrapperTest, OtherPrimitiveTypesAreRefusedByName) {
    // Only the type of the argument counts: decltype picks what to read, and the value is ignored.
    // If nothing is thrown, "no error" comes back and shows up as a mismatch in the comparison.
    auto message = [](auto probe) -> std::string {
        try {
            LightweightJsonSerializerWrapper::FromJson<decltype(probe)>("1");
        } catch (const std::invalid_argument& e) {
            return e.what();
        }
        return "no error";
    };
    const std::string prefix = "Serializer doesn't handle primitive type: ";
    // Reading is narrower than writing: ToJson accepts a 64-bit integer, a byte and a char, yet
    // FromJson refuses them.
    EXPECT_EQ(message(std::int64_t{}), prefix + "Int64");
    EXPECT_EQ(message(std::int16_t{}), prefix + "Int16");
    EXPECT_EQ(message(std::uint8_t{}), prefix + "Byte");
    EXPECT_EQ(message(std::uint32_t{}), prefix + "UInt32");
    EXPECT_EQ(message(char{}), prefix + "Char");
}

TEST(LightweightJsonSerializerWrapperTest, AnObjectSeenThroughItsBaseKeepsItsOwnFields) {
    WeighedPiece piece;
    piece.kind = "Patty";
    piece.weight = 1.5f;
    // Chosen by the static type, the text would stop at {"kind":"Patty"} and lose the weight.
    EXPECT_EQ(LightweightJsonSerializerWrapper::ToJson(static_cast<const Piece&>(piece)),
              R"({"kind":"Patty","weight":1.5})");
}
