/*
 * Turns a list of argument words into an `Options` value, driven by one table of rows. Each word
 * is looked up in the table, the row's variant picks the matching `ValueReader` overload, and that
 * overload checks the text and stores it through a pointer to member. Once every word is read, the
 * taps are parsed and options that contradict each other are refused. The usage text and the
 * page's query options are built from the same rows. Errors travel as text, where an empty string
 * means success.
 */
#include "app/Options.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "app/ReplayCode.h"

namespace {

using Row = OptionRow;
using InPage = OptionRow::InPage;
// The width of `long` depends on the platform, so the limit is taken from the type. It also equals
// the maximum that the number reader compares against to word its error.
constexpr long long LongMax = std::numeric_limits<long>::max();
constexpr long long SeedMax = std::numeric_limits<std::uint32_t>::max();

// The one list of options. A row says how its value reads, which field of `Options` it fills and whether a
// page may set it; the usage text, the parser and the page's query string all come from here, and the
// README's list of options is checked against it.
const Row Rows[] = {
    {"--headless", "", "run without a window", Row::Switch{&Options::headless}},
    {"--frames", "N", "run N frames, then quit as if the window had closed",
     Row::Whole<std::optional<long>>{&Options::frames, 1, LongMax}},
    {"--seed", "N", "seed the random generator (a headless run is then reproducible)",
     Row::Whole<std::optional<std::uint32_t>>{&Options::seed, 0, SeedMax}, InPage::Yes},
    {"--daily", "[DATE]", "play the daily burger of today (UTC) or of an earlier DATE, YYYY-MM-DD",
     Row::Day{&Options::daily}, InPage::Yes},
    {"--data-dir", "DIR", "keep preference storage in DIR", Row::Path{&Options::dataDirectory}},
    {"--editor", "", "run as the Linux editor platform", Row::Switch{&Options::editor}, InPage::Yes},
    {"--ads", "MODE", "how the test ad network serves: fill (default), nofill, slow or flaky",
     Row::Choice{&Options::ads, "fill nofill slow flaky"}, InPage::Yes},
    {"--autoplay", "", "let a bot play, game after game", Row::Switch{&Options::autoplay}, InPage::Yes},
    {"--games", "N", "quit after N finished games",
     Row::Whole<std::optional<long>>{&Options::games, 1, LongMax}, InPage::Yes},
    // A page takes its replay from the address's fragment (#replay=CODE), which never reaches a server.
    {"--replay", "CODE", "play back the game of a replay code; headless: check that it ends on its score",
     Row::Text{&Options::replay}},
    {"--taps", "T1,T2,...", "tap at these ticks of the game clock, counted from the first piece",
     Row::Text{&Options::taps}, InPage::Yes},
    {"--record", "FILE", "write each finished game's replay code to FILE, one a line",
     Row::Path{&Options::recordFile}},
    // A page has no files to write: its trace goes to the browser's console, a line an event.
    {"--trace", "FILE", "write every gameplay event to FILE, one JSON object a line",
     Row::Path{&Options::traceFile}, InPage::Bare, "/dev/stdout"},
    {"--width", "N", "window width in points (default 540)",
     Row::Whole<int>{&Options::width, 64, MaxWindowSide}},
    {"--height", "N", "window height in points (default 960)",
     Row::Whole<int>{&Options::height, 64, MaxWindowSide}},
    {"--fullscreen", "", "start in fullscreen (F11 toggles)", Row::Switch{&Options::fullscreen}},
    {"--mute", "", "play without sound", Row::Switch{&Options::mute}, InPage::Yes},
    {"--reduce-motion", "", "no camera shake and no drifting sky colours",
     Row::Switch{&Options::reduceMotion}, InPage::Yes},
    {"--antialias", "", "smooth edges even on a software renderer (much slower there)",
     Row::Switch{&Options::antialias}},
    {"--screenshot", "FILE", "write frame N (--frames N) as a PNG, then quit; works without a display",
     Row::Path{&Options::screenshot}},
    {"--card", "FILE", "write the share card of each finished game to FILE as a PNG; works without a display",
     Row::Path{&Options::cardFile}},
    {"--verbose", "", "show information lines on the console, not only warnings and errors",
     Row::Switch{&Options::verbose}, InPage::Yes},
    {"--help", "", "show this text", Row::Switch{&Options::help}, InPage::No, "", "-h"},
    {"--version", "", "show the version", Row::Switch{&Options::version}},
};

// Gives the plain number type behind a field: `int` stays `int`, while the specialization below
// turns `std::optional<long>` into `long`. The number reader needs it for its limits and its cast.
template <class T>
struct Stored {
    using Type = T;
};
template <class T>
struct Stored<std::optional<T>> {
    using Type = T;
};

// Splits at spaces and skips empty pieces, so two spaces in a row add no word. The views point
// into `text`, whose characters must outlive the result.
std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    while (!text.empty()) {
        // With no space left, find answers npos, and the minimum turns that into the end of the
        // text, so the last word is taken too.
        const std::size_t end = std::min(text.find(' '), text.size());
        if (end > 0) words.push_back(text.substr(0, end));
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return words;
}

/// Reads one option's value into its field; the error, or empty.
class ValueReader {
public:
    // Keeps references only: the row, the text and the options must outlive the reader.
    // ParseOptions builds one for a single visit.
    ValueReader(const Row& row, const std::string& text, Options& options)
        : row_(row), text_(text), options_(options) {}

