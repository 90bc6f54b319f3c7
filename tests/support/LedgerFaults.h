#pragma once
#include <QString>

// Ledgers in the states users meet: damaged inside, or read-only.
namespace faults {

// Fills the ledger's データ table with rows enough for many pages, then
// writes garbage over one of its pages in the middle (the first page, the
// schema and the indexes stay whole, so the ledger still opens).
void damageMiddlePage(const QString& ledgerPath);

// Leaves the ledger as a crash in the middle of a write would (of this
// program or another): the file half-written, the journal of that write
// beside it. Every entry's amount and purpose were being changed.
void leaveUnfinishedWrite(const QString& ledgerPath);

// Puts beside path the journal of a write cut short in another database:
// what a database that once had that name left behind.
void putForeignJournal(const QString& path);

// Makes the file read-only (mode 0444) and, for as long as it lives, runs
// the code of the caller as an ordinary user when the tests run as root
// (root writes to any file): a connection opened meanwhile holds the file
// the way an ordinary user would, read-only.
class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const QString& path);
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

private:
    bool switched_ = false;
};

} // namespace faults
