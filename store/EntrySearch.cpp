/*
 * Searches a ledger's entries by purpose text, tab, category, date range and amount range, and
 * totals the matches. It can rely on a search index: a table of distinct purposes, a table of
 * counts and sums per purpose, tab and category, and triggers on データ that keep those counts
 * current. With the index, the text is matched against the folded purposes held in memory, and the
 * kept counts choose the path: totals straight from the counts, a small candidate set read whole
 * and handed out in slices, or a larger one read newest first. Without the index, each entry's
 * purpose is folded and compared as it is read. start resets all paging state and must come before
 * fetch and totals.
 */
#include "store/EntrySearch.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Rows.h"
#include "platform/db/Transaction.h"
#include "store/Summary.h"
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>

namespace store {

namespace {

// Fewer matching entries than this are read by purpose and sorted; more are
// read newest first, where matches are then dense enough to fill a screen.
constexpr qint64 kByPurpose = 3000;
// Totals with a date or an amount asked are summed by purpose up to this many.
constexpr qint64 kTotalsByPurpose = 200000;

// The column order is what entryOf reads: 0 ID, 1 date, 2 tab, 3 category, 4 purpose, 5 amount.
const QString kColumns = QStringLiteral("SELECT ID,日付,タブ,カテゴリ,用途,金額 FROM データ ");
// ?1 is a JSON array of matched 検索用途 IDs, so any parameter list used with it starts with that
// array.
const QString kMatched = QStringLiteral("用途 IN (SELECT 用途 FROM 検索用途 WHERE ID IN (SELECT value FROM json_each(?1)))");
// Every paged query ends in this order, so after_ can resume strictly past the last (日付, ID)
// given.
const QString kOrder = QStringLiteral(" ORDER BY 日付 DESC, ID DESC");

// A row of 検索集計 is one purpose in one tab and category.
QString keyOf(const QString& r) {
    // %1 is the trigger's new or old row. タブ and カテゴリ compare with IS, so a NULL tab or category
    // still finds its row.
    return QStringLiteral("語 = (SELECT ID FROM 検索用途 WHERE 用途 = %1.用途) AND タブ IS %1.タブ AND カテゴリ IS %1.カテゴリ")
        .arg(r);
}

// Registers the row's purpose if it is new, creates its 検索集計 row with zeros when missing, then
// adds the row's count, non-null amount, integer part and fractional part. A NULL purpose inserts
// nothing and its UPDATE matches no row, so such entries are never counted.
QString addRow() {
    return QStringLiteral(
               "INSERT INTO 検索用途 (用途) SELECT new.用途 WHERE new.用途 IS NOT NULL AND NOT EXISTS "
               "(SELECT 1 FROM 検索用途 WHERE 用途 = new.用途);\n"
               "INSERT INTO 検索集計 SELECT p.ID, new.タブ, new.カテゴリ, 0, 0, 0, 0, 0.0 FROM 検索用途 p "
               "WHERE p.用途 = new.用途 AND NOT EXISTS (SELECT 1 FROM 検索集計 WHERE %1);\n"
               "UPDATE 検索集計 SET 件数 = 件数 + 1, 値件数 = 値件数 + (new.金額 IS NOT NULL), 整数和 = 整数和 + %2, "
               "小数件数 = 小数件数 + %3, 小数和 = 小数和 + %4 WHERE %1;\n")
        .arg(keyOf("new"), summary::wholePart("new"), summary::isFractionPart("new"), summary::fractionPart("new"));
}

// When the last fractional amount leaves a group, 小数和 is set to exactly 0.0 rather than the
// remainder of the subtractions. A group whose count reaches 0 is deleted.
QString removeRow() {
    // A purpose no entry uses any more stays known: it then matches nothing.
    return QStringLiteral(
               "UPDATE 検索集計 SET 件数 = 件数 - 1, 値件数 = 値件数 - (old.金額 IS NOT NULL), 整数和 = 整数和 - %2, "
               "小数件数 = 小数件数 - %3, 小数和 = CASE WHEN 小数件数 - %3 = 0 THEN 0.0 ELSE 小数和 - %4 END WHERE %1;\n"
               "DELETE FROM 検索集計 WHERE %1 AND 件数 = 0;\n")
        .arg(keyOf("old"), summary::wholePart("old"), summary::isFractionPart("old"), summary::fractionPart("old"));
}

// Only trailing spaces are dropped, matching the RTRIM collation of 検索用途.用途, so "食費" and "食費  "
// are one key.
QByteArray trimmed(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return QByteArray(s.data(), qsizetype(s.size()));
}

// The amount goes through valueText because it may be an integer, a real or NULL.
FoundEntry entryOf(db::Rows& r) {
    return {r.integer(0), r.text(1), r.text(2), r.text(3), r.text(4), db::valueText(r.value(5))};
}

// Newest first: the later date, then the higher ID; no date comes last.
bool newer(const FoundEntry& a, const FoundEntry& b) {
    // Ties on date fall to the ID, which is the same order kOrder gives the database.
    if (a.date != b.date) return a.date > b.date;
    return a.id > b.id;
}

// SUM()'s result from its parts.
QVariant sumOf(qint64 values, qint64 whole, qint64 fractions, double fraction) {
    // Follows SQL SUM: any real amount makes the result real (integers 100 and real 0.5 give
    // 100.5), integers alone give an integer, and no non-null amount gives NULL.
    if (fractions > 0) return double(whole) + fraction;
    if (values > 0) return qlonglong(whole);
    return {};
}

} // namespace

QStringList searchTabs(db::Connection& c) {
    QStringList out;
    for (db::Rows r(c, QStringLiteral("SELECT タブ名称 FROM タブ ORDER BY ID")); r.next();) out << r.text(0);
    return out;
}

qint64 writesSoFar(db::Connection& c) { return c.totalChanges(); }

QStringList searchCategories(db::Connection& c, const QString& tab) {
    QStringList out;
    if (tab.isEmpty()) {
        // With no tab given, each category name appears once, placed by its lowest ID across all
        // tabs.
        for (db::Rows r(c, QStringLiteral("SELECT カテゴリ名称 FROM カテゴリ GROUP BY カテゴリ名称 ORDER BY min(ID)")); r.next();)
            out << r.text(0);
    } else {
        for (db::Rows r(c, QStringLiteral("SELECT カテゴリ名称 FROM カテゴリ WHERE タブ名称 = ? ORDER BY ID"), {tab}); r.next();)
            out << r.text(0);
    }
    // Empty names are not offered as categories.
    out.removeAll(QString());
    return out;
}

QString searchFold(const QString& text) {
    // NFKC unifies full-width and half-width forms and case folding drops case. Hiragana is then
    // raised to katakana, so half-width ｶ, か and カ all fold to カ.
    QString s = text.normalized(QString::NormalizationForm_KC).toCaseFolded();
    for (QChar& ch : s) {
        const char16_t u = ch.unicode();
        // ぁ..ゖ and the iteration marks ゝゞ have their katakana 0x60 above.
        if ((u >= 0x3041 && u <= 0x3096) || u == 0x309D || u == 0x309E) ch = QChar(char16_t(u + 0x60));
    }
    return s;
}

bool EntrySearch::indexPresent(db::Connection& c) {
    // Present only when all six objects exist; a partly built index reads as absent.
    db::Rows r(c, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name IN "
                                 "('検索用途','検索集計','データ_用途','検索_追加','検索_削除','検索_変更')"));
    return r.next() && r.integer(0) == 6;
}

