#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/json/JsonFields.h"

namespace Keld::Save {

/// Settings asset "Keld/SaveOrderSettings": the save-handler types, by name, in the order a cloud-save
/// flow runs them. Filled by editor tooling; no code of this game reads it.
class SaveOrderSettings {
public:
    /// The settings read from the asset's JSON text; null (with a warning) when it is not a valid asset.
    static std::shared_ptr<SaveOrderSettings> FromAssetText(std::string_view text);

    /// The asset's fields, for the engine's JsonUtility.
    void SerializeFields(Engine::JsonFields& fields) {
        fields.Field("saveHandlerTypesOrder", saveHandlerTypesOrder);
    }

    const std::vector<std::string>& SaveHandlerTypesOrder() const { return saveHandlerTypesOrder; }

private:
    // Kept in the asset, not shown in the property inspector.
    std::vector<std::string> saveHandlerTypesOrder;
};

}  // namespace Keld::Save
