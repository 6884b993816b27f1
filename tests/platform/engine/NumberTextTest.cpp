// Number texts: plain decimal with the shortest digits that read back, through the C++ library's
// conversions and through the C library's (the path of a library without floating-point to_chars).

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "platform/engine/NumberText.h"

namespace {

using Engine::NumberText;

// Both implementations, so that every case runs on the path this build does not normally take too.
struct Path {
    // Goes into the failure trace, so that a failed case tells which of the two implementations it
    // ran on.
    const char* name;
    // Plain function pointers: the lambdas in the table capture nothing and so convert to them,
    // and each one fixes the overload by its parameter type.
    std::string (*formatDouble)(double);
    std::string (*formatFloat)(float);
    // Returns whether the text was accepted. The output is written only on success, which the
    // tests check by presetting it.
    bool (*parseDouble)(std::string_view, double&);
    bool (*parseFloat)(std::string_view, float&);
};

const Path paths[] = {
    {"default", [](double v) { return NumberText::Format(v); }, [](float v) { return NumberText::Format(v); },
     [](std::string_view t, double& v) { return NumberText::Parse(t, v); },
     [](std::string_view t, float& v) { return NumberText::Parse(t, v); }},
    {"portable", [](double v) { return NumberText::FormatPortable(v); },
     [](float v) { return NumberText::FormatPortable(v); },
     [](std::string_view t, double& v) { return NumberText::ParsePortable(t, v); },
     [](std::string_view t, float& v) { return NumberText::ParsePortable(t, v); }},
};

TEST(NumberTextTest, WritesPlainDecimalWithTheShortestDigits) {
    // The smallest positive float is about 1.4e-45, but the single digit of 1e-45 already reads
    // back as it, so the shortest text is 44 zeros after the point and then a 1.
    const std::string smallestFloat = "0." + std::string(44, '0') + "1";
    const struct {
        float value;
        std::string text;
    } floats[] = {
        {0.1f, "0.1"},
        {100000.0f, "100000"},
        {1e-5f, "0.00001"},
        {-2.0f, "-2"},
        {0.0f, "0"},
        {-0.0f, "-0"},
        {16777216.0f, "16777216"},
        {1.0f / 3.0f, "0.33333334"},
        {FLT_MAX, "340282350000000000000000000000000000000"},
        {-FLT_MAX, "-340282350000000000000000000000000000000"},
        {std::numeric_limits<float>::denorm_min(), smallestFloat},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
        {-std::numeric_limits<float>::infinity(), "-Infinity"},
    };
    // 9007199254740993 is 2^53 + 1, which a double cannot hold. The literal itself becomes
    // 9007199254740992, and that is the text expected.
    const struct {
        double value;
        std::string text;
    } doubles[] = {
        {0.0001, "0.0001"},
        {0.1, "0.1"},
        {1.0 / 3.0, "0.3333333333333333"},
        {123.456, "123.456"},
        {1e21, "1000000000000000000000"},
        {-1.5e-7, "-0.00000015"},
        {9007199254740993.0, "9007199254740992"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
    };
    for (const Path& path : paths) {
        SCOPED_TRACE(path.name);
        for (const auto& c : floats) EXPECT_EQ(path.formatFloat(c.value), c.text);
        for (const auto& c : doubles) EXPECT_EQ(path.formatDouble(c.value), c.text);
        // The largest double is about 1.8e308, so without an exponent it takes 309 digits before
        // the point, with no sign and no fraction.
        EXPECT_EQ(path.formatDouble(DBL_MAX).size(), 309u);
    }
}

TEST(NumberTextTest, ReadsNumberTextsAndRefusesTheRest) {
    // Too small a number is accepted and reads as zero, as 1e-400 does, whereas 1e400 is among the
    // refused texts because it overflows. A zero mantissa stays zero whatever its exponent, so a
    // huge exponent alone is no reason to refuse.
    const struct {
        const char* text;
        double value;
    } accepted[] = {
        {"42", 42},
        {"-0.5", -0.5},
        {"-.5", -0.5},
        {"1e+05", 1e5},
        {"2.5E-3", 2.5e-3},
        {".5", 0.5},
        {"5.", 5},
        {"007", 7},
        {"1e-400", 0},
        {"0e999999999999", 0},
        {"340282350000000000000000000000000000000", 3.4028235e38},
    };
    // The whole text must be a number. The C library's strtod would take several of these, such as
    // a leading space, a plus sign, hexadecimal or "nan(1)", and would stop after "inf" in
    // "infinite", so the portable path has to turn them away itself.
    const char* refused[] = {"",   "-", "+1",  " 1",     "1 ",       "1e",    "1e+", "0x10", "1.2.3",
                             "e5", ".", "1,5", "nan(1)", "infinite", "1e400", "--1", "1_000"};
    for (const Path& path : paths) {
        SCOPED_TRACE(path.name);
        for (const auto& c : accepted) {
            // Preset to -1, which none of the accepted texts stands for, so a parser that reports
            // success without writing a value fails the comparison.
            double v = -1;
            EXPECT_TRUE(path.parseDouble(c.text, v)) << c.text;
            EXPECT_EQ(v, c.value) << c.text;
        }
        for (const char* text : refused) {
            double v = -1;
            EXPECT_FALSE(path.parseDouble(text, v)) << text;
            EXPECT_EQ(v, -1) << "a refused text leaves the value: " << text;
        }
        double d = 0;
        EXPECT_TRUE(path.parseDouble("-0", d));
        // -0 and 0 compare equal, so only the sign bit shows that the minus was kept.
        EXPECT_TRUE(std::signbit(d));
        EXPECT_TRUE(path.parseDouble("NaN", d) && std::isnan(d));
        EXPECT_TRUE(path.parseDouble("-Infinity", d) && d == -std::numeric_limits<double>::infinity());
        EXPECT_TRUE(path.parseDouble("inf", d) && d == std::numeric_limits<double>::infinity());

        // Floats round once, from the text: the float maximum's shortest text lies above it as a double.
        float f = 0;
        EXPECT_TRUE(path.parseFloat("3.4028235e38", f));
        EXPECT_EQ(f, FLT_MAX);
        EXPECT_TRUE(path.parseFloat("-340282350000000000000000000000000000000", f));
        EXPECT_EQ(f, -FLT_MAX);
        f = 1;
        // 3.5e38 lies too far above the largest float to round down to it, so it is refused and f
        // keeps the 1 set just before.
        EXPECT_FALSE(path.parseFloat("3.5e38", f));
        EXPECT_EQ(f, 1);
        // Far below half of the smallest float, so it rounds to zero and counts as accepted, just
        // as 1e-400 does for doubles.
        EXPECT_TRUE(path.parseFloat("1e-50", f));
        EXPECT_EQ(f, 0);
    }
}

// Random bit patterns, fixed seed: every finite value reads back exactly, both paths give the same text.
TEST(NumberTextTest, EveryValueReadsBackFromItsText) {
    std::mt19937_64 bits(20251224);
    for (int i = 0; i < 10000; ++i) {
        // Both values are drawn in every round, finite or not, so skipping one does not shift the
        // sequence for the rest.
        const auto d = std::bit_cast<double>(static_cast<std::uint64_t>(bits()));
        const auto f = std::bit_cast<float>(static_cast<std::uint32_t>(bits()));
        // Infinities and NaN are left out here; NaN would fail the comparison below in any case,
        // since it never equals itself.
        if (std::isfinite(d)) {
            const std::string text = NumberText::Format(d);
            ASSERT_EQ(text.find_first_of("eE"), std::string::npos) << text;
            ASSERT_EQ(NumberText::FormatPortable(d), text);
            double back = 0;
            // Both formatters have just been shown to give the same text, so reading it with both
            // parsers covers every pairing of writer and reader.
            ASSERT_TRUE(NumberText::Parse(text, back) && back == d) << text;
            ASSERT_TRUE(NumberText::ParsePortable(text, back) && back == d) << text;
        }
        if (std::isfinite(f)) {
            const std::string text = NumberText::Format(f);
            ASSERT_EQ(NumberText::FormatPortable(f), text);
            float back = 0;
            ASSERT_TRUE(NumberText::Parse(text, back) && back == f) << text;
            ASSERT_TRUE(NumberText::ParsePortable(text, back) && back == f) << text;
        }
    }
}

// A float kept as a double in a JSON tree: widened through its text, narrowed judging the rounded value.
TEST(NumberTextTest, FloatsCrossADoubleAndComeBack) {
    // A plain cast would give 0.10000000149..., the exact value of the float. Going by the text
    // gives the double nearest to 0.1, which a JSON writer prints as 0.1 again.
    EXPECT_EQ(NumberText::WidenAsText(0.1f), 0.1);
    EXPECT_EQ(NumberText::WidenAsText(FLT_MAX), 3.4028235e38);
    // The shortest text is rounded up from about 3.40282347e38, so the widened value exceeds the
    // largest float and narrowing must not refuse it for that.
    EXPECT_GT(NumberText::WidenAsText(FLT_MAX), static_cast<double>(FLT_MAX));
    // Its text, 7.038531e-26, reads as the double exactly halfway to the next float up, where narrowing
    // would tie away from it.
    for (const float halfway : {0x1.5c87fap-84f, -0x1.5c87fap-84f}) {
        float back = 0;
        ASSERT_TRUE(NumberText::NarrowToFloat(NumberText::WidenAsText(halfway), back));
        EXPECT_EQ(back, halfway);
    }

    // The largest float is 2^128 - 2^104, and this is the midpoint between it and 2^128. A tie
    // goes to the even neighbour, here 2^128, which is infinity for a float. The double just below
    // the midpoint still rounds down to the largest float.
    const double limit = std::ldexp(1.0, 128) - std::ldexp(1.0, 103);  // rounds up to infinity from here
    const struct {
        double value;
        // Infinity fits because it was infinite to begin with; only a finite value that would
        // round to infinity is refused. For refused rows the expected result is the 0 that the
        // loop sets beforehand.
        bool fits;
        float result;
    } cases[] = {
        {3.4028235e38, true, FLT_MAX},
        {-3.4028235e38, true, -FLT_MAX},
        {static_cast<double>(FLT_MAX), true, FLT_MAX},
        {std::nextafter(limit, 0.0), true, FLT_MAX},
        {limit, false, 0},
        {-1e39, false, 0},
        {0.1, true, 0.1f},
        {std::numeric_limits<double>::infinity(), true, std::numeric_limits<float>::infinity()},
    };
    for (const auto& c : cases) {
        float result = 0;
        EXPECT_EQ(NumberText::NarrowToFloat(c.value, result), c.fits) << c.value;
        EXPECT_EQ(result, c.result) << c.value;
    }
    // Kept out of the table because its equality check would fail for NaN even when the result is
    // right.
    float nan = 0;
    EXPECT_TRUE(NumberText::NarrowToFloat(std::nan(""), nan) && std::isnan(nan));
}

TEST(NumberTextTest, IntegersKeepTheirRange) {
    // The magnitude of this minimum is one more than the largest positive value of the type, so a
    // formatter cannot simply negate it in the same type.
    EXPECT_EQ(NumberText::Format(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
    EXPECT_EQ(NumberText::Format(std::uint64_t{18446744073709551615u}), "18446744073709551615");
    // The 5 must survive three refusals: a value one above the maximum of 2147483647, a plus sign,
    // and a fraction even though 1.0 is a whole number.
    std::int32_t i = 5;
    EXPECT_FALSE(NumberText::Parse("2147483648", i));
    EXPECT_FALSE(NumberText::Parse("+1", i));
    EXPECT_FALSE(NumberText::Parse("1.0", i));
    EXPECT_EQ(i, 5);
    EXPECT_TRUE(NumberText::Parse("-2147483648", i));
    EXPECT_EQ(i, std::numeric_limits<std::int32_t>::min());
    std::uint8_t u = 0;
    // Refused rather than wrapped round to 255.
    EXPECT_FALSE(NumberText::Parse("-1", u));
    // An eight-bit type is read as a number, not as a character, and its upper limit is still
    // accepted.
    EXPECT_TRUE(NumberText::Parse("255", u));
    EXPECT_EQ(u, 255);
}

}  // namespace
