#pragma once

#include <cstdint>

/// Whether remote save data wins over the local copy.
enum class RemoteDataAuthoritativeState : std::int32_t {
    Authoritative = 0,
    NonAuthoritative = 1,
};
