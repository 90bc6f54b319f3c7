#include "store/EntryPager.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/Rows.h"
#include "store/Summary.h"
#include <cstdlib>

namespace store {

namespace {

// The engine's code for a plain error (SQLITE_ERROR).
constexpr int kEngineError = 1;

// The paging index holds a tab's entries in the window's order: every index
// key ends in the row's ID. It is partial on a condition that is always true
// but that only these statements state, so no other query of the ledger can
// pick it (the list window's category list would, to its cost). Each
// statement names it, so that the planner never falls back to a wider index.
const QString kCreateIndex =
    QStringLiteral("CREATE INDEX IF NOT EXISTS データ_修正順 ON データ (タブ, 日付) WHERE ID IS NOT NULL ;");
const QString kCount =
    QStringLiteral("SELECT count(*) FROM データ INDEXED BY データ_修正順 WHERE タブ = ? AND ID IS NOT NULL ;");
const QString kCountUndated = QStringLiteral(
    "SELECT count(*) FROM データ INDEXED BY データ_修正順 WHERE タブ = ? AND ID IS NOT NULL AND 日付 IS NULL ;");
// The key of the entry a number of places after the first or before the last.
const QString kKeyFromTop = QStringLiteral(
    "SELECT 日付,ID FROM データ INDEXED BY データ_修正順 WHERE タブ = ? AND ID IS NOT NULL AND 日付 IS NOT NULL "
    "ORDER BY 日付 DESC,ID DESC LIMIT 1 OFFSET ? ;");
const QString kKeyFromBottom = QStringLiteral(
    "SELECT 日付,ID FROM データ INDEXED BY データ_修正順 WHERE タブ = ? AND ID IS NOT NULL AND 日付 IS NOT NULL "
    "ORDER BY 日付,ID LIMIT 1 OFFSET ? ;");
// The key of the entry a number of places after or before a known one.
const QString kKeyAfter = QStringLiteral(
    "SELECT 日付,ID FROM データ INDEXED BY データ_修正順 WHERE タブ = ? AND ID IS NOT NULL AND (日付,ID) <= (?,?) "
    "ORDER BY 日付 DESC,ID DESC LIMIT 1 OFFSET ? ;");
const QString kKeyBefore = QStringLiteral(
    "SELECT 日付,ID FROM データ INDEXED BY データ_修正順 WHERE タブ = ? AND ID IS NOT NULL AND (日付,ID) >= (?,?) "
    "ORDER BY 日付,ID LIMIT 1 OFFSET ? ;");
const QString kPageFrom = QStringLiteral(
    "SELECT ID,日付,カテゴリ,用途,金額 FROM データ INDEXED BY データ_修正順 "
    "WHERE タブ = ? AND ID IS NOT NULL AND (日付,ID) <= (?,?) ORDER BY 日付 DESC,ID DESC LIMIT ? ;");
// A row value holding NULL compares as unknown, so undated entries cannot be
// sought by key; they are few (imported damage) and paged by position.
const QString kUndatedPage = QStringLiteral(
    "SELECT ID,日付,カテゴリ,用途,金額 FROM データ INDEXED BY データ_修正順 "
    "WHERE タブ = ? AND ID IS NOT NULL AND 日付 IS NULL ORDER BY ID DESC LIMIT ? OFFSET ? ;");

const QString kEntryDate = QStringLiteral("SELECT 日付 FROM データ WHERE ID = ? AND タブ = ? ;");
const QString kCountNewer = QStringLiteral(
    "SELECT count(*) FROM データ INDEXED BY データ_修正順 WHERE タブ = ? AND ID IS NOT NULL AND (日付,ID) > (?,?) ;");
const QString kCountUndatedNewer = QStringLiteral(
    "SELECT count(*) FROM データ INDEXED BY データ_修正順 WHERE タブ = ? AND ID IS NOT NULL AND 日付 IS NULL AND ID > ? ;");

void readRows(db::Rows& rows, std::vector<PagedEntry>& out) {
    auto shown = [&rows](int i) { return db::valueText(rows.value(i)); };
    while (rows.next()) out.push_back({rows.integer(0), shown(1), shown(2), shown(3), shown(4)});
}

} // namespace

EntryPager::EntryPager(db::Connection& c, const QString& tab) : c_(c), tab_(tab) {
    ensureIndex(c_);
    // The kept counts cost the same at any size; a ledger without them is counted.
    if (summary::present(c_)) {
        const summary::Counts n = summary::counts(c_, tab_);
        count_ = n.all;
        dated_ = n.all - n.undated;
        return;
    }
    {
        db::Rows s(c_, kCount, {tab_});
        count_ = s.next() ? s.integer(0) : 0;
    }
    db::Rows s(c_, kCountUndated, {tab_});
    dated_ = count_ - (s.next() ? s.integer(0) : 0);
}

std::optional<qint64> EntryPager::positionOf(qint64 id) {
    QVariant date;
    {
        db::Rows r(c_, kEntryDate, {qlonglong(id), tab_});
        if (!r.next()) return std::nullopt;
        date = r.value(0);
    }
    if (date.isNull()) {
        db::Rows r(c_, kCountUndatedNewer, {tab_, qlonglong(id)});
        return dated_ + (r.next() ? r.integer(0) : 0);
    }
    db::Rows r(c_, kCountNewer, {tab_, date, qlonglong(id)});
    return r.next() ? r.integer(0) : 0;
}

void EntryPager::ensureIndex(db::Connection& c) { c.execute(kCreateIndex); }

QStringList EntryPager::statements() {
    return {kCount, kCountUndated, kCountNewer, kKeyFromTop, kKeyFromBottom, kKeyAfter, kKeyBefore, kPageFrom, kUndatedPage};
}

EntryPager::Key EntryPager::locate(qint64 position) {
    const qint64 fromTop = position;
    const qint64 fromBottom = dated_ - 1 - position;
    const QString* sql;
    QVariantList params{tab_};
    // A walk from the anchor re-tests its (日付, ID) term on every row, which
    // costs about three times a plain walk from either end.
    constexpr qint64 kAnchorWalkCost = 3;
    if (anchor_ && kAnchorWalkCost * std::llabs(position - anchor_->position) <= qMin(fromTop, fromBottom)) {
        const qint64 d = position - anchor_->position;
        if (d == 0) return *anchor_;
        sql = d > 0 ? &kKeyAfter : &kKeyBefore;
        params << anchor_->date << anchor_->id << qlonglong(std::llabs(d));
    } else if (fromTop <= fromBottom) {
        sql = &kKeyFromTop;
        params << qlonglong(fromTop);
    } else {
        sql = &kKeyFromBottom;
        params << qlonglong(fromBottom);
    }
    db::Rows s(c_, *sql, params);
    if (!s.next())
        throw db::DbError(kEngineError, QStringLiteral("the entries changed while paging"), *sql);
    return {position, db::valueText(s.value(0)), s.integer(1)};
}

std::vector<PagedEntry> EntryPager::page(qint64 position) {
    std::vector<PagedEntry> rows;
    if (position < 0 || position >= count_) return rows;
    rows.reserve(kPageRows);
    if (position < dated_) {
        const Key key = locate(position);
        anchor_ = key;
        db::Rows s(c_, kPageFrom, {tab_, key.date, key.id, kPageRows});
        readRows(s, rows);
    }
    if (int(rows.size()) < kPageRows && dated_ < count_) {
        const qint64 skip = qMax<qint64>(0, position - dated_);
        db::Rows s(c_, kUndatedPage, {tab_, qlonglong(kPageRows - int(rows.size())), qlonglong(skip)});
        readRows(s, rows);
    }
    return rows;
}

} // namespace store
