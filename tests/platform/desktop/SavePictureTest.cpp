// Where a saved picture goes on the desktop: the XDG pictures directory, else ~/Pictures, else the
// folder the program names; a second picture of the same name beside the first, not over it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/host/Host.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/ScopedEnvironment.h"

namespace {

namespace fs = std::filesystem;

struct Desktop {
    TestSupport::TempDirectory dir;
    TestSupport::ScopedEnvironment env;
    fs::path home = dir.Path() / "home";
    fs::path fallback = dir.Path() / "data";

    Desktop() {
        fs::create_directories(home / ".config");
        fs::create_directories(fallback);
        env.Set("HOME", home.string());
        env.Unset("XDG_CONFIG_HOME");
    }
    /// A freshly written picture file.
    fs::path Drawn(const std::string& content = "png") const {
        const fs::path file = fallback / "card.png.part";
        std::ofstream(file) << content;
        return file;
    }
    void UserDirs(const std::string& line) const {
        std::ofstream(home / ".config" / "user-dirs.dirs") << line << "\n";
    }
};

std::string Read(const fs::path& file) {
    std::ifstream in(file);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

}  // namespace

TEST(SavePictureTest, GoesToTheXdgPicturesDirectory) {
    Desktop d;
    fs::create_directories(d.home / "Bilder");
    fs::create_directories(d.home / "Pictures");
    d.UserDirs("XDG_PICTURES_DIR=\"$HOME/Bilder\"");
    const fs::path drawn = d.Drawn("first");
    EXPECT_EQ(Engine::Host::SavePicture(drawn, "tall-order-2027-01-05.png", d.fallback),
              (d.home / "Bilder" / "tall-order-2027-01-05.png").string());
    EXPECT_FALSE(fs::exists(drawn));
    EXPECT_EQ(Read(d.home / "Bilder" / "tall-order-2027-01-05.png"), "first");
    // The same day's second picture keeps the first.
    EXPECT_EQ(Engine::Host::SavePicture(d.Drawn("second"), "tall-order-2027-01-05.png", d.fallback),
              (d.home / "Bilder" / "tall-order-2027-01-05-2.png").string());
    EXPECT_EQ(Read(d.home / "Bilder" / "tall-order-2027-01-05.png"), "first");
}

TEST(SavePictureTest, FallsBackToPicturesThenToTheGivenFolder) {
    const struct {
        const char* userDirs;  // empty: no file
        bool picturesFolder;
        const char* expected;  // under the home folder, or "data" for the fallback
    } cases[] = {
        {"", true, "home/Pictures"},
        {"XDG_PICTURES_DIR=\"$HOME/Missing\"", true, "home/Pictures"},  // named but not there
        {"XDG_PICTURES_DIR=\"relative/pics\"", true, "home/Pictures"},  // not an absolute folder
        {"", false, "data"},
    };
    for (const auto& c : cases) {
        Desktop d;
        if (*c.userDirs) d.UserDirs(c.userDirs);
        if (c.picturesFolder) fs::create_directories(d.home / "Pictures");
        EXPECT_EQ(Engine::Host::SavePicture(d.Drawn(), "p.png", d.fallback),
                  (d.dir.Path() / c.expected / "p.png").string())
            << c.userDirs;
    }
}
