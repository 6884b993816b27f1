#include "platform/engine/PreferenceFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <thread>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/PreferenceText.h"

namespace Engine {

namespace {

using Map = PreferenceText::Map;

// How long saves during play may find the lock taken before the failure is logged.
constexpr auto QuietLockWait = std::chrono::seconds(10);

std::string Errno(int error) {
    return std::strerror(error);
}

std::string Quoted(std::string_view text) {
    return PreferenceText::Quote(text);
}

const char* TypeName(const PreferenceFile::Value& v) {
    if (std::holds_alternative<int>(v)) return "an integer";
    if (std::holds_alternative<float>(v)) return "a float";
    return "a text";
}

// What a file holds, or why it could not be used.
struct Contents {
    enum class State { Missing, Read, Unreadable } state = State::Missing;
    Map values;
    std::optional<PreferenceFile::Identity> identity;
    std::string raw;
    // Damage: the whole file (it is not JSON, not a regular file, ...) or single entries: those that do
    // not read, and those given more than once (which have no one value).
    std::string problem;
    std::vector<std::string> badKeys;
    std::vector<std::string> repeatedKeys;
    // Unreadable: the reason.
    std::string error;

    bool Damaged() const {
        return state == State::Read && (!problem.empty() || !badKeys.empty() || !repeatedKeys.empty());
    }
};

PreferenceFile::Identity IdentityOf(const struct stat& st) {
    PreferenceFile::Identity id;
    id.device = static_cast<std::uint64_t>(st.st_dev);
    id.inode = static_cast<std::uint64_t>(st.st_ino);
    id.modifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    id.size = static_cast<std::int64_t>(st.st_size);
    return id;
}

// Reads without ever blocking (a FIFO opens and reads as nothing) and without reading more than the
// limit (a link to an endless device stops there): anything but a regular file is damaged.
Contents Read(const std::filesystem::path& file) {
    Contents c;
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // ENOTDIR: something that is not a directory stands where the data directory should be, so there
        // is no file yet either; writing will say what is wrong.
        if (errno == ENOENT || errno == ENOTDIR) return c;
        c.state = Contents::State::Unreadable;
        c.error = Errno(errno);
        return c;
    }
    struct stat st {};
    c.state = Contents::State::Read;
    if (::fstat(fd, &st) != 0) {
        c.state = Contents::State::Unreadable;
        c.error = Errno(errno);
    } else if (!S_ISREG(st.st_mode)) {
        c.problem = "it is not a regular file";
    } else if (static_cast<std::uintmax_t>(st.st_size) > PreferenceFile::MaximumSize) {
        c.problem = "it is larger than 1 MB";
    } else {
        c.identity = IdentityOf(st);
        // The file may still grow while it is read: the limit holds for what is read, not for its size.
        char chunk[16384];
        while (c.raw.size() <= PreferenceFile::MaximumSize) {
            const ssize_t n = ::read(fd, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                c.state = Contents::State::Unreadable;
                c.error = Errno(errno);
                break;
            }
            if (n == 0) break;
            c.raw.append(chunk, static_cast<std::size_t>(n));
        }
        if (c.state == Contents::State::Read) {
            if (c.raw.size() > PreferenceFile::MaximumSize) {
                c.problem = "it is larger than 1 MB";
                c.raw.clear();
            } else {
                PreferenceText::Parsed parsed = PreferenceText::Parse(c.raw);
                c.values = std::move(parsed.values);
                c.problem = std::move(parsed.problem);
                c.badKeys = std::move(parsed.badKeys);
                c.repeatedKeys = std::move(parsed.repeatedKeys);
            }
        }
    }
    ::close(fd);
    if (c.state == Contents::State::Unreadable) c.raw.clear();
    return c;
}

// At most ten keys by name, quoted.
std::string KeyList(const std::vector<std::string>& keys) {
    std::string out;
    const std::size_t shown = std::min<std::size_t>(keys.size(), 10);
    for (std::size_t i = 0; i < shown; ++i) out += (i ? ", " : "") + Quoted(keys[i]);
    if (keys.size() > shown) out += " and " + std::to_string(keys.size() - shown) + " more";
    return out;
}

std::string Describe(const Contents& c) {
    if (!c.problem.empty()) return c.problem;
    std::string what;
    if (!c.badKeys.empty())
        what = (c.badKeys.size() == 1 ? "the entry " : "the entries ") + KeyList(c.badKeys) +
               " could not be read";
    if (!c.repeatedKeys.empty()) {
        what += (what.empty() ? "" : "; ") +
                std::string(c.repeatedKeys.size() == 1 ? "the entry " : "the entries ") +
                KeyList(c.repeatedKeys) + (c.repeatedKeys.size() == 1 ? " appears" : " appear") +
                " more than once";
    }
    return what;
}

std::filesystem::path FreeAsideName(const std::filesystem::path& file) {
    for (int n = 1;; ++n) {
        std::filesystem::path aside = file;
        aside += ".damaged-" + std::to_string(n);
        std::error_code ec;
        if (!std::filesystem::exists(std::filesystem::symlink_status(aside, ec))) return aside;
    }
}

// Moves a damaged file aside and says so; false (with the warning saying what really happened) when
// it could not be moved.
bool SetAside(const std::filesystem::path& file, const Contents& c) {
    const std::filesystem::path aside = FreeAsideName(file);
    const std::string what = "Preference file " + file.string() + " is damaged (" + Describe(c) + ")";
    const std::string kept = c.values.empty() ? "defaults are used" : "the entries that read are kept";
    if (::rename(file.c_str(), aside.c_str()) != 0) {
        Log::Warning(what + " and could not be kept aside (" + Errno(errno) + "); " + kept +
                     ", and it is left as it is and not overwritten in this run");
        return false;
    }
    Log::Warning(what + "; it was kept aside as " + aside.filename().string() + " and " + kept);
    return true;
}

bool WriteAll(int fd, const std::string& data) {
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

void SyncDirectory(const std::filesystem::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// An exclusive advisory lock on "<file>.lock", held while it lives.
class FileLock {
public:
    // `create`: make the lock file when missing. `patience`: how long to wait for another instance to let
    // go; zero, one try. Fails with the reason in `error`.
    bool Acquire(const std::filesystem::path& file, bool create, std::chrono::milliseconds patience,
                 std::string& error) {
        std::filesystem::path lock = file;
        lock += ".lock";
        fd_ = ::open(lock.c_str(), O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0), 0644);
        if (fd_ < 0) {
            error = "its lock file could not be opened: " + Errno(errno);
            return false;
        }
        const auto giveUp = std::chrono::steady_clock::now() + patience;
        while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            if (errno == EINTR) continue;
            if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() >= giveUp) {
                busy_ = errno == EWOULDBLOCK;
                error = busy_ ? "another instance holds its lock" : "it could not be locked: " + Errno(errno);
                ::close(fd_);
                fd_ = -1;
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    /// Another instance holds it (rather than: there is no lock file to be had).
    bool Busy() const { return busy_; }
    ~FileLock() {
        if (fd_ >= 0) ::close(fd_);  // closing releases the lock
    }

private:
    int fd_ = -1;
    bool busy_ = false;
};

// Temporary files of writers that were killed. Only a writer holding the lock has one, so under the
// lock every one found is stale.
void RemoveStaleTemporaries(const std::filesystem::path& file) {
    const std::string prefix = file.filename().string() + ".tmp";
    std::error_code ec;
    // Walked by hand: the range-for's increment would throw on an error.
    for (std::filesystem::directory_iterator it(file.parent_path(), ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code ignored;
        if (name.compare(0, prefix.size(), prefix) == 0) std::filesystem::remove(it->path(), ignored);
    }
}

bool Same(const Map& a, const Map& b, const std::string& key) {
    const auto ia = a.find(key);
    const auto ib = b.find(key);
    if (ia == a.end() || ib == b.end()) return (ia == a.end()) == (ib == b.end());
    return ia->second == ib->second;
}

}  // namespace

PreferenceFile::PreferenceFile(std::filesystem::path file) : file_(std::move(file)) {
    // Past a file size limit (ulimit -f) a write raises SIGXFSZ, which ends the process by default. Ignored,
    // the write fails with EFBIG and takes the ordinary error path. A handler someone installed stays.
    struct sigaction current {};
    if (::sigaction(SIGXFSZ, nullptr, &current) == 0 && current.sa_handler == SIG_DFL)
        ::signal(SIGXFSZ, SIG_IGN);
}

void PreferenceFile::Load() {
    values_.clear();
    synced_.clear();
    changed_.clear();
    wrongTypeWarned_.clear();
    seen_.reset();
    refreshedAt_ = std::numeric_limits<std::uint64_t>::max();
    fileGone_ = false;
    tooLargeToWrite_ = false;
    textSize_ = PreferenceText::EmptySize;
    blocked_ = file_.empty();
    if (blocked_) return;

    // Setting a damaged file aside must not race another instance renaming a sound one in; without a
    // lock file (a read-only directory) reading is still safe, since files are only ever renamed in.
    // Nothing here may throw: a folder that cannot be looked at (a loop of links, a name too long, no
    // permission) is found out by the read below, which says so once.
    std::error_code folderError;
    const bool folderExists = std::filesystem::is_directory(file_.parent_path(), folderError);
    // Never waited for: reading is safe without it, since files are only ever renamed in. Without a lock
    // file to be had (a read-only directory) there is no other writer to race either.
    FileLock lock;
    std::string ignored;
    lock.Acquire(file_, folderExists, std::chrono::milliseconds(0), ignored);

    Contents c = Read(file_);
    switch (c.state) {
        case Contents::State::Missing:
            return;
        case Contents::State::Unreadable:
            Log::Warning("Preference file " + file_.string() + " could not be read (" + c.error +
                         "); defaults are used and it is not overwritten in this run");
            blocked_ = true;
            return;
        case Contents::State::Read:
            break;
    }
    values_ = c.values;
    Recount();
    if (!c.Damaged()) {
        synced_ = std::move(c.values);
        seen_ = c.identity;
        return;
    }
    if (lock.Busy()) {
        // Setting it aside must not race another instance renaming a sound file in: the first write,
        // which holds the lock, finds the damage again and does it. Until then the entries that read are
        // this store's own, to be written again.
        for (const auto& [key, value] : values_) changed_.insert(key);
        return;
    }
    if (!SetAside(file_, c)) {
        blocked_ = true;
        return;
    }
    // The file is gone: what was kept is this store's to write again.
    for (const auto& [key, value] : values_) changed_.insert(key);
}

bool PreferenceFile::Fail(const std::string& reason) {
    if (!failureReported_) {
        Log::Error("Preference file " + file_.string() + " could not be written (" + reason +
                   "); play goes on from memory and saving is retried");
        failureReported_ = true;
    }
    return false;
}

bool PreferenceFile::Write(std::chrono::milliseconds lockPatience) {
    if (blocked_) return false;
    const std::filesystem::path dir = file_.parent_path();
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) return Fail("its directory could not be made: " + ec.message());

    FileLock lock;
    std::string lockError;
    if (!lock.Acquire(file_, true, lockPatience, lockError)) {
        // Another instance writing now is routine: the save is simply tried again later. Only a lock held
        // for long (an instance stuck while holding it), or the last save of a run, is worth a word.
        if (lock.Busy() && lockPatience.count() == 0) {
            const auto now = std::chrono::steady_clock::now();
            if (!lockBusySince_) lockBusySince_ = now;
            if (now - *lockBusySince_ < QuietLockWait) return false;
        }
        return Fail(lockError);
    }
    lockBusySince_.reset();
    if (!staleTemporariesRemoved_) {
        RemoveStaleTemporaries(file_);
        staleTemporariesRemoved_ = true;
    }

    Contents disk = Read(file_);
    if (disk.state == Contents::State::Unreadable)
        return Fail("the file there could not be read: " + disk.error);
    if (disk.Damaged() && !SetAside(file_, disk)) {
        blocked_ = true;
        return false;
    }

    Map merged;
    if (disk.state == Contents::State::Missing) {
        // Instances only ever rename whole files in, so a missing file erased nothing: all that is in
        // memory goes in.
        if (fileGone_ || seen_)
            Log::Warning("Preference file " + file_.string() +
                         " was gone (deleted while the game ran); it is written again from memory");
        merged = values_;
    } else {
        merged = std::move(disk.values);
        for (const std::string& key : changed_) {
            // Another instance wrote this key since this store last saw the file: its value is newer.
            if (!Same(merged, synced_, key)) continue;
            if (const auto mine = values_.find(key); mine != values_.end()) {
                merged.insert_or_assign(key, mine->second);
            } else {
                merged.erase(key);
            }
        }
        for (const std::string& key : maximumKeys_) {
            if (MineIsHigher(key, merged)) merged.insert_or_assign(key, values_.find(key)->second);
        }
    }
    const std::string text = PreferenceText::Format(merged);
    if (text.size() > MaximumSize) {
        tooLargeToWrite_ = true;
        return Fail("the preferences would be larger than 1 MB beside what other instances wrote");
    }

    std::filesystem::path temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = file_;
        temp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++temporaryCounter_);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return Fail(Errno(errno));
    bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
    int error = ok ? 0 : errno;
    struct stat written {};
    if (ok && ::fstat(fd, &written) != 0) {
        ok = false;
        error = errno;
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && ::rename(temp.c_str(), file_.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return Fail(Errno(error));
    }
    SyncDirectory(dir);
    seen_ = IdentityOf(written);
    synced_ = merged;
    values_ = std::move(merged);
    Recount();
    changed_.clear();
    fileGone_ = false;
    failureReported_ = false;
    return true;
}

void PreferenceFile::Refresh(std::uint64_t tick) {
    if (tick == refreshedAt_ || blocked_) return;
    refreshedAt_ = tick;
    struct stat st {};
    if (::stat(file_.c_str(), &st) != 0) {
        if (errno == ENOENT && seen_) {
            fileGone_ = true;
            seen_.reset();
        }
        return;
    }
    if (!S_ISREG(st.st_mode)) return;
    if (seen_ && *seen_ == IdentityOf(st)) return;
    Contents c = Read(file_);
    if (c.state != Contents::State::Read || c.Damaged()) return;
    Adopt(std::move(c.values));
    seen_ = c.identity;
}

void PreferenceFile::Adopt(Map disk) {
    std::set<std::string, std::less<>> keys;
    for (const auto& [key, value] : disk) keys.insert(key);
    for (const auto& [key, value] : synced_) keys.insert(key);
    for (const std::string& key : keys) {
        if (Same(disk, synced_, key)) continue;
        if (MineIsHigher(key, disk)) {
            changed_.insert(key);  // the file is to be put right
            continue;
        }
        // Another instance wrote this key: its value is newer than a change made on the older view.
        changed_.erase(key);
        const auto theirs = disk.find(key);
        Put(key, theirs != disk.end() ? &theirs->second : nullptr);
    }
    synced_ = std::move(disk);
}

bool PreferenceFile::MineIsHigher(const std::string& key, const Map& theirs) const {
    if (maximumKeys_.find(key) == maximumKeys_.end()) return false;
    const auto mine = values_.find(key);
    if (mine == values_.end() || !std::holds_alternative<int>(mine->second)) return false;
    const auto other = theirs.find(key);
    if (other == theirs.end()) return true;
    const int* otherInt = std::get_if<int>(&other->second);
    return otherInt && *otherInt < std::get<int>(mine->second);
}

void PreferenceFile::KeepMaximum(std::string_view key) {
    maximumKeys_.emplace(key);
}

const PreferenceFile::Value* PreferenceFile::Find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

void PreferenceFile::Recount() {
    textSize_ = PreferenceText::EmptySize;
    for (const auto& [key, value] : values_) textSize_ += PreferenceText::EntrySize(key, value);
}

void PreferenceFile::Put(const std::string& key, const Value* value) {
    const auto it = values_.find(key);
    if (it != values_.end()) {
        textSize_ -= PreferenceText::EntrySize(key, it->second);
        values_.erase(it);
    }
    if (!value) return;
    textSize_ += PreferenceText::EntrySize(key, *value);
    values_.emplace(key, *value);
}

void PreferenceFile::Set(std::string_view key, Value value) {
    auto it = values_.find(key);
    if (it != values_.end() && it->second == value) return;
    const std::size_t before = it != values_.end() ? PreferenceText::EntrySize(key, it->second) : 0;
    const std::size_t after = textSize_ - before + PreferenceText::EntrySize(key, value);
    const std::size_t limit = it != values_.end() ? MaximumSize : MaximumSize - NewKeyReserve;
    if (after > limit) {
        if (!refusalWarned_) {
            Log::Warning(
                "Preference " + Quoted(key) +
                " is not set: the preferences would be larger than 1 MB, which the file cannot hold; "
                "later refusals are not logged");
            refusalWarned_ = true;
        }
        return;
    }
    textSize_ = after;
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::move(value));
    } else {
        it->second = std::move(value);
    }
    changed_.emplace(key);
    tooLargeToWrite_ = false;
}

