/*
 * Each public operation forwards its arguments unchanged to a private counterpart, which throws at
 * once, so no call here returns normally. The messages differ only in the verb GET, SET or DELETE,
 * which tells the reader of a log what was attempted.
 */
#include "framework/save/KeychainAccess.h"

#include "framework/core/InvalidOperationError.h"

namespace Keld::Save {

std::string KeychainAccess::GetKeychainPassword(std::string_view service, std::string_view account) {
    return _GetKeychainPassword(service, account);
}

void KeychainAccess::SetKeychainPassword(std::string_view password, std::string_view service,
                                         std::string_view account) {
    _SetKeychainPassword(password, service, account);
}

void KeychainAccess::DeleteKeychainPassword(std::string_view service, std::string_view account) {
    _DeleteKeychainPassword(service, account);
}

// The parameters stay unnamed because nothing reads them, and no return is needed after the throw.
std::string KeychainAccess::_GetKeychainPassword(std::string_view, std::string_view) {
    throw InvalidOperationError(
        "Cannot access keychain information on this platform (attempted to GET keychain password)");
}

// The password is neither kept nor put into the message.
void KeychainAccess::_SetKeychainPassword(std::string_view, std::string_view, std::string_view) {
    throw InvalidOperationError(
        "Cannot access keychain information on this platform (attempted to SET keychain password)");
}

void KeychainAccess::_DeleteKeychainPassword(std::string_view, std::string_view) {
    throw InvalidOperationError(
        "Cannot access keychain information on this platform (attempted to DELETE keychain password)");
}

}  // namespace Keld::Save
