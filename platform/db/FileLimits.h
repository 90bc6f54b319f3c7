#pragma once

namespace db {

// A write beyond the process's file-size limit (ulimit -f) then fails with
// EFBIG, which the engine layer reports as a full disk, instead of the
// signal SIGXFSZ ending the program. Call once at start-up.
void failWritesBeyondSizeLimit();

} // namespace db
