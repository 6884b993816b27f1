#pragma once

#include <cstdint>
#include <filesystem>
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

    /// Opens `file` without ever waiting: a regular file (emptied first), a pipe or FIFO that a program
    /// is reading, or a character device (a terminal, the browser's console). Anything else, a FIFO that
    /// nobody has opened for reading within a second, and the file `mustNotBe` (the preference file,
    /// under any name), are refused: check
    /// `IsOpen`, and `OpenError` for why.
    explicit TraceWriter(const std::filesystem::path& file, const std::filesystem::path& mustNotBe = {});
    ~TraceWriter();
    TraceWriter(const TraceWriter&) = delete;
    TraceWriter& operator=(const TraceWriter&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    /// Why the file was not opened (one phrase); empty when it was.
    const std::string& OpenError() const { return openError_; }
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
    void Open(const std::filesystem::path& mustNotBe);
    /// Writes out what is buffered; on failure, reports it once and stops the trace.
    void Drain();

    std::filesystem::path file_;
    int fd_ = -1;
    std::string openError_;
    bool failed_ = false;
    bool lineByLine_ = false;  // a console or a pipe: every line goes at once
    std::string line_;         // reused, so that writing a line rarely allocates
    std::string buffer_;       // lines not yet written
};