    std::string operator()(const Row::Switch& s) const {
        options_.*s.field = true;
        return {};
    }

    template <class Field>
    std::string operator()(const Row::Whole<Field>& w) const {
        long long v = 0;
        // from_chars skips no blanks and accepts no plus sign. It stops at the first character
        // that is not a digit, so "12x" parses as 12 and is caught by the end pointer check; a
        // number too big for `long long` comes back as an error code.
        const auto r = std::from_chars(text_.data(), text_.data() + text_.size(), v);
        if (r.ec != std::errc() || r.ptr != text_.data() + text_.size() || v < w.min || v > w.max) {
            // A range from 1 to the type's own maximum is worded without its huge upper bound, as
            // for --frames; --seed starts at 0 and so names both ends.
            const std::string range =
                w.min == 1 && w.max == std::numeric_limits<typename Stored<Field>::Type>::max()
                    ? "a positive whole number"
                    : "a whole number from " + std::to_string(w.min) + " to " + std::to_string(w.max);
            return Needs(range + ", not '" + text_ + "'");
        }
        // The range check has to come before this cast: for --seed, 4294967295 is stored and
        // 4294967296 has already been refused, where a cast alone would wrap it to 0.
        options_.*w.field = static_cast<typename Stored<Field>::Type>(v);
        return {};
    }

    std::string operator()(const Row::Choice& c) const {
        const std::vector<std::string_view> choices = Words(c.choices);
        // The whole word must match, case included: "Fill" is refused.
        if (std::find(choices.begin(), choices.end(), text_) != choices.end()) {
            options_.*c.field = text_;
            return {};
        }
        std::string list;
        for (std::size_t i = 0; i < choices.size(); ++i) {
            // The last choice is joined with "or", the others with commas: "fill, nofill, slow or
            // flaky".
            if (i > 0) list += i + 1 == choices.size() ? " or " : ", ";
            list += choices[i];
        }
        return Needs(list + ", not '" + text_ + "'");
    }

    std::string operator()(const Row::Text& t) const {
        if (text_.empty()) return Needs("a value");
        options_.*t.field = text_;
        return {};
    }

    std::string operator()(const Row::Day& d) const {
        // Read once, so the default, the comparison and the error message agree even if midnight
        // UTC passes meanwhile.
        const DailyDate today = DailyDate::Today();
        if (text_.empty()) {
            options_.*d.field = today;
            return {};
        }
        const std::optional<DailyDate> day = DailyDate::Parse(text_);
        if (!day) return Needs("a date YYYY-MM-DD, not '" + text_ + "'");
        if (*day > today)
            return "option " + std::string(row_.name) + ": " + text_ + " is in the future (today is " +
                   today.ToString() + " UTC)";
        options_.*d.field = day;
        return {};
    }

    std::string operator()(const Row::Path& p) const {
        if (text_.empty()) return Needs(row_.valueName == "DIR" ? "a directory" : "a file");
        options_.*p.field = text_;
        return {};
    }

private:
    std::string Needs(const std::string& what) const {
        return "option " + std::string(row_.name) + " needs " + what;
    }

    const Row& row_;
    const std::string& text_;
    Options& options_;
};

// Matches whole names only, with no abbreviations. The alias is compared only when the row has
// one; otherwise an empty argument would match the first row without an alias. The pointer leads
// into the static table and stays valid.
const Row* Find(std::string_view word) {
    for (const Row& row : Rows)
        if (word == row.name || (!row.alias.empty() && word == row.alias)) return &row;
    return nullptr;
}

}  // namespace

