#pragma once
#include <QString>

namespace bench {

// On a throwaway copy of a ledger: one backup's time undisturbed, then
// backups each met by a registration of 15 rows at a different moment, with
// the time each registration took next to registrations without a backup.
int probeBackup(const QString& size, int argc, char** argv);

} // namespace bench
