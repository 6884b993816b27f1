#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>

namespace Engine {

/// The store behind PlayerPrefs: typed values by key in one JSON file, read at start and written whole.
///
/// Writing is atomic: the new content goes to a temporary file of its own beside the real one, is
/// flushed to disk and renamed over it, so a crash at any moment leaves the old or the new complete file.
///
/// Several instances may share one data directory. A write holds an advisory lock on "prefs.json.lock"
/// while it reads the file's current contents, puts on top only the keys this store changed since it
/// last read or wrote the file, and renames the result in. A key that another instance wrote in the
/// meantime keeps the other's value: a change made on an older view never undoes a newer one, except
/// for a key declared with `KeepMaximum`, where the higher value wins. After a write the store holds
/// exactly what it wrote, and `Refresh` takes in what others wrote since. A file that has gone from
/// under the store (deleted, with its folder or not) never means its values were erased: the next write
/// puts every value in memory back, with one warning.
///
/// Only a missing file is "no file yet". A file that cannot be read (no permission, an I/O error) gives
/// defaults with a warning and is never overwritten in that run. A file that is not a regular file, is
/// larger than `MaximumSize`, or is not sound (a key given twice included) is damaged: it is renamed to
/// "prefs.json.damaged-<n>", every entry that reads is kept, and the warning names the entries that did not.
/// When it cannot be renamed it is left in place and not overwritten in that run.
///
/// A write that fails logs one error naming the file and the reason; later failures stay quiet until a
/// write succeeds again, and the values in memory carry on. Another instance holding the lock is no
/// failure worth logging until saves have found it held for ten seconds, or the last save of a run
/// (one given patience) still finds it held.
///
/// The store is always small enough to be written whole: a `Set` that would take its text past
/// `MaximumSize` is refused with a warning (the first of a run), and a new key already past
/// `MaximumSize - NewKeyReserve`, so that the keys it holds can still change. A write that fails because
/// another instance's entries leave no room is not tried again until this store changes.
///
/// Made with an empty path, the store lives in memory only: it starts empty and never reads or writes a
/// file. Main thread only.
class PreferenceFile {
public:
    using Value = std::variant<int, float, std::string>;
    static constexpr std::size_t MaximumSize = 1024 * 1024;
    static constexpr std::size_t NewKeyReserve = 64 * 1024;

    /// `file` empty: in memory only.
    explicit PreferenceFile(std::filesystem::path file);

    /// Reads the file; a missing file is an empty store.
    void Load();
    /// Merges this store's changes into the file and writes it atomically. The one place the file is
    /// written. Returns false when it was not written. While another instance holds the lock, it waits up
    /// to `lockPatience` (none by default: a save during play is tried again later rather than stall a
    /// frame; the last save of a run can afford to wait).
    bool Write(std::chrono::milliseconds lockPatience = std::chrono::milliseconds(0));

    /// Takes in what other instances wrote to the file since this store last read or wrote it, at most
    /// once per `tick` (the engine passes its frame count): a cheap check of the file's identity, and a
    /// read only when it changed. A key the file changed wins over this store's own change of it, as in
    /// `Write`. A file that is missing, unreadable or damaged is left to the next write.
    void Refresh(std::uint64_t tick);

    const Value* Find(std::string_view key) const;
    void Set(std::string_view key, Value value);
    void Erase(std::string_view key);
    void Clear();

    /// Tells the store that `key` was read as `askedType` ("an integer", "a float", "a text") but holds a
    /// value of another type. Warns once per key and run; when the value came from the file, a copy of the
    /// file is kept aside as damaged before anything replaces it.
    void NoteWrongType(std::string_view key, std::string_view askedType);

    /// Declares that the integer under `key` only ever rises (a best score): wherever this store and the
    /// file disagree, at a write or a refresh, the higher integer wins, and a missing one counts lowest.
    /// This store's own `Erase` of the key still applies. For the program's lifetime of this store.
    void KeepMaximum(std::string_view key);

    /// True while something in memory is not in the file, and writing it may succeed.
    bool IsDirty() const { return (!changed_.empty() || fileGone_) && !tooLargeToWrite_; }
    /// The file; empty for a store in memory only.
    const std::filesystem::path& File() const { return file_; }

    /// Which file a path named when it was last looked at: a rename, a rewrite or a growth changes it.
    struct Identity {
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        std::int64_t modifiedNs = 0;
        std::int64_t size = -1;
        bool operator==(const Identity&) const = default;
    };

private:
    using Map = std::map<std::string, Value, std::less<>>;

    bool Fail(const std::string& reason);
    void Adopt(Map disk);
    /// True when `key` keeps its maximum and this store's value of it is above `theirs`.
    bool MineIsHigher(const std::string& key, const Map& theirs) const;
    /// Sets `textSize_` from all of `values_`.
    void Recount();
    /// `values_[key] = value` (none: erased), keeping `textSize_`.
    void Put(const std::string& key, const Value* value);

    std::filesystem::path file_;
    /// What the program sees.
    Map values_;
    /// The file's contents as this store last read or wrote them: the base of its changes.
    Map synced_;
    /// Keys set or erased since then.
    std::set<std::string, std::less<>> changed_;
    std::set<std::string, std::less<>> wrongTypeWarned_;
    std::set<std::string, std::less<>> maximumKeys_;
    /// The file as this store last read or wrote it; none when there was none.
    std::optional<Identity> seen_;
    std::uint64_t refreshedAt_ = std::numeric_limits<std::uint64_t>::max();
    /// When saves during play first found another instance holding the lock; none since one took it.
    std::optional<std::chrono::steady_clock::time_point> lockBusySince_;
    /// The file could not be read, or a damaged one could not be moved: it is not overwritten this run.
    bool blocked_ = false;
    /// The file this store last saw has gone: the next write writes every value again.
    bool fileGone_ = false;
    /// The size of the file's text for `values_`, at most (unit: bytes).
    std::size_t textSize_ = 0;
    bool refusalWarned_ = false;
    /// The last write found no room beside what others wrote: not tried again until a change.
    bool tooLargeToWrite_ = false;
    bool failureReported_ = false;
    bool staleTemporariesRemoved_ = false;
    unsigned temporaryCounter_ = 0;
};

}  // namespace Engine
