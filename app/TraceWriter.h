#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

/// Writes a trace file: one JSON object per line, each starting with "frame", "time" and "event",
/// followed by the event's own fields in the order given. Main thread only.
class TraceWriter {
public:
    /// One field of an event: a name and a whole number, a float, a flag or a text.
    struct Field {
        std::string_view name;
        std::variant<std::int64_t, float, bool, std::string_view> value;
    };

    /// Opens (truncates) `file`; check `IsOpen`.
    explicit TraceWriter(const std::filesystem::path& file);

    bool IsOpen() const { return out_.is_open() && out_.good(); }
    /// True once a write or a flush has failed. The first failure logs one error naming the file; from
    /// then on nothing more is written.
    bool Failed() const { return failed_; }

    /// Appends one line; `time` is in scaled seconds.
    void Write(long frame, float time, std::string_view event, std::initializer_list<Field> fields = {});

    /// Pushes what has been written to the file; answers false when the trace has failed.
    bool Flush();

    /// `text` as a JSON string literal, quotes included.
    static std::string Quote(std::string_view text);
    /// The shortest text that reads back as `value`; non-finite values become null, which JSON can hold.
    static std::string Number(float value);

private:
    void CheckStream();

    std::filesystem::path file_;
    bool failed_ = false;
    std::ofstream out_;
    bool lineByLine_ = false;  // a standard stream: every line is flushed
    std::string line_;         // reused, so that writing a line rarely allocates
};
