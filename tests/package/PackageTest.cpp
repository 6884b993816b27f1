// Keld installed as a package serves a program that knows nothing of its build: find_package(Keld) and
// one ordinary target_link_libraries, from an empty folder. Built with this build's compiler and flags
// (a sanitizer build's archives need the sanitizer in the program too).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/HeadlessEngine.h"
#include "tests/support/Shell.h"

namespace {

using TestSupport::Shell;

// Single quotes hand the path to the shell unchanged, spaces and `$` included. The path itself
// must hold no single quote, since that would end the quoting.
std::string Quote(const std::filesystem::path& p) {
    return std::string("'").append(p.string()).append("'");
}

// An absent or unreadable file gives an empty string and no error, so a caller that cares must
// notice the difference itself.
std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The install is done once and shared, so the tests below only read the prefix; the one that
// builds something does so in a folder beside it.
class PackageTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new TestSupport::TempDirectory();
        std::string log;
        // `--prefix` replaces the prefix the build was configured with, so nothing is written
        // outside the temporary folder. A failure is only recorded here: each test asserts
        // `installed_` first and prints the log.
        installed_ = Shell(Quote(TALL_ORDER_CMAKE) + " --install " + Quote(TALL_ORDER_BUILD_DIR) +
                               " --component Development --prefix " + Quote(Prefix()) + " 2>&1",
                           &log) == 0;
        installLog_ = log;
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    // Dereferences `dir_`, so it may be called only between the suite's set-up and its tear-down.
    static std::filesystem::path Prefix() { return dir_->Path() / "prefix"; }

    // These are static because GoogleTest makes a new fixture object for each test, and ordinary
    // members would not carry the install from one test to the next.
    static inline TestSupport::TempDirectory* dir_ = nullptr;
    static inline bool installed_ = false;
    static inline std::string installLog_;
};

TEST_F(PackageTest, AProgramLinkedTheOrdinaryWayGetsTheFrameworksStartUpWork) {
    ASSERT_TRUE(installed_) << installLog_;
    const auto build = dir_->Path() / "consumer";
    std::string log;
    // The flag macros must be string literals, as they are joined to their neighbours by the
    // preprocessor's side-by-side rule. The single quotes around each whole `-D` argument keep a
    // list of several flags together as one argument. CMAKE_PREFIX_PATH is what leads find_package
    // to the fresh install.
    const std::string configure = Quote(TALL_ORDER_CMAKE) + " -S " + Quote(TALL_ORDER_CONSUMER_SOURCE) +
                                  " -B " + Quote(build) + " -G Ninja -DCMAKE_PREFIX_PATH=" + Quote(Prefix()) +
                                  " -DCMAKE_CXX_COMPILER=" + Quote(TALL_ORDER_CXX_COMPILER) +
                                  " '-DCMAKE_CXX_FLAGS=" TALL_ORDER_CXX_FLAGS "'" +
                                  " '-DCMAKE_EXE_LINKER_FLAGS=" TALL_ORDER_EXE_LINKER_FLAGS "' 2>&1";
    ASSERT_EQ(Shell(configure, &log), 0) << log;
    ASSERT_EQ(Shell(Quote(TALL_ORDER_CMAKE) + " --build " + Quote(build) + " 2>&1", &log), 0) << log;

    std::string out;
    // From elsewhere, so the resources are found beside the program and not in the working folder.
    const int code = Shell(
        "cd / && " + Quote(build / "keld-consumer") + " " + Quote(dir_->Path() / "data") + " 2>&1", &out);
    EXPECT_EQ(code, 0) << out;
    // Five frames of a named scene: the broadcaster exists from the first and raises in each.
    EXPECT_NE(out.find("updates 5 loading-screen 1 scene-loader 1\n"), std::string::npos) << out;
    // The exit code does not depend on what was logged, so errors and warnings are looked for in
    // the output; `2>&1` above brings in those written to stderr.
    EXPECT_EQ(out.find("[error]"), std::string::npos) << out;
    EXPECT_EQ(out.find("[warning]"), std::string::npos) << out;
}

TEST_F(PackageTest, TheInstalledHeadersNameNoGame) {
    ASSERT_TRUE(installed_) << installLog_;
    std::string found;
    // grep returns 0 when it finds a match, so any other status passes. The dot stands for any one
    // character and `-i` ignores case: tall-order, tall_order and TallXOrder would all be found,
    // and `-l` puts the names of the offending files in the message.
    EXPECT_NE(Shell("grep -rilE 'tall.order|burger' " + Quote(Prefix() / "include") + " 2>&1", &found), 0)
        << found;
    // grep also returns non-zero for a folder that does not exist, so this check is what shows
    // that the headers were there to be searched.
    EXPECT_TRUE(std::filesystem::is_regular_file(Prefix() / "include/keld/platform/engine/GameObject.h"));
    EXPECT_FALSE(std::filesystem::exists(Prefix() / "include/keld/platform/engine/physics/BulletWorld.h"));
}

