#pragma once
#include <QString>

namespace db {

// The engine's own checks of a database file, on a read-only handle of
// their own. Each returns "ok" or the problems found, one a line. Throws
// DbError when the file cannot be opened or read at all.
QString quickCheck(const QString& path);
QString integrityCheck(const QString& path);

} // namespace db
