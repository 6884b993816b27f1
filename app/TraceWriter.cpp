#include "app/TraceWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <system_error>
#include <thread>

#include "platform/engine/Log.h"
#include "platform/engine/NumberText.h"

namespace {

// Lines are gathered up to this size before they are written to a regular file (unit: bytes).
constexpr std::size_t BufferLimit = 64 * 1024;
// Tries, 10 ms apart, to find a FIFO's reader before the trace is refused.
constexpr int ReaderAttempts = 100;

// Whether `path` names `file`: the same path once links are followed, or (`opened` given) the same inode,
// as for a hard link.
bool Names(const std::filesystem::path& path, const std::filesystem::path& file, const struct stat* opened) {
    struct stat other {};
    if (opened && ::stat(file.c_str(), &other) == 0 && opened->st_dev == other.st_dev &&
        opened->st_ino == other.st_ino)
        return true;
    std::error_code ignored;
    return std::filesystem::weakly_canonical(path, ignored) ==
           std::filesystem::weakly_canonical(file, ignored);
}

}  // namespace

TraceWriter::TraceWriter(const std::filesystem::path& file, const std::filesystem::path& mustNotBe)
    : file_(file) {
    Open(mustNotBe);
}

TraceWriter::~TraceWriter() {
    Drain();
    if (fd_ >= 0) ::close(fd_);
}

void TraceWriter::Open(const std::filesystem::path& mustNotBe) {
    // Also before the file the preferences would make exists, and before opening could create it.
    if (!mustNotBe.empty() && Names(file_, mustNotBe, nullptr)) {
        openError_ = "it is the preference file";
        return;
    }
    // Not emptied on opening: what the name leads to is checked first. Without O_NONBLOCK a FIFO would
    // wait here for a reader, for ever if none comes; a reader started beside the game (`cat fifo &`)
    // is given a moment to open its end.
    int fd = -1;
    for (int attempt = 0; attempt < ReaderAttempts; ++attempt) {
        fd = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != ENXIO) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (fd < 0) {
        openError_ = errno == ENXIO ? "it is a FIFO that no program is reading" : std::strerror(errno);
        return;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        openError_ = std::strerror(errno);
    } else if (!mustNotBe.empty() && Names(file_, mustNotBe, &st)) {
        openError_ = "it is the preference file";
    } else if (!S_ISREG(st.st_mode) && !S_ISFIFO(st.st_mode) && !S_ISCHR(st.st_mode)) {
        openError_ = "it is not a file, a pipe or a terminal";
    } else if (S_ISREG(st.st_mode) && ::ftruncate(fd, 0) != 0) {
        openError_ = std::strerror(errno);
    } else if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        // From here on a pipe's reader sets the pace.
        openError_ = std::strerror(errno);
    }
    if (!openError_.empty()) {
        ::close(fd);
        return;
    }
    fd_ = fd;
    // Someone watching the console (a page's trace goes there) or the other end of a pipe wants each
    // event as it happens.
    lineByLine_ = S_ISFIFO(st.st_mode) || ::isatty(fd) || file_ == "/dev/stdout" || file_ == "/dev/stderr";
}

void TraceWriter::Drain() {
    if (failed_ || fd_ < 0) {
        buffer_.clear();
        return;
    }
    const char* p = buffer_.data();
    std::size_t left = buffer_.size();
    while (left > 0) {
        const ssize_t n = ::write(fd_, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            failed_ = true;
            const int error = n < 0 ? errno : 0;
            Engine::Log::Error("Cannot write the trace file " + file_.string() +
                               (error ? ": " + std::string(std::strerror(error)) : "") + "; tracing stops");
            break;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    buffer_.clear();
}

bool TraceWriter::Flush() {
    Drain();
    return !failed_ && fd_ >= 0;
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
    for (const Field& f : fields) {
        line_ += ',';
        line_ += Quote(f.name);
        line_ += ':';
        std::visit(
            [this](const auto& v) {
                using V = std::decay_t<decltype(v)>;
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
    if (failed_ || fd_ < 0) return;
    buffer_ += line_;
    if (lineByLine_ || buffer_.size() >= BufferLimit) Drain();
}
