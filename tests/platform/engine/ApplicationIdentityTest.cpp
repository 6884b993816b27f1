// The engine names nothing after a game: what the game calls itself reaches the preference folder, the
// error line and the version, and a program that names nothing gets neutral defaults.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/host/Host.h"
#include "tests/support/HeadlessEngine.h"

namespace {

using Engine::Application;

/// Points XDG_DATA_HOME at a fresh folder while it lives.
class DataHome {
public:
    DataHome() {
        if (const char* old = std::getenv("XDG_DATA_HOME")) old_ = old;
        setenv("XDG_DATA_HOME", dir_.Path().c_str(), 1);
    }
    ~DataHome() {
        if (old_)
            setenv("XDG_DATA_HOME", old_->c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
    }
    const std::filesystem::path& Path() const { return dir_.Path(); }

private:
    TestSupport::TempDirectory dir_;
    std::optional<std::string> old_;
};

std::filesystem::path DefaultDataDirectory() {
    Engine::Runtime runtime(Engine::RuntimeSettings{}, std::make_unique<Engine::HeadlessBackend>());
    return runtime.Settings().dataDirectory;
}

std::string ErrorLine(const std::string& message) {
    testing::internal::CaptureStderr();
    Engine::Host::ReportError(message);
    return testing::internal::GetCapturedStderr();
}

TEST(ApplicationIdentityTest, AProgramThatNamesNothingIsNamedAfterItsExecutable) {
    DataHome home;
    EXPECT_EQ(Application::Name(), "test_platform_engine");
    EXPECT_EQ(Application::DisplayName(), "test_platform_engine");
    EXPECT_EQ(Application::Version(), "0.0.0");
    EXPECT_EQ(DefaultDataDirectory(), home.Path() / "test_platform_engine");
    EXPECT_EQ(ErrorLine("no such option"), "test_platform_engine: no such option\n");
    // Information lines are for developers, who ask for them.
    EXPECT_EQ(Engine::Log::ConsoleLevel(), Engine::LogLevel::Warning);
}

TEST(ApplicationIdentityTest, TheGamesNameReachesTheDataFolderAndTheErrorLine) {
    DataHome home;
    Application::SetIdentity({"hop", "Hop!", "2.1.0"});
    EXPECT_EQ(Application::Name(), "hop");
    EXPECT_EQ(Application::DisplayName(), "Hop!");
    EXPECT_EQ(Application::Version(), "2.1.0");
    EXPECT_EQ(DefaultDataDirectory(), home.Path() / "hop");
    EXPECT_EQ(ErrorLine("cannot start"), "hop: cannot start\n");

    // Fields left empty take their defaults again.
    Application::SetIdentity({"hop", "", ""});
    EXPECT_EQ(Application::DisplayName(), "hop");
    EXPECT_EQ(Application::Version(), "0.0.0");
}

TEST(ApplicationIdentityTest, ANameThatIsNotOnePathComponentIsRefused) {
    Application::SetIdentity({"hop", "Hop!", "1.0"});
    for (const std::string& name : {std::string("a/b"), std::string("/hop"), std::string(".."),
                                    std::string("."), std::string("a\0b", 3)}) {
        EXPECT_THROW(Application::SetIdentity({name, "", ""}), std::invalid_argument) << name;
        EXPECT_EQ(Application::Name(), "hop") << name;
    }
}

}  // namespace
