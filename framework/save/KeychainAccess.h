#pragma once

#include <string>
#include <string_view>

namespace Keld::Save {

/// Access to the platform's secure keychain. This platform has none: every operation throws
/// Keld::InvalidOperationError and nothing is stored or read.
class KeychainAccess {
public:
    KeychainAccess() = delete;

    /// The stored text for `service` and `account`.
    static std::string GetKeychainPassword(std::string_view service, std::string_view account);
    /// Stores `password` for `service` and `account`.
    static void SetKeychainPassword(std::string_view password, std::string_view service,
                                    std::string_view account);
    /// Removes what is stored for `service` and `account`.
    static void DeleteKeychainPassword(std::string_view service, std::string_view account);

private:
    static std::string _GetKeychainPassword(std::string_view service, std::string_view account);
    static void _SetKeychainPassword(std::string_view password, std::string_view service,
                                     std::string_view account);
    static void _DeleteKeychainPassword(std::string_view service, std::string_view account);
};

}  // namespace Keld::Save
