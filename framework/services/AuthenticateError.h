#pragma once

#include "framework/services/AuthenticateErrorType.h"

namespace Keld::OnlineServices {

/// A failed sign-in and its kind.
class AuthenticateError {
public:
    explicit AuthenticateError(AuthenticateErrorType error) : Error(error) {}

    /// The kind of failure.
    const AuthenticateErrorType Error;
};

}  // namespace Keld::OnlineServices
