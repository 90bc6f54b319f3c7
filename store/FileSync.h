#pragma once
#include <QString>

namespace store {

// Flushes a file's content, or a folder's entries (a rename, a new name), to
// the disk, so that they outlive a power cut. Returns 0 or the error number.
int syncFile(const QString& path);
int syncFolder(const QString& path);

} // namespace store
