#include "store/EntryPager.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/Rows.h"
#include "store/Summary.h"
#include <algorithm>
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
// Entries later than a date ?2 (eight digits) of tab ?1: later months and
// malformed dates past the month (?4, the month's text with day 99) from the
// summary, the date's own month from the entries. ?3 is the month.
const QString kLaterFromSummary = QStringLiteral(
    "SELECT (SELECT total(件数) FROM 集計 WHERE タブ = ?1 AND 形 = 1 AND 期間 > ?3) "
    "+ (SELECT total(件数) FROM 集計 WHERE タブ = ?1 AND 形 = 0 AND 期間 > ?4) "
    "+ (SELECT count(*) FROM データ INDEXED BY データ_修正順 "
    "WHERE タブ = ?1 AND ID IS NOT NULL AND 日付 > ?2 AND 日付 <= ?4) ;");
// The key of the newest entry dated a date or before it.
const QString kKeyAtOrBefore = QStringLiteral(
    "SELECT 日付,ID FROM データ INDEXED BY データ_修正順 WHERE タブ = ? AND ID IS NOT NULL AND 日付 <= ? "
    "ORDER BY 日付 DESC,ID DESC LIMIT 1 ;");
const QString kLaterCounted = QStringLiteral(
    "SELECT count(*) FROM データ INDEXED BY データ_修正順 WHERE タブ = ? AND ID IS NOT NULL AND 日付 > ? ;");

// The dated entries' count of each month (or blank date) of tab ?1, newest
// first; a date of another form (short, long, not a text) has no month and
// ends the list with a NULL.
const QString kMonthCounts = QStringLiteral(
    "SELECT CASE WHEN 形 = 1 THEN 期間 "
    "WHEN typeof(期間) = 'text' AND rtrim(期間) GLOB '[0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9]' THEN substr(期間,1,6) "
    "WHEN typeof(期間) = 'text' AND rtrim(期間) = '' THEN '' END AS 月, total(件数) "
    "FROM 集計 WHERE タブ = ?1 AND 期間 IS NOT NULL GROUP BY 月 ORDER BY 月 DESC ;");
// The key of the entry a number of places after the first or before the last
// of the dates between two bounds (a month's).
const QString kKeyInMonthFromTop = QStringLiteral(
    "SELECT 日付,ID FROM データ INDEXED BY データ_修正順 WHERE タブ = ? AND ID IS NOT NULL AND 日付 >= ? AND 日付 <= ? "
    "ORDER BY 日付 DESC,ID DESC LIMIT 1 OFFSET ? ;");
const QString kKeyInMonthFromBottom = QStringLiteral(
    "SELECT 日付,ID FROM データ INDEXED BY データ_修正順 WHERE タブ = ? AND ID IS NOT NULL AND 日付 >= ? AND 日付 <= ? "
    "ORDER BY 日付,ID LIMIT 1 OFFSET ? ;");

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
    return {kCount,     kCountUndated, kCountNewer,  kKeyFromTop,        kKeyFromBottom,       kKeyAfter,
            kKeyBefore, kPageFrom,     kUndatedPage, kKeyInMonthFromTop, kKeyInMonthFromBottom};
}

QStringList EntryPager::dateStatements() { return {kLaterFromSummary, kLaterCounted, kKeyAtOrBefore}; }

const std::vector<EntryPager::Month>& EntryPager::months() {
    if (months_) return *months_;
    months_.emplace();
    if (!summary::present(c_)) return *months_;
    std::vector<Month> read;
    qint64 before = 0;
    for (db::Rows r(c_, kMonthCounts, {tab_}); r.next();) {
        if (r.isNull(0)) return *months_;
        const QString m = r.value(0).toString();
        const qint64 n = qint64(r.value(1).toDouble());
        read.push_back({before, n, m, m.isEmpty() ? m : m + QStringLiteral("99")});
        before += n;
    }
    // Counts that do not add up to the dated entries cannot place them.
    if (before == dated_) months_ = std::move(read);
    return *months_;
}

std::optional<qint64> EntryPager::positionOfDate(const QString& date) {
    qint64 later = 0;
    if (summary::present(c_)) {
        const QString month = date.left(6);
        db::Rows s(c_, kLaterFromSummary, {tab_, date, month, month + QStringLiteral("99")});
        later = s.next() ? qint64(s.value(0).toDouble()) : 0;
    } else {
        db::Rows s(c_, kLaterCounted, {tab_, date});
        later = s.next() ? s.integer(0) : 0;
    }
    if (later >= dated_) return std::nullopt;
    // The page there is then read from the entry's key, not found by walking to it.
    db::Rows key(c_, kKeyAtOrBefore, {tab_, date});
    if (key.next()) anchor_ = Key{later, db::valueText(key.value(0)), key.integer(1)};
    return later;
}

EntryPager::Key EntryPager::locate(qint64 position) {
    // The walks the key could be found by, each costing the entries it passes.
    enum class From { Top, Bottom, Anchor, Month };
    From from = From::Top;
    qint64 cost = position;
    auto consider = [&](From f, qint64 c) {
        if (c < cost) {
            from = f;
            cost = c;
        }
    };
    consider(From::Bottom, dated_ - 1 - position);
    // A walk from the anchor re-tests its (日付, ID) term on every row, which
    // costs about three times a plain walk.
    constexpr qint64 kAnchorWalkCost = 3;
    if (anchor_ && kAnchorWalkCost * std::llabs(position - anchor_->position) <= cost) {
        from = From::Anchor;
        cost = kAnchorWalkCost * std::llabs(position - anchor_->position);
    }
    // Within its month a position is a walk from the month's nearer end.
    const std::vector<Month>& ms = months();
    const auto after = std::upper_bound(ms.begin(), ms.end(), position,
                                        [](qint64 p, const Month& m) { return p < m.before; });
    const Month* month = after == ms.begin() ? nullptr : &*(after - 1);
    qint64 down = 0, up = 0;
    if (month) {
        down = position - month->before;
        up = month->count - 1 - down;
        consider(From::Month, qMin(down, up));
    }

    const QString* sql;
    QVariantList params{tab_};
    switch (from) {
    case From::Anchor: {
        const qint64 d = position - anchor_->position;
        if (d == 0) return *anchor_;
        sql = d > 0 ? &kKeyAfter : &kKeyBefore;
        params << anchor_->date << anchor_->id << qlonglong(std::llabs(d));
        break;
    }
    case From::Month:
        sql = down <= up ? &kKeyInMonthFromTop : &kKeyInMonthFromBottom;
        params << month->first << month->last << qlonglong(qMin(down, up));
        break;
    case From::Top:
        sql = &kKeyFromTop;
        params << qlonglong(position);
        break;
    case From::Bottom:
        sql = &kKeyFromBottom;
        params << qlonglong(dated_ - 1 - position);
        break;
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
