/*
 * Checks the trace file's exact text and how TraceWriter reports a file it cannot open or write.
 * Write buffers its records, so a failure may show only at Flush.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/TraceWriter.h"
#include "tests/support/HeadlessEngine.h"

TEST(TraceWriterTest, OneObjectPerLineWithFrameTimeAndEventFirst) {
    TestSupport::TempDirectory dir;
    const auto file = dir.Path() / "trace.jsonl";
    {
        // The writer lives in an inner block so that its destructor has written out the buffer
        // before the file is read.
        TraceWriter trace(file);
        ASSERT_TRUE(trace.IsOpen());
        trace.Write(3, 0.05f, "prestart", {{"fromRestart", false}});
        trace.Write(40, 1.25f, "spawn",
                    {{"index", std::int64_t{0}}, {"kind", std::string_view("Egg")}, {"speed", 2.5f}});
        // A float is written with the fewest digits that give it back, so a third becomes
        // 0.33333334.
        trace.Write(41, 1.0f / 3.0f, "scene", {{"name", std::string_view("A \"quoted\"\\name\n")}});
    }
    std::ifstream in(file);
    std::stringstream all;
    all << in.rdbuf();
    EXPECT_EQ(
        all.str(),
        "{\"frame\":3,\"time\":0.05,\"event\":\"prestart\",\"fromRestart\":false}\n"
        "{\"frame\":40,\"time\":1.25,\"event\":\"spawn\",\"index\":0,\"kind\":\"Egg\",\"speed\":2.5}\n"
        "{\"frame\":41,\"time\":0.33333334,\"event\":\"scene\",\"name\":\"A \\\"quoted\\\"\\\\name\\n\"}\n");
}

TEST(TraceWriterTest, NonFiniteNumbersAndControlCharactersStayValidJson) {
    // JSON has no infinity, so null stands in for it.
    EXPECT_EQ(TraceWriter::Number(1.0f / 0.0f), "null");
    EXPECT_EQ(TraceWriter::Number(0.00001f), "0.00001") << "numbers are plain decimal, never an exponent";
    EXPECT_EQ(TraceWriter::Quote(std::string_view("\x01", 1)), "\"\\u0001\"");
}

TEST(TraceWriterTest, AnUnwritablePathIsReported) {
    TestSupport::TempDirectory dir;
    TraceWriter trace(dir.Path() / "missing-folder" / "trace.jsonl");
    EXPECT_FALSE(trace.IsOpen());
}

// /dev/full opens normally but refuses every write for lack of space. Some 5000 lines of about 58
// bytes make roughly 290 KB, so Failed turns true before Flush, which then returns false without
// logging a second error.
TEST(TraceWriterTest, AFullDeviceIsReportedOnceAndTracingStops) {
    TestSupport::LogCapture log;
    TraceWriter trace("/dev/full");
    ASSERT_TRUE(trace.IsOpen());
    // More than any stream buffer holds, so the failure shows while writing, not only at the flush.
    for (int i = 0; i < 5000; ++i) trace.Write(i, 0.5f, "spawn", {{"kind", std::string_view("Cheese")}});
    EXPECT_TRUE(trace.Failed());
    EXPECT_FALSE(trace.Flush());
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "Cannot write the trace file /dev/full"), 1);
}

// One short record fits in the buffer, so Write succeeds and only Flush meets the full device.
TEST(TraceWriterTest, AFailureAtTheLastFlushIsReported) {
    TestSupport::LogCapture log;
    TraceWriter trace("/dev/full");
    trace.Write(1, 0.0f, "scene");  // stays in the buffer
    EXPECT_FALSE(trace.Failed());
    EXPECT_FALSE(trace.Flush());
    EXPECT_TRUE(trace.Failed());
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "/dev/full"), 1);
}
