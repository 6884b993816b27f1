// The preference file under hostile conditions: files that cannot be read, things that are not files,
// directories that cannot be written, a file size limit. Play always goes on, nothing is overwritten
// that could not be read, and each fault is told once, truthfully.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/PreferenceFile.h"
#include "tests/support/HeadlessEngine.h"

namespace {

using Engine::LogLevel;
using Engine::PlayerPrefs;
using Engine::PreferenceFile;
using TestSupport::HeadlessEngine;

std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

using TestSupport::EmptyScene;

HeadlessEngine::Options In(const std::filesystem::path& dir) {
    return HeadlessEngine::Options::WithDataDirectory(dir);
}

const std::string SoundFile = R"({"version":1,"values":{"HighScoreSaveDataKey":{"int":30}}})";

// Only a missing file is "no file yet". One that exists but cannot be read must not be replaced by the
// first save of a game that started from 0.
TEST(PreferenceFileFaultsTest, AFileThatCannotBeReadIsNeverOverwritten) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
        bool needsPermissions;
    };
    const Case cases[] = {
        {"no read permission",
         [](const std::filesystem::path& f) {
             std::ofstream(f) << SoundFile;
             std::filesystem::permissions(f, std::filesystem::perms::none);
         },
         true},
        {"a link to itself",
         [](const std::filesystem::path& f) { std::filesystem::create_symlink(f.filename(), f); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsPermissions && ::geteuid() == 0) continue;  // permissions do not bind root
        TestSupport::TempDirectory dir;
        const auto file = dir.Path() / "prefs.json";
        c.make(file);
        TestSupport::LogCapture log;
        {
            HeadlessEngine engine(EmptyScene(), In(dir.Path()));
            engine.Step(1);
            EXPECT_EQ(log.Count(LogLevel::Warning, "could not be read"), 1);
            EXPECT_EQ(log.Count(LogLevel::Warning, "not overwritten"), 1);
            EXPECT_EQ(PlayerPrefs::GetInt("HighScoreSaveDataKey"), 0);
            PlayerPrefs::SetInt("HighScoreSaveDataKey", 3);
            PlayerPrefs::Save();
            engine.StepSeconds(5.0f);
            EXPECT_EQ(PlayerPrefs::GetInt("HighScoreSaveDataKey"), 3);  // play goes on from memory
            engine.Runtime().Quit();
        }
        if (std::filesystem::is_symlink(file)) {
            EXPECT_EQ(std::filesystem::read_symlink(file), "prefs.json");
        } else {
            std::filesystem::permissions(file, std::filesystem::perms::owner_read);
            EXPECT_EQ(ReadFile(file), SoundFile);
        }
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
    }
}

// A FIFO would block the read, an endless device would fill memory, a huge file would take seconds:
// each is damaged, set aside, and play starts from defaults at once.
TEST(PreferenceFileFaultsTest, WhatIsNotASmallRegularFileIsDamaged) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
        const char* reason;
    };
    const Case cases[] = {
        {"FIFO", [](const std::filesystem::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); },
         "not a regular file"},
        {"endless device",
         [](const std::filesystem::path& f) { std::filesystem::create_symlink("/dev/zero", f); },
         "not a regular file"},
        {"oversized",
         [](const std::filesystem::path& f) {
             // Sound JSON, only too large.
             std::ofstream(f) << SoundFile << std::string(PreferenceFile::MaximumSize, ' ');
         },
         "larger than 1 MB"},
        {"directory", [](const std::filesystem::path& f) { std::filesystem::create_directory(f); },
         "not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::TempDirectory dir;
        const auto file = dir.Path() / "prefs.json";
        c.make(file);
        TestSupport::LogCapture log;
        PreferenceFile prefs(file);
        prefs.Load();
        EXPECT_EQ(log.Count(LogLevel::Warning, c.reason), 1);
        EXPECT_EQ(log.Count(LogLevel::Warning, "kept aside as prefs.json.damaged-1"), 1);
        EXPECT_EQ(prefs.Find("HighScoreSaveDataKey"), nullptr);
        EXPECT_TRUE(
            std::filesystem::exists(std::filesystem::symlink_status(dir.Path() / "prefs.json.damaged-1")));
        prefs.Set("HighScoreSaveDataKey", 4);
        ASSERT_TRUE(prefs.Write());
        EXPECT_EQ(nlohmann::json::parse(ReadFile(file))["values"]["HighScoreSaveDataKey"]["int"], 4);
    }
}

// When the damaged file cannot be renamed, the log says so, and the file stays as it was.
TEST(PreferenceFileFaultsTest, ADamagedFileThatCannotBeMovedIsLeftAndNotOverwritten) {
    TestSupport::TempDirectory dir;
    // The aside name would be longer than a file name may be.
    const auto file = dir.Path() / (std::string(248, 'p') + ".json");
    std::ofstream(file) << "{broken";
    TestSupport::LogCapture log;
    PreferenceFile prefs(file);
    prefs.Load();
    EXPECT_EQ(log.Count(LogLevel::Warning, "could not be kept aside"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "kept aside as"), 0);
    prefs.Set("HighScoreSaveDataKey", 4);
    EXPECT_FALSE(prefs.Write());
    EXPECT_EQ(ReadFile(file), "{broken");
}

