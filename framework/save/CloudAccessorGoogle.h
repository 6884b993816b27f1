#pragma once

#include "framework/save/CloudAccessor.h"

namespace Keld::Save {

/// The cloud accessor of this platform: it keeps everything in the device's preference storage, and
/// synchronising and resetting do nothing (stored values stay). Writing to disk follows the storage's
/// own schedule. Main thread only.
class CloudAccessorGoogle : public CloudAccessor {
public:
    CloudAccessorGoogle() = default;

    void Synchronize() override {}
    void ResetData() override {}
    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;
    int GetInt(std::string_view key) override;
    std::string GetString(std::string_view key) override;
};

}  // namespace Keld::Save
