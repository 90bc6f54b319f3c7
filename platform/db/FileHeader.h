#pragma once
#include <QString>
#include <optional>

namespace db {

// What is wrong with the first hundred bytes of a database file, measured
// against the file format and against what this program's engine writes
// (no bytes reserved at the end of a page, the fixed payload fractions, a
// size in pages that matches the file's length); nothing when they are
// sound. Reads the file only, so that a damaged file is judged before
// anything is written to it; a fault is looked at again under a read lock,
// so that another program's commit under way is not taken for damage. When a journal of an unfinished write lies
// beside the file, or a write-ahead log, the size fields are not judged:
// the journal or log holds pages the file does not have yet. The text is
// the engine layer's English, for the detail of a message.
std::optional<QString> headerFault(const QString& path);

// True when beside the file lies the journal of a write cut short, which
// the next writing connection will roll back into it.
bool hasHotJournal(const QString& path);

} // namespace db
