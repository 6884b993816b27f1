#include "platform/engine/PlayerPrefs.h"

#include "platform/engine/Runtime.h"
#include "platform/engine/detail/RuntimeState.h"

namespace Engine {

namespace {
// Every use first takes in what another instance on the same data directory wrote (a cheap check, at
// most once a frame), so a value is read, compared and changed on the latest view.
PreferenceFile& Store() {
    auto& state = Detail::CurrentState();
    state.prefs->Refresh(static_cast<std::uint64_t>(state.frameCount));
    return *state.prefs;
}

// A value stored with another type than asked for reads as the default, and the store hears of it (it
// warns, and keeps the file's copy of the value).
template <class T>
const T* Typed(std::string_view key, std::string_view typeName) {
    const PreferenceFile::Value* v = Store().Find(key);
    if (!v) return nullptr;
    const T* typed = std::get_if<T>(v);
    if (!typed) Store().NoteWrongType(key, typeName);
    return typed;
}
}  // namespace

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    const int* v = Typed<int>(key, "an integer");
    return v ? *v : defaultValue;
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    const float* v = Typed<float>(key, "a float");
    return v ? *v : defaultValue;
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    const std::string* v = Typed<std::string>(key, "a text");
    return v ? *v : std::string(defaultValue);
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
    Store().Set(key, value);
}
void PlayerPrefs::SetFloat(std::string_view key, float value) {
    Store().Set(key, value);
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Store().Set(key, std::string(value));
}
bool PlayerPrefs::HasKey(std::string_view key) {
    return Store().Find(key) != nullptr;
}
void PlayerPrefs::DeleteKey(std::string_view key) {
    Store().Erase(key);
}
void PlayerPrefs::DeleteAll() {
    Store().Clear();
}
void PlayerPrefs::KeepMaximum(std::string_view key) {
    Detail::CurrentState().prefs->KeepMaximum(key);
}
const std::filesystem::path& PlayerPrefs::FilePath() {
    return Detail::CurrentState().prefs->File();
}
void PlayerPrefs::Save() {
    if (Store().IsDirty()) Store().Write();
}

}  // namespace Engine