void PreferenceFile::Erase(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    textSize_ -= PreferenceText::EntrySize(key, it->second);
    values_.erase(it);
    changed_.emplace(key);
    tooLargeToWrite_ = false;
}

void PreferenceFile::Clear() {
    for (const auto& [key, value] : values_) changed_.insert(key);
    values_.clear();
    textSize_ = PreferenceText::EmptySize;
    tooLargeToWrite_ = false;
}

void PreferenceFile::NoteWrongType(std::string_view key, std::string_view askedType) {
    const auto it = values_.find(key);
    if (it == values_.end() || !wrongTypeWarned_.emplace(key).second) return;
    const std::string what = "Preference " + Quoted(key) + " holds " + TypeName(it->second) + ", not " +
                             std::string(askedType) + "; the default is used";
    const auto synced = synced_.find(key);
    const bool fromFile =
        changed_.find(key) == changed_.end() && synced != synced_.end() && synced->second == it->second;
    if (!fromFile) {
        Log::Warning(what);
        return;
    }
    // As for any damaged entry, the file as it stands is kept for whoever wants the old value back. The
    // lock only keeps the aside name from being taken twice; without it the copy is made all the same.
    FileLock lock;
    std::string ignored;
    lock.Acquire(file_, true, std::chrono::milliseconds(0), ignored);
    const Contents c = Read(file_);
    const std::filesystem::path aside = FreeAsideName(file_);
    std::string failure;
    if (c.state != Contents::State::Read || c.raw.empty()) {
        failure = c.state == Contents::State::Unreadable ? c.error : "the file is gone";
    } else {
        const int fd = ::open(aside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        bool ok = fd >= 0 && WriteAll(fd, c.raw) && ::fsync(fd) == 0;
        if (!ok) failure = Errno(errno);
        if (fd >= 0) ::close(fd);
        if (!ok && fd >= 0) ::unlink(aside.c_str());
    }
    Log::Warning(what + (failure.empty() ? "; a copy of " + file_.filename().string() +
                                               " was kept aside as " + aside.filename().string()
                                         : "; a copy of the file could not be kept aside (" + failure + ")"));
}

}  // namespace Engine
