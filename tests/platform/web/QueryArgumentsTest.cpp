#include <gtest/gtest.h>

#include "app/Options.h"
#include "platform/web/QueryArguments.h"

namespace {

using Engine::Web::QueryArguments;
using Words = std::vector<std::string>;

struct QueryCase {
    const char* query;
    Words words;
    Words ignored = {};
};

// GoogleTest finds this by argument-dependent lookup and prints the query for a failed case, where
// it would otherwise dump the raw bytes of the struct.
void PrintTo(const QueryCase& c, std::ostream* out) {
    *out << '"' << c.query << '"';
}

class QueryArgumentsReads : public testing::TestWithParam<QueryCase> {};

TEST_P(QueryArgumentsReads, AsCommandLineWords) {
    const QueryArguments parsed = QueryArguments::Parse(GetParam().query, QueryOptions());
    EXPECT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.words, GetParam().words);
    EXPECT_EQ(parsed.ignored, GetParam().ignored);
}

INSTANTIATE_TEST_SUITE_P(
    Queries, QueryArgumentsReads,
    testing::Values(QueryCase{"", {}}, QueryCase{"?", {}},
                    QueryCase{"?seed=7&autoplay&games=3&ads=nofill&mute",
                              {"--seed", "7", "--autoplay", "--games", "3", "--ads", "nofill", "--mute"}},
                    // Empty parts are what hand-edited links leave behind.
                    QueryCase{"&&editor&verbose", {"--editor", "--verbose"}},
                    QueryCase{"reduce-motion", {"--reduce-motion"}},
                    QueryCase{"trace", {"--trace", "/dev/stdout"}},
                    // Percent-encoding and "+" decode before the parser sees the value.
                    QueryCase{"ads=no%66ill", {"--ads", "nofill"}}, QueryCase{"seed=%2B7", {"--seed", "+7"}},
                    QueryCase{"ads=a+b", {"--ads", "a b"}},
                    // An empty value is still a value: the parser refuses it with its own words.
                    QueryCase{"seed=", {"--seed", ""}},
                    // What sites and newsletters add to a shared link is no option: it is left out and named.
                    QueryCase{"?utm_source=newsletter&seed=7&utm_medium=email",
                              {"--seed", "7"},
                              {"utm_source", "utm_medium"}},
                    QueryCase{"fbclid=IwAR2x_9&gclid=Cj0KCQ&ref=home", {}, {"fbclid", "gclid", "ref"}},
                    // Theirs to encode, even badly: only an option's own part must be well formed.
                    QueryCase{"autoplay&ref=50%&%", {"--autoplay"}, {"ref", "%"}},
                    // A day may be given or left out, for today.
                    QueryCase{"daily", {"--daily"}},
                    QueryCase{"daily=2027-01-04&mute", {"--daily", "2027-01-04", "--mute"}},
                    // Names are the command line's, in its case.
                    QueryCase{"Seed=7", {}, {"Seed"}}));

// The error is compared whole, so a change of wording in the parser has to be made here too.
struct RefusedCase {
    const char* query;
    const char* error;
};

void PrintTo(const RefusedCase& c, std::ostream* out) {
    *out << '"' << c.query << '"';
}

class QueryArgumentsRefuses : public testing::TestWithParam<RefusedCase> {};

TEST_P(QueryArgumentsRefuses, WithOneLine) {
    const QueryArguments parsed = QueryArguments::Parse(GetParam().query, QueryOptions());
    EXPECT_EQ(parsed.error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Queries, QueryArgumentsRefuses,
    testing::Values(
        // Options that only make sense on a desktop are not read from a link.
        RefusedCase{"headless", "option --headless has no meaning in a page"},
        RefusedCase{"seed=1&data-dir=/tmp", "option --data-dir has no meaning in a page"},
        RefusedCase{"screenshot=a.png&frames=3", "option --screenshot has no meaning in a page"},
        RefusedCase{"autoplay=1", "option --autoplay takes no value"},
        RefusedCase{"trace=run.jsonl", "option --trace takes no value in a page"},
        RefusedCase{"seed&autoplay", "option --seed needs a value"},
        RefusedCase{"seed=%7", "malformed query part 'seed=%7'"},
        RefusedCase{"utm_source=x&seed=%zz", "malformed query part 'seed=%zz'"}));

// The words go through the same validation as a command line.
TEST(QueryArguments, ValuesAreValidatedByTheOptionParser) {
    EXPECT_EQ(ParseOptions(QueryArguments::Parse("seed=-1", QueryOptions()).words).error,
              "option --seed needs a whole number from 0 to 4294967295, not '-1'");
    EXPECT_EQ(ParseOptions(QueryArguments::Parse("ads=lots", QueryOptions()).words).error,
              "option --ads needs fill, nofill, slow or flaky, not 'lots'");
    // Beside parameters that are ignored, a bad value of an option is still refused.
    EXPECT_EQ(
        ParseOptions(QueryArguments::Parse("utm_source=newsletter&seed=seven", QueryOptions()).words).error,
        "option --seed needs a whole number from 0 to 4294967295, not 'seven'");
    EXPECT_EQ(ParseOptions(QueryArguments::Parse("daily=2027-1-4", QueryOptions()).words).error,
              "option --daily needs a date YYYY-MM-DD, not '2027-1-4'");
    EXPECT_EQ(ParseOptions(QueryArguments::Parse("daily&autoplay", QueryOptions()).words).options.daily,
              DailyDate::Today());
    const ParseResult ok =
        ParseOptions(QueryArguments::Parse("?seed=7&autoplay&games=3&ads=nofill&mute", QueryOptions()).words);
    ASSERT_EQ(ok.error, "");
    EXPECT_EQ(ok.options.seed, 7u);
    EXPECT_TRUE(ok.options.autoplay);
    EXPECT_EQ(ok.options.games, 3);
    EXPECT_EQ(ok.options.ads, "nofill");
    EXPECT_TRUE(ok.options.mute);
}

}  // namespace
