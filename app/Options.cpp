/*
 * Turns the command line into an Options value in one pass from left to right, with Usage as the
 * matching help text. The pass stops at the first bad argument and returns with `error` filled in,
 * while options read before it stay set, so a caller has to look at `error` before using them.
 * Rules that involve two options are checked after the pass.
 */
#include "app/Options.h"

#include <charconv>
#include <limits>

namespace {

// Accepts the text only if all of it is one decimal whole number within `min` and `max`, both
// included; "", "12x", "+5" and " 5" are refused. `out` is left untouched on failure.
template <class T>
bool ParseNumber(const std::string& text, T& out, T min, T max) {
    // Read as a wide signed number first, so that "-1" for a seed fails the range test instead of
    // wrapping round to 4294967295. This needs a T whose limits fit in long long: the maximum of
    // an unsigned 64-bit type would turn negative in the comparison.
    long long v = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return false;
    if (v < static_cast<long long>(min) || v > static_cast<long long>(max)) return false;
    out = static_cast<T>(v);
    return true;
}

}  // namespace

// Written by hand, apart from the parser: a new option needs a line here and a branch in
// ParseOptions, and the default sizes named here are plain text that doesn't follow a change in
// Options.
std::string Usage() {
    return "usage: tall-order [options]\n"
           "  --headless        run without a window\n"
           "  --frames N        run N frames, then quit as if the window had closed\n"
           "  --seed N          seed the random generator (a headless run is then reproducible)\n"
           "  --data-dir DIR    keep preference storage in DIR\n"
           "  --editor          run as the Linux editor platform\n"
           "  --ads MODE        how the test ad network serves: fill (default), nofill, slow or flaky\n"
           "  --autoplay        let a bot play, game after game\n"
           "  --games N         quit after N finished games\n"
           "  --trace FILE      write every gameplay event to FILE, one JSON object a line\n"
           "  --width N         window width in points (default 540)\n"
           "  --height N        window height in points (default 960)\n"
           "  --fullscreen      start in fullscreen (F11 toggles)\n"
           "  --mute            play without sound\n"
           "  --reduce-motion   no camera shake and no drifting sky colours\n"
           "  --antialias       smooth edges even on a software renderer (much slower there)\n"
           "  --screenshot FILE write frame N (--frames N) as a PNG, then quit; works without a display\n"
           "  --verbose         show information lines on the console, not only warnings and errors\n"
           "  --help            show this text\n"
           "  --version         show the version\n";
}

ParseResult ParseOptions(const std::vector<std::string>& args) {
    ParseResult result;
    Options& o = result.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Fetches the argument after the current one and moves `i` onto it, so the loop's own step
        // then passes over it. With "--frames 5" at positions 0 and 1, `i` becomes 1 here and the
        // loop goes on at 2. The value is taken as it stands, even if it begins with dashes. On
        // false the error is already set, so callers just return.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                result.error = "option " + a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--editor") {
            o.editor = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so a bad argument further along still yields an error.
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--frames") {
            if (!value(v)) return result;
            long n = 0;
            // The minimum of 1 refuses "0" and negative numbers.
            if (!ParseNumber<long>(v, n, 1, std::numeric_limits<long>::max())) {
                result.error = "option --frames needs a positive whole number, not '" + v + "'";
                return result;
            }
            o.frames = n;
        } else if (a == "--seed") {
            if (!value(v)) return result;
            std::uint32_t n = 0;
            if (!ParseNumber<std::uint32_t>(v, n, 0, std::numeric_limits<std::uint32_t>::max())) {
                result.error = "option --seed needs a whole number from 0 to 4294967295, not '" + v + "'";
                return result;
            }
            o.seed = n;
        } else if (a == "--games") {
            if (!value(v)) return result;
            long n = 0;
            if (!ParseNumber<long>(v, n, 1, std::numeric_limits<long>::max())) {
                result.error = "option --games needs a positive whole number, not '" + v + "'";
                return result;
            }
            o.games = n;
        } else if (a == "--ads") {
            if (!value(v)) return result;
            // The match is exact, so "Fill" is refused. A new mode has to be added to this test,
            // to the message and to the usage text.
            if (v != "fill" && v != "nofill" && v != "slow" && v != "flaky") {
                result.error = "option --ads needs fill, nofill, slow or flaky, not '" + v + "'";
                return result;
            }
            o.ads = v;
        } else if (a == "--trace") {
            if (!value(v)) return result;
            // An empty argument still counts as a value for the lambda above, so it has to be
            // refused separately.
            if (v.empty()) {
                result.error = "option --trace needs a file";
                return result;
            }
            o.traceFile = v;
        } else if (a == "--data-dir") {
            if (!value(v)) return result;
            if (v.empty()) {
                result.error = "option --data-dir needs a directory";
                return result;
            }
            o.dataDirectory = v;
        } else if (a == "--width" || a == "--height") {
            if (!value(v)) return result;
            int n = 0;
            // Both sides share this branch and its limits; `a` picks the name in the message and
            // the field that is set.
            if (!ParseNumber<int>(v, n, 64, MaxWindowSide)) {
                result.error = "option " + a + " needs a whole number from 64 to " +
                               std::to_string(MaxWindowSide) + ", not '" + v + "'";
                return result;
            }
            (a == "--width" ? o.width : o.height) = n;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--mute") {
            o.mute = true;
        } else if (a == "--reduce-motion") {
            o.reduceMotion = true;
        } else if (a == "--antialias") {
            o.antialias = true;
        } else if (a == "--screenshot") {
            if (!value(v)) return result;
            // An empty name is also how the checks after the loop recognise that no screenshot was
            // asked for.
            if (v.empty()) {
                result.error = "option --screenshot needs a file";
                return result;
            }
            o.screenshot = v;
        } else {
            result.error = "unknown option " + a;
            return result;
        }
    }
    // Checked only once all arguments are read, so "--screenshot a.png --frames 5" and the reverse
    // order both pass. If the frame is missing and --headless is given as well, only the missing
    // frame is reported.
    if (!o.screenshot.empty() && !o.frames) {
        result.error = "option --screenshot needs --frames N to say which frame";
    } else if (!o.screenshot.empty() && o.headless) {
        result.error = "option --screenshot draws a window; it cannot be combined with --headless";
    }
    return result;
}
