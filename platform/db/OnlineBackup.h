#pragma once
#include <QString>
#include <functional>

namespace db {

// How a copy is taken: so many pages per step with a pause between steps,
// so that the program's own writes get the file in between.
struct BackupPace {
    int pagesPerStep = 256;  // -1: the whole file in one step
    int pauseMs = 2;
};

// Called after each step with the pages still to copy and the total;
// returning false stops the copy.
using BackupProgress = std::function<bool(int remaining, int total)>;

// Copies the database at source into a new file at target through the
// engine's online backup, on handles of its own: the source is opened
// read-only and only locked for the length of one step. A write to the
// source between steps makes the engine start the copy afresh, so the copy
// is always one consistent state; the program's writes are never held
// longer than one step, and the copy ends once they leave it the time to
// go through the file. Returns false when progress stopped it
// (the target is left incomplete for the caller to remove). Throws DbError.
bool onlineBackup(const QString& source, const QString& target, const BackupPace& pace = {},
                  const BackupProgress& progress = {});

} // namespace db
