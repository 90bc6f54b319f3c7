/*
 * Ignores SIGXFSZ for the whole process, so an oversized write fails instead of ending the
 * program.
 */
#include "platform/db/FileLimits.h"
#include <csignal>

namespace db {

void failWritesBeyondSizeLimit() { std::signal(SIGXFSZ, SIG_IGN); }

} // namespace db
