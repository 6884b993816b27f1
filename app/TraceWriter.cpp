/*
 * Turns gameplay events into lines of JSON and streams them to a file. Each call to Write rebuilds
 * one buffer, passing text through Quote and floats through Number, then hands the whole line to
 * the stream. Write and Flush both end in CheckStream, which latches the first failure; after that
 * neither touches the stream again.
 */
#include "app/TraceWriter.h"

#include <cerrno>
#include <cmath>
#include <cstring>

#include "platform/engine/Log.h"
#include "platform/engine/NumberText.h"

// The path is compared exactly as given, so another path that leads to the same console is
// buffered like an ordinary file.
TraceWriter::TraceWriter(const std::filesystem::path& file)
    : file_(file),
      out_(file, std::ios::out | std::ios::trunc),
      lineByLine_(file == "/dev/stdout" || file == "/dev/stderr") {}

void TraceWriter::CheckStream() {
    if (failed_ || out_.good()) return;
    failed_ = true;
    // Read before the message is built, since later calls may overwrite errno. Zero means no
    // reason was given, and the message then leaves it out.
    const int error = errno;
    Engine::Log::Error("Cannot write the trace file " + file_.string() +
                       (error ? ": " + std::string(std::strerror(error)) : "") + "; tracing stops");
}

bool TraceWriter::Flush() {
    if (failed_) return false;
    errno = 0;
    out_.flush();
    CheckStream();
    return !failed_;
}

std::string TraceWriter::Quote(std::string_view text) {
    std::string q;
    q.reserve(text.size() + 2);
    q.push_back('"');
    for (const char c : text) {
        switch (c) {
            case '"':
                q += "\\\"";
                break;
            case '\\':
                q += "\\\\";
                break;
            case '\n':
                q += "\\n";
                break;
            case '\r':
                q += "\\r";
                break;
            case '\t':
                q += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    static const char hex[] = "0123456789abcdef";
                    q += "\\u00";
                    q.push_back(hex[(c >> 4) & 0xf]);
                    q.push_back(hex[c & 0xf]);
                } else {
                    q.push_back(c);
                }
        }
    }
    q.push_back('"');
    return q;
}

std::string TraceWriter::Number(float value) {
    if (!std::isfinite(value)) return "null";
    return Engine::NumberText::Format(value);
}

void TraceWriter::Write(long frame, float time, std::string_view event, std::initializer_list<Field> fields) {
    line_.clear();
    line_ += "{\"frame\":";
    line_ += std::to_string(frame);
    line_ += ",\"time\":";
    line_ += Number(time);
    line_ += ",\"event\":";
    line_ += Quote(event);
    // Each field brings its own leading comma, so an empty list still leaves a valid object.
    for (const Field& f : fields) {
        line_ += ',';
        line_ += Quote(f.name);
        line_ += ':';
        std::visit(
            [this](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                // The decay strips the const reference from v; without it no comparison would
                // match and numbers would reach Quote.
                if constexpr (std::is_same_v<V, std::int64_t>) {
                    line_ += std::to_string(v);
                } else if constexpr (std::is_same_v<V, float>) {
                    line_ += Number(v);
                } else if constexpr (std::is_same_v<V, bool>) {
                    line_ += v ? "true" : "false";
                } else {
                    line_ += Quote(v);
                }
            },
            f.value);
    }
    line_ += "}\n";
    if (failed_) return;
    // A successful call need not reset errno, so a stale value could otherwise be reported as the
    // cause.
    errno = 0;
    out_ << line_;
    // Someone watching the console (a page's trace goes there) wants each event as it happens.
    if (lineByLine_) out_.flush();
    CheckStream();
}