std::span<const OptionRow> OptionRows() {
    return Rows;
}

std::string Usage() {
    std::string text = "usage: tall-order [options]\n";
    for (const Row& row : Rows) {
        const std::size_t start = text.size();
        text.append("  ").append(row.name);
        if (!row.valueName.empty()) text.append(" ").append(row.valueName);
        // The help texts start in one column, past the longest name and value.
        text.push_back(' ');
        // Pads the entry to 20 characters: "  --seed N " has 11 and gets 9 more spaces. The
        // maximum keeps a longer entry from being cut, and the space added before it still
        // separates that entry from its help.
        text.resize(std::max(text.size(), start + 20), ' ');
        text.append(row.help).append("\n");
    }
    return text;
}

std::vector<Engine::Host::QueryOption> QueryOptions() {
    std::vector<Engine::Host::QueryOption> options;
    for (const Row& row : Rows) {
        Engine::Host::QueryOption o;
        o.name = row.QueryName();
        o.inPage = row.inPage != InPage::No;
        // A `Bare` row takes no value in a page even when it needs one on the command line;
        // --trace is such a row and hands over its `pageValue` instead.
        o.takesValue = row.inPage == InPage::Yes && !std::holds_alternative<Row::Switch>(row.value);
        o.valueOptional = std::holds_alternative<Row::Day>(row.value);
        if (row.inPage == InPage::Bare) o.bareValue = row.pageValue;
        options.push_back(std::move(o));
    }
    return options;
}

// Reads from left to right and stops at the first error. The options read up to then stay in the
// result, so `error` must be checked before they are used. A repeated option overwrites its field:
// "--seed 1 --seed 2" leaves 2.
ParseResult ParseOptions(const std::vector<std::string>& args) {
    ParseResult result;
    Options& o = result.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const Row* row = Find(a);
        if (!row) {
            result.error = "unknown option " + a;
            return result;
        }
        // Stands in for the value of an option given without one. It is a named object because the
        // reader keeps a reference to its text.
        static const std::string none;
        // A day may be left out: the next word is its value only when it is not another option.
        const bool optional = std::holds_alternative<Row::Day>(row->value);
        // In "--daily --mute" the day is left out and --mute is read as the next option. Options
        // whose value is required take the next word whatever it looks like, so "--games -1"
        // reaches the number reader and fails on its range.
        const bool valued = !std::holds_alternative<Row::Switch>(row->value) &&
                            !(optional && (i + 1 >= args.size() || args[i + 1].starts_with("-")));
        if (valued && !optional && i + 1 >= args.size()) {
            result.error = "option " + a + " needs a value";
            return result;
        }
        // Taking the value advances `i` past it, so the loop goes on with the next option name.
        result.error = std::visit(ValueReader(*row, valued ? args[++i] : none, o), row->value);
        if (!result.error.empty()) return result;
    }
    if (!o.taps.empty()) {
        // The parser reports through `result.error`, which is still empty here because the loop
        // returns on any error.
        o.tapTicks = ReplayCode::ParseTaps(o.taps, result.error);
        if (!result.error.empty()) return result;
    }
    // These checks wait until all words are read, so the order of the options does not matter.
    // Only the first conflict found is reported.
    const bool scripted = !o.replay.empty() || !o.taps.empty();
    // Seed, games and daily are optionals, tested for presence and not for value: "--seed 0"
    // conflicts with a replay too.
    if (!o.replay.empty() && (!o.taps.empty() || o.seed || o.games || o.daily)) {
        result.error =
            "option --replay plays its own game; it cannot be combined with --taps, --seed, --games or "
            "--daily";
    } else if (scripted && o.autoplay) {
        result.error =
            "options --replay and --taps play the taps they are given; they cannot be combined with "
            "--autoplay";
    } else if (o.daily && o.seed) {
        result.error = "options --daily and --seed cannot be combined: the day chooses the seed";
    } else if (!o.screenshot.empty() && !o.frames) {
        // Tested before the headless conflict, so --screenshot with --headless and no --frames
        // gets this message first.
        result.error = "option --screenshot needs --frames N to say which frame";
    } else if (!o.screenshot.empty() && o.headless) {
        result.error = "option --screenshot draws a window; it cannot be combined with --headless";
    }
    return result;
}