void EntrySearch::dropIndex(db::Connection& c) {
    c.executeScript(QStringLiteral(
        "DROP TRIGGER IF EXISTS 検索_追加; DROP TRIGGER IF EXISTS 検索_削除; DROP TRIGGER IF EXISTS 検索_変更; "
        "DROP TABLE IF EXISTS 検索集計; DROP TABLE IF EXISTS 検索用途; DROP INDEX IF EXISTS データ_用途;"));
}

// Returns false and changes nothing when the index exists. Otherwise it drops any leftover parts
// and builds everything inside one transaction, so the triggers are created in the same
// transaction as the counts they maintain.
bool EntrySearch::buildIndex(db::Connection& c, const summary::Progress& progress) {
    if (indexPresent(c)) return false;
    const auto tell = [&progress](qint64 done) {
        if (progress) progress(done, 3);
    };
    db::Transaction t(c);
    dropIndex(c);
    tell(0);
    c.executeScript(QStringLiteral("CREATE INDEX IF NOT EXISTS データ_用途 ON データ (用途, 日付);"));
    tell(1);
    c.executeScript(QStringLiteral(R"(
CREATE TABLE 検索用途 (ID INTEGER PRIMARY KEY AUTOINCREMENT, 用途 TEXT COLLATE RTRIM NOT NULL UNIQUE);
CREATE TABLE 検索集計 (語 INTEGER NOT NULL, タブ TEXT COLLATE RTRIM, カテゴリ TEXT COLLATE RTRIM,
  件数 INTEGER NOT NULL, 値件数 INTEGER NOT NULL, 整数和 INTEGER NOT NULL, 小数件数 INTEGER NOT NULL, 小数和 REAL NOT NULL);
INSERT INTO 検索用途 (用途) SELECT DISTINCT 用途 FROM データ WHERE 用途 IS NOT NULL ORDER BY 用途;
)"));
    tell(2);
    // The entries are read in their stored order, each purpose found by its key.
    c.execute(QStringLiteral("INSERT INTO 検索集計 SELECT p.ID, d.タブ, d.カテゴリ, count(*), count(d.金額), "
                             "sum(%1), sum(%2), total(%3) FROM データ d CROSS JOIN 検索用途 p ON p.用途 = d.用途 "
                             "GROUP BY p.ID, d.タブ, d.カテゴリ")
                  .arg(summary::wholePart("d"), summary::isFractionPart("d"), summary::fractionPart("d")));
    // Covers (語, タブ, カテゴリ), the columns that every trigger statement uses to find its row.
    c.executeScript(QStringLiteral("CREATE INDEX 検索集計_鍵 ON 検索集計 (語, タブ, カテゴリ);"));
    c.executeScript(QStringLiteral("CREATE TRIGGER 検索_追加 AFTER INSERT ON データ BEGIN\n%1END;").arg(addRow()));
    c.executeScript(QStringLiteral("CREATE TRIGGER 検索_削除 AFTER DELETE ON データ BEGIN\n%1END;").arg(removeRow()));
    // A change to any counted column removes the old row's share and then adds the new one's, so
    // an entry moved to another tab or category leaves its old group and joins its new one.
    c.executeScript(QStringLiteral("CREATE TRIGGER 検索_変更 AFTER UPDATE OF 用途,タブ,カテゴリ,金額 ON データ BEGIN\n%1%2END;")
                        .arg(removeRow(), addRow()));
    t.commit();
    tell(3);
    return true;
}

// indexed_ is fixed here; an index built or dropped later is not seen by this object.
EntrySearch::EntrySearch(db::Connection& c) : c_(c), indexed_(indexPresent(c)) { readNewPurposes(); }

// 検索用途 rows are never deleted and AUTOINCREMENT IDs only grow, so reading IDs above lastPurpose_
// appends the new purposes without rereading the rest.
void EntrySearch::readNewPurposes() {
    if (!indexed_) return;
    db::Rows r(c_, QStringLiteral("SELECT ID, 用途 FROM 検索用途 WHERE ID > ? ORDER BY ID"), {lastPurpose_});
    while (r.next()) {
        const QByteArray text = trimmed(r.bytes(1));
        purposes_.push_back({r.integer(0), searchFold(QString::fromUtf8(text)), text});
        lastPurpose_ = r.integer(0);
    }
}

// Appends an AND clause and its parameter for each condition given, so the caller's SQL must end
// where another AND may follow. With withTab false the caller binds the tab itself as ?1.
QString EntrySearch::conditionSql(QVariantList& params, bool withTab) const {
    QString sql;
    if (withTab && !cond_.tab.isEmpty()) {
        sql += QStringLiteral(" AND タブ = ?");
        params << cond_.tab;
    }
    if (!cond_.category.isEmpty()) {
        sql += QStringLiteral(" AND カテゴリ = ?");
        params << cond_.category;
    }
    if (!cond_.dateFrom.isEmpty()) {
        sql += QStringLiteral(" AND 日付 >= ?");
        params << cond_.dateFrom;
    }
    if (!cond_.dateTo.isEmpty()) {
        sql += QStringLiteral(" AND 日付 <= ?");
        params << cond_.dateTo;
    }
    if (cond_.amountFrom) {
        sql += QStringLiteral(" AND 金額 >= ?");
        params << *cond_.amountFrom;
    }
    if (cond_.amountTo) {
        sql += QStringLiteral(" AND 金額 <= ?");
        params << *cond_.amountTo;
    }
    return sql;
}

void EntrySearch::start(const SearchConditions& conditions) {
    cond_ = conditions;
    const QString folded = searchFold(cond_.text);
    folded_ = folded;
    seen_.clear();
    byText_ = !folded.isEmpty();
    matchedIds_.clear();
    matchedTexts_.clear();
    kept_.reset();
    keptCount_ = 0;
    byPurpose_ = false;
    sparse_.clear();
    sparsePos_ = 0;
    after_.reset();
    atEnd_ = false;
    tabs_.clear();
    // With no tab given, every tab that holds entries is searched in turn. The list is taken from
    // the summary when one exists.
    if (cond_.tab.isEmpty()) {
        const QString sql = summary::present(c_) ? QStringLiteral("SELECT DISTINCT タブ FROM 集計 WHERE タブ IS NOT NULL")
                                                 : QStringLiteral("SELECT DISTINCT タブ FROM データ WHERE タブ IS NOT NULL");
        for (db::Rows r(c_, sql); r.next();) tabs_ << r.text(0);
    } else {
        tabs_ << cond_.tab;
    }
    // Without text or without the index nothing more is prepared; fetch reads by date and tests
    // each purpose as it comes.
    if (!byText_ || !indexed_) return;

    readNewPurposes();
    QJsonArray ids;
    // The match is a substring test on folded text: the folded query カ matches every purpose
    // containing か or カ.
    for (const Purpose& p : purposes_)
        if (p.folded.contains(folded)) {
            ids.append(p.id);
            matchedTexts_.insert(p.text);
        }
    matchedJson_ = QJsonDocument(ids).toJson(QJsonDocument::Compact);
    QVariantList params{matchedJson_};
    QString sql = QStringLiteral("SELECT total(件数), sum(値件数), sum(整数和), sum(小数件数), total(小数和) FROM 検索集計 "
                                 "WHERE 語 IN (SELECT value FROM json_each(?1))");
    if (!cond_.tab.isEmpty()) {
        sql += QStringLiteral(" AND タブ = ?");
        params << cond_.tab;
    }
    if (!cond_.category.isEmpty()) {
        sql += QStringLiteral(" AND カテゴリ = ?");
        params << cond_.category;
    }
    {
        db::Rows r(c_, sql, params);
        if (r.next()) {
            keptCount_ = qint64(r.value(0).toDouble());
            // The kept counts know nothing of dates or amounts, so they stand as totals only when
            // neither is asked. keptCount_ still bounds the candidates and chooses the path.
            if (cond_.dateFrom.isEmpty() && cond_.dateTo.isEmpty() && !cond_.amountFrom && !cond_.amountTo)
                kept_ = SearchTotals{keptCount_, sumOf(r.integer(1), r.integer(2), r.integer(3), r.value(4).toDouble())};
        }
    }
    // No matching purpose in this tab and category, so nothing can match.
    if (keptCount_ == 0) {
        atEnd_ = true;
        return;
    }
    // With 2500 candidates all are read now and handed out in slices; with 5000, byPurpose_ stays
    // false and fetch walks each tab newest first.
    if (keptCount_ > kByPurpose) return;
    byPurpose_ = true;
    QVariantList p{matchedJson_};
    db::Rows r(c_, kColumns + QStringLiteral("WHERE ") + kMatched + conditionSql(p, true) + kOrder, p);
    while (r.next()) sparse_.push_back(entryOf(r));
}

bool EntrySearch::matches(std::string_view purpose) const {
    if (!byText_) return true;
    // The purpose must be one of the matched texts, compared after the same trailing-space trim.
    if (indexed_) return matchedTexts_.contains(trimmed(purpose));
    // Without the index each purpose is folded as it comes, once.
    const QByteArray key = trimmed(purpose);
    auto it = seen_.find(key);
    // Each trimmed purpose is folded once per search and its verdict cached; start clears the
    // cache.
    if (it == seen_.end()) it = seen_.insert(key, searchFold(QString::fromUtf8(key)).contains(folded_));
    return *it;
}

std::vector<FoundEntry> EntrySearch::fetch(int n) {
    std::vector<FoundEntry> out;
    if (atEnd_) return out;
    if (byPurpose_) {
        // Hands out the next n of the presorted list; atEnd_ turns true once the last one is
        // given.
        const size_t end = std::min(sparse_.size(), sparsePos_ + size_t(n));
        out.assign(sparse_.begin() + qsizetype(sparsePos_), sparse_.begin() + qsizetype(end));
        sparsePos_ = end;
        atEnd_ = sparsePos_ >= sparse_.size();
        return out;
    }
    out = fetchByDate(n);
    return out;
}

std::vector<FoundEntry> EntrySearch::fetchByDate(int n) {
    // Each tab's next n results after the last one given, merged.
    std::vector<FoundEntry> merged;
    bool more = false; // a tab may hold more than it gave
    // Taking n from each tab is enough, because the n newest overall must be among the tabs' own n
    // newest.
    for (const QString& tab : tabs_) {
        QVariantList params{tab};
        QString sql = kColumns + QStringLiteral("WHERE タブ = ?1") + conditionSql(params, false);
        if (after_) {
            sql += QStringLiteral(" AND (日付,ID) < (?,?)");
            params << after_->first << after_->second;
        }
        db::Rows r(c_, sql + kOrder, params);
        int taken = 0;
        while (taken < n && r.next()) {
            // Non-matching purposes are skipped without counting toward n, so sparse matches can
            // read far into a tab.
            if (!matches(r.bytes(4))) continue;
            merged.push_back(entryOf(r));
            ++taken;
        }
        // A tab that filled n may hold more; one that gave fewer has run out.
        more = more || taken == n;
    }
    std::sort(merged.begin(), merged.end(), newer);
    // With n = 15 and two tabs giving 6 and 4 results, the 10 are the end. If a tab gives all 15,
    // the search stays open.
    if (merged.size() <= size_t(n) && !more) atEnd_ = true;
    if (merged.size() > size_t(n)) merged.resize(size_t(n));
    // The last result given becomes the resume point of the next call.
    if (!merged.empty()) after_ = std::make_pair(merged.back().date, merged.back().id);
    return merged;
}

SearchTotals EntrySearch::totals() {
    // Totals kept by start answer at once.
    if (kept_) return *kept_;
    // With the index and no candidate purpose, nothing can match.
    if (byText_ && indexed_ && keptCount_ == 0) return {};
    // With no text, or with at most kTotalsByPurpose candidates, one SQL aggregate answers.
    // Otherwise, and always when text is searched without the index, every entry of each tab is
    // scanned.
    if (!byText_ || (indexed_ && keptCount_ <= kTotalsByPurpose)) {
        QVariantList params;
        QString sql = QStringLiteral("SELECT count(*), sum(金額) FROM データ WHERE ");
        if (byText_) {
            params << matchedJson_;
            sql += kMatched;
        } else {
            sql += QStringLiteral("1");
        }
        db::Rows r(c_, sql + conditionSql(params, true), params);
        SearchTotals t;
        if (r.next()) {
            t.count = r.integer(0);
            t.sum = r.value(1);
        }
        return t;
    }
    return scanTotals();
}

// Integers are summed exactly in whole and reals in fraction, then combined by sumOf, so the
// result has the same type SUM would give.
SearchTotals EntrySearch::scanTotals() {
    qint64 count = 0, values = 0, whole = 0, fractions = 0;
    double fraction = 0;
    for (const QString& tab : tabs_) {
        QVariantList params{tab};
        db::Rows r(c_, kColumns + QStringLiteral("WHERE タブ = ?1") + conditionSql(params, false), params);
        while (r.next()) {
            if (!matches(r.bytes(4))) continue;
            ++count;
            // A NULL amount counts as an entry but adds no value.
            if (r.isNull(5)) continue;
            ++values;
            if (r.isInteger(5)) {
                whole += r.integer(5);
            } else {
                ++fractions;
                fraction += r.value(5).toDouble();
            }
        }
    }
    return {count, sumOf(values, whole, fractions, fraction)};
}

// The main query forms with the optional conditions left out or fixed, so their query plans can be
// checked.
QStringList EntrySearch::statements() {
    return {kColumns + QStringLiteral("WHERE ") + kMatched + kOrder,
            kColumns + QStringLiteral("WHERE タブ = ?1 AND 日付 >= ?2 AND (日付,ID) < (?3,?4)") + kOrder,
            QStringLiteral("SELECT count(*), sum(金額) FROM データ WHERE ") + kMatched,
            QStringLiteral("SELECT total(件数) FROM 検索集計 WHERE 語 IN (SELECT value FROM json_each(?1)) AND タブ = ?2")};
}

} // namespace store
