#pragma once

#include <cstdint>

namespace Keld::OnlineServices {

/// Why signing in to an online account failed.
enum class AuthenticateErrorType : std::int32_t {
    Connectivity = 0,
    AccountResolveIssue = 1,
    AccountDoesntExist = 2,
    UserCancelled = 3,
};

}  // namespace Keld::OnlineServices
