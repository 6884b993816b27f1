/*
 * Checks how command-line words become options and which exact message refuses bad ones, then
 * holds the table of option rows against everything derived from it. The parsing tests pass word
 * lists to ParseOptions and compare the fields or the error, where an empty error means success.
 * The later tests read the README's options table back into rows and compare it with the rows
 * built from OptionRows, and with the names in the usage text and the page's list. Order counts in
 * these comparisons, so a new option has to take the same place in each. The last tests check each
 * row for completeness and the short form of help.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/Options.h"

TEST(OptionsTest, AutoplayGamesAndTraceAreRead) {
    const ParseResult r =
        ParseOptions({"--headless", "--autoplay", "--games", "20", "--seed", "7", "--trace", "t.jsonl"});
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.autoplay);
    EXPECT_EQ(r.options.games, 20);
    EXPECT_EQ(r.options.seed, 7u);
    EXPECT_EQ(r.options.traceFile, "t.jsonl");
    const ParseResult none = ParseOptions({});
    EXPECT_FALSE(none.options.autoplay);
    // The count is optional, so "not given" stays distinct from any number the player could ask
    // for.
    EXPECT_FALSE(none.options.games.has_value());
    EXPECT_TRUE(none.options.traceFile.empty());
}

TEST(OptionsTest, AdsModeIsReadAndFillsByDefault) {
    EXPECT_EQ(ParseOptions({}).options.ads, "fill");
    for (const char* mode : {"fill", "nofill", "slow", "flaky"}) {
        const ParseResult r = ParseOptions({"--ads", mode});
        ASSERT_EQ(r.error, "");
        EXPECT_EQ(r.options.ads, mode);
    }
}

TEST(OptionsTest, DailyTakesADayThatHasComeOrTodayWhenLeftOut) {
    // Today is read once and reused, so the expected values and the messages are built from the
    // same day.
    const DailyDate today = DailyDate::Today();
    struct Case {
        std::vector<std::string> args;
        std::optional<DailyDate> daily;
    };
    const Case cases[] = {
        {{}, std::nullopt},
        {{"--daily"}, today},
        {{"--daily", "--autoplay"}, today},  // the next word is another option, not the day
        {{"--daily", "2027-01-04"}, DailyDate::Parse("2027-01-04")},
        {{"--daily", today.ToString()}, today},
        {{"--headless", "--daily", "1999-12-31", "--games", "1"}, DailyDate::Parse("1999-12-31")},
    };
    for (const Case& c : cases) {
        const ParseResult r = ParseOptions(c.args);
        EXPECT_EQ(r.error, "");
        EXPECT_EQ(r.options.daily, c.daily);
    }
}

TEST(OptionsTest, ADailyDayThatIsMalformedOrToComeIsRefusedWithOneLine) {
    const DailyDate today = DailyDate::Today();
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // Two refusals are told apart: text that is no calendar date, such as February 30, and a real
    // date after today. Tomorrow is the nearest date that must be refused. In the last case
    // "--seed" is not taken as the day, so the clash of the two options is what gets reported.
    const Case cases[] = {
        {{"--daily", "2027-02-30"}, "option --daily needs a date YYYY-MM-DD, not '2027-02-30'"},
        {{"--daily", "5-1-2027"}, "option --daily needs a date YYYY-MM-DD, not '5-1-2027'"},
        {{"--daily", "tomorrow"}, "option --daily needs a date YYYY-MM-DD, not 'tomorrow'"},
        {{"--daily", today.Next().ToString()},
         "option --daily: " + today.Next().ToString() + " is in the future (today is " + today.ToString() +
             " UTC)"},
        {{"--daily", "9999-12-31"},
         "option --daily: 9999-12-31 is in the future (today is " + today.ToString() + " UTC)"},
        {{"--daily", "--seed", "3"},
         "options --daily and --seed cannot be combined: the day chooses the seed"},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseOptions(c.args).error, c.error);
}

TEST(OptionsTest, BadValuesNameTheOption) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // A missing word and an empty one are different errors: "--trace" at the end needs a value,
    // while "--trace" followed by an empty word needs a file.
    const Case cases[] = {
        {{"--games", "0"}, "option --games needs a positive whole number, not '0'"},
        {{"--games", "-3"}, "option --games needs a positive whole number, not '-3'"},
        {{"--games", "five"}, "option --games needs a positive whole number, not 'five'"},
        {{"--games"}, "option --games needs a value"},
        {{"--trace"}, "option --trace needs a value"},
        {{"--ads", "generous"}, "option --ads needs fill, nofill, slow or flaky, not 'generous'"},
        {{"--ads"}, "option --ads needs a value"},
        {{"--trace", ""}, "option --trace needs a file"},
        {{"--replay", ""}, "option --replay needs a value"},
        {{"--taps", "40,20"}, "option --taps needs ticks in rising order, at most 2^20 apart"},
        {{"--replay", "AQID", "--seed", "3"},
         "option --replay plays its own game; it cannot be combined with --taps, --seed, --games or --daily"},
        {{"--replay", "AQID", "--daily"},
         "option --replay plays its own game; it cannot be combined with --taps, --seed, --games or --daily"},
        {{"--taps", "40", "--autoplay"},
         "options --replay and --taps play the taps they are given; they cannot be combined with --autoplay"},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseOptions(c.args).error, c.error);
}

namespace {

/// A row of the README's table of options: the option as the command line writes it, as a page's address
/// writes it (empty: not in a page), and what it does.
struct ReadmeOption {
    std::string option;
    std::string inPage;
    std::string help;
    // Compares all three texts, which lets whole lists of rows be compared at once.
    bool operator==(const ReadmeOption&) const = default;
};

// Writes the row as the README's Markdown has it, with a blank middle cell for an option that
// pages do not take. Both the test framework's failure output and the table printed by the README
// test use it.
std::ostream& operator<<(std::ostream& out, const ReadmeOption& o) {
    out << "| `" << o.option << "` | ";
    if (!o.inPage.empty()) out << "`" << o.inPage << "`";
    return out << " | " << o.help << " |";
}

/// The text between the first pair of backticks, or empty.
std::string Quoted(const std::string& cell) {
    const std::size_t open = cell.find('`');
    // Without an opening backtick, npos is passed on as the closing position, so one check on the
    // next line covers both missing marks.
    const std::size_t close = open == std::string::npos ? open : cell.find('`', open + 1);
    return close == std::string::npos ? std::string() : cell.substr(open + 1, close - open - 1);
}

std::vector<ReadmeOption> ReadmeOptions() {
    std::ifstream in(std::filesystem::path(TALL_ORDER_SOURCE_DIR) / "README.md");
    std::vector<ReadmeOption> rows;
    bool inSection = false;
    for (std::string line; std::getline(in, line);) {
        // Each second-level heading turns the section on or off. A "### " heading does not match,
        // because its third character is not a space, so it leaves the section as it is.
        if (line.rfind("## ", 0) == 0) inSection = line == "## Options";
        // The table's heading and separator rows fall out here too, as they do not begin with an
        // option in backticks.
        if (!inSection || line.rfind("| `--", 0) != 0) continue;
        std::vector<std::string> cells;
        // Starts at 1 to step over the leading bar. For "| `--a N` | `a=N` | text |" the cells are
        // the option, the page form and the text; the closing bar ends the loop without adding a
        // fourth.
        for (std::size_t at = 1; at < line.size();) {
            // With no bar left, npos is cut down to the line's length, so a last cell without a
            // closing bar is still read.
            const std::size_t bar = std::min(line.find('|', at), line.size());
            std::string cell = line.substr(at, bar - at);
            cell.erase(0, cell.find_first_not_of(' '));
            // For a blank cell the line above has already emptied the string; npos + 1 then wraps
            // to 0, and erasing from 0 in an empty string is allowed.
            cell.erase(cell.find_last_not_of(' ') + 1);
            cells.push_back(cell);
            at = bar + 1;
        }
        // Makes the three indexes below valid for a short row by adding empty cells.
        cells.resize(3);
        rows.push_back({Quoted(cells[0]), Quoted(cells[1]), cells[2]});
    }
    return rows;
}

/// The README's row for `row` as the table says it; `help` is the README's own where it begins with the
/// table's (the README may say more).
ReadmeOption Expected(const OptionRow& row, const std::string& readmeHelp) {
    ReadmeOption o;
    o.option = std::string(row.name) + (row.valueName.empty() ? "" : " " + std::string(row.valueName));
    if (row.inPage != OptionRow::InPage::No) o.inPage = row.QueryName();
    // Only a Yes row shows a value in its page form. A Bare row has just its query name, even when
    // the command line takes a value.
    if (row.inPage == OptionRow::InPage::Yes && !row.valueName.empty())
        o.inPage += "=" + std::string(row.valueName);
    // If the README's text does not begin with the table's, the table's own goes in, so the
    // comparison fails and shows the wording expected.
    o.help = readmeHelp.rfind(row.help, 0) == 0 ? readmeHelp : std::string(row.help);
    return o;
}

TEST(OptionsTest, TheReadmeListsEveryOptionAsTheTableHasIt) {
    const std::vector<ReadmeOption> readme = ReadmeOptions();
    ASSERT_FALSE(readme.empty()) << "no table of options under \"## Options\" in the README";
    std::vector<ReadmeOption> expected;
    // Rows are paired by position. Past the README's end the help passed is empty, so the table's
    // text is used and the missing row shows up in the failure.
    for (std::size_t i = 0; i < OptionRows().size(); ++i)
        expected.push_back(Expected(OptionRows()[i], i < readme.size() ? readme[i].help : ""));
    std::ostringstream table;
    for (const ReadmeOption& o : expected) table << o << "\n";
    EXPECT_EQ(readme, expected) << "the README's rows, in the table's order, begin:\n" << table.str();
}

TEST(OptionsTest, TheUsageThePagesListAndTheReadmeNameTheSameOptions) {
    std::vector<std::string> usage;
    std::istringstream lines(Usage());
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("  --", 0) == 0) usage.push_back(line.substr(2, line.find(' ', 2) - 2));
    std::vector<std::string> page;
    for (const Engine::Host::QueryOption& o : QueryOptions())
        if (o.inPage) page.push_back(o.name);

    std::vector<std::string> readme, readmePage;
    for (const ReadmeOption& o : ReadmeOptions()) {
        // Cuts off the value's name, and below it the page form's "=" part, leaving bare names to
        // compare. An option without a value has neither mark and is kept whole.
        readme.push_back(o.option.substr(0, o.option.find(' ')));
        if (!o.inPage.empty()) readmePage.push_back(o.inPage.substr(0, o.inPage.find('=')));
    }
    EXPECT_EQ(usage, readme);
    EXPECT_EQ(page, readmePage);
    // The page's names are also written out here, so adding, removing or moving one needs a
    // deliberate change to this list.
    EXPECT_EQ(page, (std::vector<std::string>{"seed", "daily", "editor", "ads", "autoplay", "games", "taps",
                                              "trace", "mute", "reduce-motion", "verbose"}));
}

// A row left half-filled would print a broken usage line or read its value wrongly.
TEST(OptionsTest, EveryRowIsWhole) {
    std::vector<std::string_view> names;
    for (const OptionRow& row : OptionRows()) {
        SCOPED_TRACE(std::string(row.name));
        EXPECT_EQ(row.name.rfind("--", 0), 0u);
        EXPECT_EQ(std::find(names.begin(), names.end(), row.name), names.end()) << "named twice";
        names.push_back(row.name);
        // A switch takes no value and so must name none; every other kind must name its value for
        // the usage line.
        EXPECT_EQ(row.valueName.empty(), std::holds_alternative<OptionRow::Switch>(row.value));
        ASSERT_FALSE(row.help.empty());
        // The cast is needed because islower is undefined for a negative char.
        EXPECT_TRUE(std::islower(static_cast<unsigned char>(row.help.front())));
        EXPECT_NE(row.help.back(), '.');
        // A page value belongs to Bare rows and to no others, since their page form has no place
        // for the player to give one.
        EXPECT_EQ(row.inPage == OptionRow::InPage::Bare, !row.pageValue.empty());
        // Every field the row names is filled by its option (a screenshot also needs --frames: checked with
        // the window options).
        if (row.name == "--screenshot") continue;
        const Options defaults = ParseOptions({}).options;
        std::vector<std::string> words{std::string(row.name)};
        // Takes the last word of the choices: "flaky" for the ads, which differs from the default
        // "fill". The first choice could equal the default and would then prove nothing.
        if (const auto* c = std::get_if<OptionRow::Choice>(&row.value)) {
            words.emplace_back(c->choices.substr(c->choices.rfind(' ') + 1));
        } else if (std::holds_alternative<OptionRow::Day>(row.value)) {
            words.emplace_back("2001-07-30");
        } else if (!row.valueName.empty()) {
            // One word serves every remaining kind of value; it has to parse without error and
            // differ from the field's default.
            words.emplace_back("70");
        }
        const ParseResult r = ParseOptions(words);
        ASSERT_EQ(r.error, "");
        // Each kind of row holds a pointer to the member it fills, so one visitor reads that
        // member from both results. A row pointing at the wrong field fails, because that field
        // keeps its default.
        EXPECT_TRUE(
            std::visit([&](const auto& v) { return r.options.*v.field != defaults.*v.field; }, row.value));
    }
}

TEST(OptionsTest, HelpHasAShortName) {
    EXPECT_TRUE(ParseOptions({"-h"}).options.help);
    // The leading-dash short form exists for help alone: -v is not taken as --verbose.
    EXPECT_EQ(ParseOptions({"-v"}).error, "unknown option -v");
}

}  // namespace
