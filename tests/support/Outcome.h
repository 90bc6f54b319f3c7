#pragma once
#include "store/Result.h"
#include <QString>
#include <optional>

// What an operation told the user: nothing when it went through, else the reason.
inline std::optional<QString> toldOf(const store::Result<void>& r) {
    if (r) return std::nullopt;
    return r.reason();
}

// Whether it failed in the engine rather than refusing its input.
inline bool engineFailed(const store::Result<void>& r) {
    return !r && r.failure().cause != store::Failure::Cause::Refused;
}
