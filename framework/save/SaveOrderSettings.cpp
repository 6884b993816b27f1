/*
 * Builds the settings from asset text through the engine's JsonUtility; a std::logic_error becomes
 * a warning and a null result, so callers must check for null.
 */
#include "framework/save/SaveOrderSettings.h"

#include <stdexcept>

#include "platform/engine/Log.h"
#include "platform/engine/json/JsonUtility.h"

namespace Keld::Save {

std::shared_ptr<SaveOrderSettings> SaveOrderSettings::FromAssetText(std::string_view text) {
    try {
        return std::make_shared<SaveOrderSettings>(Engine::JsonUtility::FromJson<SaveOrderSettings>(text));
    } catch (const std::logic_error&) {
        Engine::Log::Warning("SaveOrderSettings asset is not valid; it is ignored.");
        return nullptr;
    }
}

}  // namespace Keld::Save