// A data directory that cannot be made: one error naming the path and the reason, however often the
// engine retries; the values in memory stay usable.
TEST(PreferenceFileFaultsTest, AnUnwritableDirectoryIsReportedOnceAndPlayGoesOn) {
    TestSupport::TempDirectory scratch;
    const auto fileInTheWay = scratch.Path() / "data";
    std::ofstream(fileInTheWay) << "not a directory";
    for (const std::filesystem::path& dataDir : {fileInTheWay, std::filesystem::path("/proc/nope")}) {
        SCOPED_TRACE(dataDir.string());
        TestSupport::LogCapture log;
        {
            HeadlessEngine engine(EmptyScene(), In(dataDir));
            engine.Step(1);
            PlayerPrefs::SetInt("HighScoreSaveDataKey", 8);
            PlayerPrefs::Save();
            engine.StepSeconds(10.0f);
            PlayerPrefs::SetInt("HighScoreSaveDataKey", 9);
            PlayerPrefs::Save();
            EXPECT_EQ(PlayerPrefs::GetInt("HighScoreSaveDataKey"), 9);
            if (dataDir == fileInTheWay) {
                // The retries go on quietly, and the first that can write does.
                EXPECT_EQ(ReadFile(fileInTheWay), "not a directory");
                std::filesystem::remove(fileInTheWay);
                engine.StepSeconds(5.0f);
                EXPECT_EQ(nlohmann::json::parse(
                              ReadFile(fileInTheWay / "prefs.json"))["values"]["HighScoreSaveDataKey"]["int"],
                          9);
            }
            engine.Runtime().Quit();
        }
        ASSERT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_EQ(log.Count(LogLevel::Error, (dataDir / "prefs.json").string()), 1);
        EXPECT_EQ(log.Count(LogLevel::Error, "directory could not be made: "), 1);
    }
}

// A data folder that cannot even be looked at (a loop of links, a name longer than the system allows, a
// parent folder closed to this user) used to end the process at start-up: now play goes on without
// saving, after one warning naming the file. Each case runs in a child, so that an abort fails only it.
TEST(PreferenceFileFaultsTest, ADataFolderThatCannotBeCheckedMeansPlayWithoutSavingAndOneWarning) {
    struct Case {
        const char* name;
        std::function<std::filesystem::path(const std::filesystem::path&)> make;  // gives the data folder
        bool asOtherUser;
    };
    const Case cases[] = {
        {"a loop of links",
         [](const std::filesystem::path& scratch) {
             std::filesystem::create_symlink("b", scratch / "a");
             std::filesystem::create_symlink("a", scratch / "b");
             return scratch / "a" / "data";
         },
         false},
        {"a name too long",
         [](const std::filesystem::path& scratch) { return scratch / std::string(300, 'x'); }, false},
        {"a closed parent",
         [](const std::filesystem::path& scratch) {
             std::filesystem::create_directories(scratch / "closed" / "data");
             std::filesystem::permissions(scratch / "closed", std::filesystem::perms::owner_all);
             return scratch / "closed" / "data";
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::TempDirectory scratch;
        std::filesystem::permissions(scratch.Path(), std::filesystem::perms::all);
        const std::filesystem::path dataDir = c.make(scratch.Path());
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int code = 0;
            try {
                // Permissions do not bind root: then the child becomes nobody instead.
                if (c.asOtherUser && ::geteuid() == 0) {
                    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(10);
                } else if (c.asOtherUser) {
                    std::filesystem::permissions(dataDir.parent_path(), std::filesystem::perms::none);
                }
                TestSupport::LogCapture log;
                {
                    HeadlessEngine engine(EmptyScene(), In(dataDir));
                    engine.Step(1);
                    PlayerPrefs::SetInt("HighScoreSaveDataKey", 8);
                    PlayerPrefs::Save();
                    engine.StepSeconds(5.0f);
                    if (PlayerPrefs::GetInt("HighScoreSaveDataKey") != 8) code = 11;
                    engine.Runtime().Quit();
                }
                if (log.Count(LogLevel::Warning) != 1) code = 12;
                if (log.Count(LogLevel::Warning, (dataDir / "prefs.json").string()) != 1) code = 13;
                if (log.Count(LogLevel::Error) != 0) code = 14;
            } catch (...) {
                code = 15;
            }
            ::_exit(code);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        std::error_code ignored;
        std::filesystem::permissions(scratch.Path() / "closed", std::filesystem::perms::owner_all, ignored);
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 0)
            << "11: the value was lost, 12-14: not one warning naming it, 15: an exception";
    }
}

// Past the file size limit a write must fail like any other (it used to end the process by SIGXFSZ),
// leaving the old file and no temporary behind.
TEST(PreferenceFileFaultsTest, AFileSizeLimitFailsTheWriteWithoutKillingTheProcess) {
    TestSupport::TempDirectory dir;
    const auto file = dir.Path() / "prefs.json";
    std::ofstream(file) << SoundFile;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 0;
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(10);
        TestSupport::LogCapture log;
        PreferenceFile prefs(file);
        prefs.Load();
        prefs.Set("HighScoreSaveDataKey", 31);
        if (prefs.Write()) ::_exit(11);
        if (log.Count(LogLevel::Error, "File too large") != 1) ::_exit(12);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadFile(file), SoundFile);
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

}  // namespace
