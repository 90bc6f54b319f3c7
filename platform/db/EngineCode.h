#pragma once

struct sqlite3;

namespace db {

// The engine's error code for the last failure on db, with a write beyond
// the file-size limit (EFBIG, which the engine calls an I/O error) counted
// as a full disk: the user can do the same about both.
int failureCode(sqlite3* db);

} // namespace db