TEST_F(PackageTest, TheInstalledHeadersAreThePublicApiWithTheEnginesOwnPartsApart) {
    ASSERT_TRUE(installed_) << installLog_;
    const auto engine = Prefix() / "include/keld/platform/engine";
    std::string marked;
    // As above, success means that grep found nothing; the files it does find are listed in the
    // failure message.
    EXPECT_NE(Shell("grep -rlE 'Engine use|Test-only' " + Quote(Prefix() / "include") + " 2>&1", &marked), 0)
        << "members for the engine or for tests are marked so in public headers:\n"
        << marked;
    // The engine's inside stays out; what installed headers need of detail/ says it is no API.
    for (const char* inside : {"Lifecycle.h", "RuntimeState.h", "SceneData.h"})
        EXPECT_FALSE(std::filesystem::exists(engine / "detail" / inside)) << inside;
    std::string unmarked;
    // `-L` lists the files that lack the phrase, so the list is the verdict and the exit status is
    // left alone. If the folder were missing, grep's complaint would land in the same string
    // through `2>&1` and fail the check too.
    Shell("grep -rL 'Not part of the API' " + Quote(engine / "detail") + " 2>&1", &unmarked);
    EXPECT_EQ(unmarked, "") << "these say nothing of being no API";
    EXPECT_TRUE(std::filesystem::is_regular_file(engine / "detail/ComponentFields.h"));
}

TEST_F(PackageTest, EveryInstalledHeaderCompilesOnItsOwn) {
    ASSERT_TRUE(installed_) << installLog_;
    // Each header alone, with nothing but the package's include folder: none may need a header that
    // is not installed (the physics module's Bullet headers) or one its user must include first.
    const auto include = Prefix() / "include/keld";
    std::string failed;
    // find prints `./a/b.h`, sed cuts it to `a/b.h`, and xargs starts one shell for each header,
    // four at a time. That shell pipes the single line `#include "a/b.h"` into the compiler, which
    // only checks it, and echoes the header's name if that fails. The quotes added by Quote()
    // close and reopen those of the script, so the inner shell reads the compiler's path bare.
    const int code = Shell("cd " + Quote(include) +
                               " && find . -name '*.h' | sed 's|^./||' | xargs -P4 -I{} sh -c "
                               "'echo \"#include \\\"{}\\\"\" | " +
                               Quote(TALL_ORDER_CXX_COMPILER) +
                               " -std=c++20 -fsyntax-only -I. -x c++ - >/dev/null 2>&1 || echo {}'",
                           &failed);
    // A header that fails ends in a successful echo, so this status speaks only for the pipeline
    // itself; the broken headers show in `failed`.
    EXPECT_EQ(code, 0);
    EXPECT_EQ(failed, "") << "these headers do not compile on their own";
}

TEST_F(PackageTest, PkgConfigGivesTheSameLibrariesWhole) {
    ASSERT_TRUE(installed_) << installLog_;
    std::string libs;
    ASSERT_EQ(
        Shell("PKG_CONFIG_PATH=" + Quote(Prefix() / "lib/pkgconfig") + " pkg-config --libs keld-sdl 2>&1",
              &libs),
        0)
        << libs;
    // From a static archive the linker normally takes only the members that something refers to.
    // Without this flag the static initialisers that register themselves would be left out of the
    // program without any error.
    EXPECT_NE(libs.find("-Wl,--whole-archive"), std::string::npos) << libs;
    EXPECT_NE(libs.find("-lkeld_framework_core"), std::string::npos) << libs;
    EXPECT_NE(libs.find("-lkeld_engine_sdl"), std::string::npos) << libs;
    EXPECT_NE(libs.find("-lSDL2"), std::string::npos) << libs;
    const std::string pc = Read(Prefix() / "lib/pkgconfig/keld.pc");
    // The temporary prefix must not appear in the text, or the file would be right for this one
    // folder only.
    EXPECT_EQ(pc.find(Prefix().string()), std::string::npos) << "the file serves any prefix:\n" << pc;
}

// Uses its own folder and install instead of the fixture's, because it installs the other
// component and checks that no headers come with it.
TEST(GamePackageTest, TheGameInstallsWithAManualPageOfEveryOptionAndItsCopyright) {
    TestSupport::TempDirectory dir;
    const auto prefix = dir.Path() / "prefix";
    std::string log;
    ASSERT_EQ(Shell(Quote(TALL_ORDER_CMAKE) + " --install " + Quote(TALL_ORDER_BUILD_DIR) +
                        " --component Game --prefix " + Quote(prefix) + " 2>&1",
                    &log),
              0)
        << log;
    EXPECT_TRUE(std::filesystem::is_regular_file(prefix / "share/doc/tall-order/copyright"));
    EXPECT_TRUE(std::filesystem::is_regular_file(prefix / "share/doc/tall-order/changelog.gz"));
    // The game's files only: Keld's development files are the other component.
    EXPECT_FALSE(std::filesystem::exists(prefix / "include"));

    std::string page, help;
    ASSERT_EQ(Shell("gzip -dc " + Quote(prefix / "share/man/man6/tall-order.6.gz"), &page), 0);
    ASSERT_EQ(Shell(Quote(prefix / "bin/tall-order") + " --help", &help), 0);
    std::istringstream lines(help);
    int options = 0;
    for (std::string line; std::getline(lines, line);) {
        // `rfind` with position 0 tests only the start of the line, so wrapped descriptions and
        // headings are passed over.
        if (line.rfind("  --", 0) != 0) continue;
        // The name runs from index 2 to the next space: in `  --size N` that space is at 8, giving
        // 6 characters, `--size`. With no space after the name the length becomes huge and
        // `substr` stops at the end of the line.
        std::string name = line.substr(2, line.find(' ', 2) - 2), escaped;
        // Manual page source writes a literal hyphen as `\-`, so `--size` is searched for as
        // `\-\-size`.
        for (char c : name) escaped += c == '-' ? std::string("\\-") : std::string(1, c);
        EXPECT_NE(page.find(escaped), std::string::npos) << name << " is not in the page:\n" << page;
        ++options;
    }
    // If the layout of the help text changed, the loop might match no line and check nothing; this
    // bound makes that fail.
    EXPECT_GT(options, 10) << help;
}

}  // namespace
