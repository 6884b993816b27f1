// Where the game lines cannot go (a reader that went away, a full disk, no standard output at all) the
// run stops with one message, saves, and says so in its status; a size limit on files does not kill it.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "tests/support/HeadlessEngine.h"
#include "tests/support/Shell.h"

namespace {

std::string Slurp(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

int Lines(const std::string& text, const std::string& fragment) {
    int n = 0;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) n += l.find(fragment) != std::string::npos;
    return n;
}

struct ScriptRun {
    int status = -1;  // the game's own exit status, written by the shell
    std::string out;  // what reached the reader
    std::string err;
};

// Runs `sh -c script`, where the script runs the game as "$GAME" and writes its status to "$STATUS";
// standard error goes to "$ERR". The timeout only keeps a hang from stalling the suite.
ScriptRun RunScript(const TestSupport::TempDirectory& dir, const std::string& script) {
    const auto status = dir.Path() / "status";
    const auto err = dir.Path() / "err.txt";
    const std::string command = "cd '" + dir.Path().string() + "' && GAME='" + TALL_ORDER_EXECUTABLE +
                                "' STATUS='" + status.string() + "' ERR='" + err.string() +
                                "' timeout 60 sh -c '" + script + "'";
    ScriptRun run;
    TestSupport::Shell(command, &run.out);
    const std::string code = Slurp(status);
    if (!code.empty()) run.status = std::stoi(code);
    run.err = Slurp(err);
    return run;
}

int StoredBest(const std::filesystem::path& dataDir) {
    std::ifstream in(dataDir / "prefs.json");
    if (!in) return -1;
    return nlohmann::json::parse(in)["values"]["HighScoreSaveDataKey"]["int"].get<int>();
}

}  // namespace

TEST(OutputFaultsEndToEndTest, AReaderThatGoesAwayStopsTheRunWithOneMessageAndTheFinalSave) {
    TestSupport::TempDirectory dir;
    // head takes the first line and leaves: the next game line finds the pipe closed.
    const ScriptRun run =
        RunScript(dir,
                  "{ \"$GAME\" --headless --autoplay --games 1000 --seed 3 --data-dir d 2>\"$ERR\"; "
                  "echo $? >\"$STATUS\"; } | head -1");
    EXPECT_EQ(run.status, 1) << run.err;  // not 141: no death by SIGPIPE
    EXPECT_EQ(Lines(run.out, "game 1 "), 1) << run.out;
    EXPECT_EQ(Lines(run.err, "standard output"), 1) << run.err;
    // The best of the games played, the unprinted ones included, is on disk: never below the first's.
    int score = 0, best = 0;
    ASSERT_EQ(std::sscanf(run.out.c_str(), "game 1 score %d best %d", &score, &best), 2) << run.out;
    EXPECT_GE(StoredBest(dir.Path() / "d"), best);
}

TEST(OutputFaultsEndToEndTest, LinesThatCannotBeWrittenFailTheRun) {
    struct Case {
        const char* name;
        const char* redirect;
    };
    for (const Case& c : {Case{"a full disk", ">/dev/full"}, Case{"no standard output", ">&-"}}) {
        TestSupport::TempDirectory dir;
        const ScriptRun run = RunScript(dir, std::string("\"$GAME\" --headless --autoplay --games 3 --seed 7 "
                                                         "--data-dir d 2>\"$ERR\" ") +
                                                 c.redirect + "; echo $? >\"$STATUS\"");
        EXPECT_EQ(run.status, 1) << c.name << ": " << run.err;
        EXPECT_EQ(Lines(run.err, "standard output"), 1) << c.name << ": " << run.err;
        // It stopped at the first line it could not write, and saved what that game reached.
        EXPECT_GT(StoredBest(dir.Path() / "d"), 0) << c.name;
    }
}

TEST(OutputFaultsEndToEndTest, ASizeLimitOnFilesDoesNotKillTheFirstMessage) {
    TestSupport::TempDirectory dir;
    // A bad option's message goes to a regular file under a limit of 0 blocks: the write fails, the
    // program does not die of SIGXFSZ (status 153) and ends as a bad option does.
    const ScriptRun run =
        RunScript(dir, "(ulimit -f 0; exec \"$GAME\" --games -1 2>\"$ERR\"); echo $? >\"$STATUS\"");
    EXPECT_EQ(run.status, 2);
}

TEST(OutputFaultsEndToEndTest, ATraceThatCannotBeWrittenSafelyIsRefusedBeforeTheGame) {
    struct Case {
        const char* name;
        const char* setup;  // shell commands run first, in the test's folder
        const char* trace;
        const char* says;
    };
    const std::string best = R"({"values":{"HighScoreSaveDataKey":{"int":55}},"version":1})";
    const Case cases[] = {
        // Opening a FIFO for writing waits for a reader: the game would hang before its first frame.
        {"a FIFO nobody reads", "mkfifo fifo", "fifo", "no program is reading"},
        {"the preference file", "", "d/prefs.json", "preference file"},
        {"the preference file by another name", "ln d/prefs.json other-name", "other-name",
         "preference file"},
        {"a folder", "mkdir folder", "folder", "trace file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::TempDirectory dir;
        std::filesystem::create_directories(dir.Path() / "d");
        std::ofstream(dir.Path() / "d" / "prefs.json") << best;
        const ScriptRun run =
            RunScript(dir, std::string(c.setup) + (*c.setup ? "; " : "") +
                               "\"$GAME\" --headless --autoplay --games 2 --seed 7 --data-dir d "
                               "--trace " +
                               c.trace + " 2>\"$ERR\"; echo $? >\"$STATUS\"");
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_EQ(Lines(run.err, c.says), 1) << run.err;
        EXPECT_EQ(Lines(run.out, "game "), 0) << run.out;
        EXPECT_EQ(Slurp(dir.Path() / "d" / "prefs.json"), best);
    }
    // The preference file a run would make is refused before it exists too.
    TestSupport::TempDirectory dir;
    const ScriptRun fresh = RunScript(dir,
                                      "\"$GAME\" --headless --autoplay --games 1 --seed 7 --data-dir d "
                                      "--trace d/prefs.json 2>\"$ERR\"; echo $? >\"$STATUS\"");
    EXPECT_EQ(fresh.status, 1) << fresh.err;
    EXPECT_EQ(Lines(fresh.err, "preference file"), 1) << fresh.err;
}

TEST(OutputFaultsEndToEndTest, ATraceIntoAPipeThatIsReadIsWritten) {
    TestSupport::TempDirectory dir;
    const ScriptRun run = RunScript(dir,
                                    "mkfifo fifo; cat fifo >read.jsonl & \"$GAME\" --headless --autoplay "
                                    "--games 1 --seed 7 --data-dir d --trace fifo 2>\"$ERR\"; "
                                    "echo $? >\"$STATUS\"; wait");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Lines(Slurp(dir.Path() / "read.jsonl"), "\"event\":\"end\""), 1);
}
