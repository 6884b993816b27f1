/*
 * Passes each typed read and write straight to the engine's preference storage under the caller's
 * key, with no cache or state of its own.
 */
#include "framework/save/CloudAccessorGoogle.h"

#include "platform/engine/PlayerPrefs.h"

namespace Keld::Save {

void CloudAccessorGoogle::SetInt(std::string_view key, int value) {
    Engine::PlayerPrefs::SetInt(key, value);
}
void CloudAccessorGoogle::SetFloat(std::string_view key, float value) {
    Engine::PlayerPrefs::SetFloat(key, value);
}
void CloudAccessorGoogle::SetString(std::string_view key, std::string_view value) {
    Engine::PlayerPrefs::SetString(key, value);
}
// No default is passed, so a missing key gives whatever the storage returns by default.
int CloudAccessorGoogle::GetInt(std::string_view key) {
    return Engine::PlayerPrefs::GetInt(key);
}
std::string CloudAccessorGoogle::GetString(std::string_view key) {
    return Engine::PlayerPrefs::GetString(key);
}

}  // namespace Keld::Save
