#pragma once
#include <QString>
#include <mutex>

namespace db { class Connection; }

namespace store {

// Whether a ledger file is whole: its header, then page by page (the
// engine's quick check), then its kept sums against its entries,
// read on a read-only connection of its own so that it can run on another
// thread while the program works with the ledger.
class LedgerCheck {
public:
    // StaleSums: the pages are whole, but the kept sums disagree with the
    // entries (derived data, rebuilt from them by summary::rebuild).
    enum class Result { Sound, Damaged, StaleSums, NotChecked };

    explicit LedgerCheck(const QString& path);

    // Runs the check; blocks for as long as reading the file takes.
    Result run();
    // What the engine found wrong (Damaged) or why it could not check (NotChecked).
    const QString& detail() const { return detail_; }
    // Stops a running check from any thread; run() then answers NotChecked.
    void cancel();

private:
    QString path_;
    QString detail_;
    std::mutex mutex_; // guards running_ and cancelled_
    db::Connection* running_ = nullptr;
    bool cancelled_ = false;
};

} // namespace store
