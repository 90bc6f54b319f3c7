#pragma once
#include "store/Result.h"
#include <QString>

namespace store {

// Flushes a file's content, or a folder's entries (a rename, a new name), to
// the disk, so that they outlive a power cut. Returns 0 or the error number.
int syncFile(const QString& path);
int syncFolder(const QString& path);

// A file-system error number as the user reads it (the system's own text
// follows in （）), its cause from the number.
Failure fileFailure(int err);

} // namespace store
