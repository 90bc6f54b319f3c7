/*
 * Checks a ledger file in three stages: its header bytes, then the engine's quick check on its own
 * read-only connection, then, when a summary is present, the kept totals against the entries.
 * run() registers the open connection under the mutex, and cancel() on another thread sets the
 * flag and interrupts that connection; run() answers NotChecked once cancelled.
 */
#include "store/LedgerCheck.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/FileHeader.h"
#include "store/Summary.h"
#include <QStringList>

namespace store {

LedgerCheck::LedgerCheck(const QString& path) : path_(path) {}

LedgerCheck::Result LedgerCheck::run() {
    if (const auto fault = db::headerFault(path_)) {
        detail_ = *fault;
        return Result::Damaged;
    }
    try {
        auto c = db::Connection::open(path_, db::Connection::Mode::ReadOnly);
        {
            std::lock_guard lock(mutex_);
            // A cancel that came before the connection existed had nothing to interrupt, so the
            // flag is read here.
            if (cancelled_) return Result::NotChecked;
            running_ = c.get();
        }
        QStringList found;
        Result result = Result::Sound;
        try {
            for (db::Recordset r = c->query(QStringLiteral("PRAGMA quick_check")); !r.eof(); r.moveNext())
                found << r.text(0);
            // The quick check returns the single row ok when it finds nothing wrong; any other
            // rows describe the damage it found.
            if (found != QStringList{QStringLiteral("ok")}) {
                result = Result::Damaged;
                detail_ = found.join(QLatin1Char('\n'));
            } else if (summary::present(*c) && !summaryMatchesEntries(*c)) {
                // Pages whole, but the kept totals disagree with the entries.
                result = Result::StaleSums;
                detail_ = QStringLiteral("集計表が記録と一致しません。");
            }
        } catch (const db::DbError& e) {
            result = e.isDamage() ? Result::Damaged : Result::NotChecked;
            detail_ = e.message();
        }
        std::lock_guard lock(mutex_);
        // Cleared under the lock so that a late cancel() finds no pointer to a closing connection.
        running_ = nullptr; // before the connection closes
        return cancelled_ ? Result::NotChecked : result;
    } catch (const db::DbError& e) {
        detail_ = e.message();
        return e.isDamage() ? Result::Damaged : Result::NotChecked;
    }
}

void LedgerCheck::cancel() {
    std::lock_guard lock(mutex_);
    cancelled_ = true;
    if (running_) running_->interrupt();
}

} // namespace store
