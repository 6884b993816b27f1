#pragma once

#include <string>
#include <string_view>

namespace Keld::Save {

/// The contract of a cloud-backed key-value save store. There is a float setter but no float getter.
/// Main thread only.
class CloudAccessor {
public:
    virtual ~CloudAccessor() = default;

    /// Brings the local copy and the cloud in line.
    virtual void Synchronize() = 0;
    /// Forgets the stored data.
    virtual void ResetData() = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    /// 0 when nothing is stored under `key`.
    virtual int GetInt(std::string_view key) = 0;
    /// Empty when nothing is stored under `key`.
    virtual std::string GetString(std::string_view key) = 0;

protected:
    CloudAccessor() = default;
};

}  // namespace Keld::Save
