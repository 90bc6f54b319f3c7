#pragma once
#include "store/Result.h"
#include <QString>
#include <optional>

// What a test reads of a store::Result: the reason of a failure (empty for
// a success), and its cause (nothing for a success).
template <class T>
QString reasonOf(const store::Result<T>& r) {
    return r ? QString() : r.reason();
}

template <class T>
std::optional<store::Failure::Cause> causeOf(const store::Result<T>& r) {
    if (r) return std::nullopt;
    return r.failure().cause;
}
