// The game installed under a prefix of its own runs from there: it finds its resources beside its
// installed executable, not in the build, and the desktop's files are in place.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/support/HeadlessEngine.h"
#include "tests/support/Shell.h"

namespace {

// Appended rather than added: GCC 12 takes `"'" + string` for an overlapping copy (-Wrestrict).
std::string Quote(const std::filesystem::path& p) {
    return std::string("'").append(p.string()).append("'");
}

using TestSupport::Shell;

/// Width and height from a PNG's header; 0 x 0 when it is not one.
std::pair<int, int> PngSize(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    if (!in || header[1] != 'P' || header[2] != 'N' || header[3] != 'G') return {0, 0};
    const auto be = [&](int at) {
        return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3];
    };
    return {be(16), be(20)};
}

TEST(InstallTest, TheInstalledGameRunsFromItsPrefix) {
    TestSupport::TempDirectory dir;
    const auto prefix = dir.Path() / "prefix";
    std::string log;
    ASSERT_EQ(Shell(Quote(TALL_ORDER_CMAKE) + " --install " + Quote(TALL_ORDER_BUILD_DIR) + " --prefix " +
                        Quote(prefix) + " 2>&1",
                    &log),
              0)
        << log;

    const auto share = prefix / "share";
    EXPECT_TRUE(std::filesystem::is_regular_file(share / "tall-order/Keld/AdvertSettings.json"));
    EXPECT_TRUE(std::filesystem::is_regular_file(share / "applications/tall-order.desktop"));
    EXPECT_TRUE(std::filesystem::is_regular_file(share / "icons/hicolor/scalable/apps/tall-order.svg"));
    for (const int size : {64, 128, 256}) {
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        EXPECT_EQ(PngSize(share / "icons/hicolor" / folder / "apps/tall-order.png"),
                  std::make_pair(size, size))
            << folder;
    }
    const auto metainfo = share / "metainfo/org.tallorder.TallOrder.metainfo.xml";
    ASSERT_TRUE(std::filesystem::is_regular_file(metainfo));
    if (Shell("command -v appstreamcli >/dev/null") == 0) {
        std::string report;
        EXPECT_EQ(Shell("appstreamcli validate --no-net " + Quote(metainfo) + " 2>&1", &report), 0) << report;
    }

    // Run from elsewhere, so nothing is found relative to the working directory either.
    std::string out;
    const int code = Shell("cd / && " + Quote(prefix / "bin/tall-order") +
                               " --headless --autoplay --games 1 --seed 2 --verbose" + " --data-dir " +
                               Quote(dir.Path() / "data") + " 2>&1",
                           &out);
    ASSERT_EQ(code, 0) << out;
    EXPECT_NE(out.find("resources from " + (share / "tall-order").string() + "\n"), std::string::npos) << out;
    EXPECT_NE(out.find("game 1 score "), std::string::npos) << out;
    EXPECT_EQ(out.find("[error]"), std::string::npos) << out;
}

}  // namespace
