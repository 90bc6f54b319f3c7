#include "store/Summary.h"
#include "store/Sql.h"
#include "platform/db/Connection.h"
#include "platform/db/Rows.h"
#include "platform/db/Transaction.h"
#include <QRegularExpression>

namespace store {

namespace summary {

namespace {

const QStringList kTriggers = {QStringLiteral("集計_追加"), QStringLiteral("集計_削除"), QStringLiteral("集計_変更")};

// The pieces of a row's key and amount, for a row named r (new, old, or a
// column of データ when r is empty).
QString col(const QString& r, const char* name) {
    return r.isEmpty() ? QString::fromUtf8(name) : r + QLatin1Char('.') + QString::fromUtf8(name);
}
// GLOB compares bytes, so a date with a trailing blank is not a whole date:
// it stays with its own text, which the engine compares ignoring the blank.
QString form(const QString& r) {
    const QString d = col(r, "日付");
    return QStringLiteral("(typeof(%1) = 'text' AND %1 GLOB '[0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9]')").arg(d);
}
QString period(const QString& r) {
    return QStringLiteral("CASE WHEN %1 THEN substr(%2,1,6) ELSE %2 END").arg(form(r), col(r, "日付"));
}
QString match(const QString& r) {
    return QStringLiteral("タブ IS %1 AND カテゴリ IS %2 AND 形 = %3 AND 期間 IS %4")
        .arg(col(r, "タブ"), col(r, "カテゴリ"), form(r), period(r));
}

QString addRow() {
    return QStringLiteral(
               "INSERT INTO 集計 (タブ,カテゴリ,形,期間,件数,値件数,整数和,小数件数,小数和) "
               "SELECT new.タブ,new.カテゴリ,%1,%2,0,0,0,0,0.0 WHERE NOT EXISTS (SELECT 1 FROM 集計 WHERE %3);\n"
               "UPDATE 集計 SET 件数 = 件数 + 1, 値件数 = 値件数 + (new.金額 IS NOT NULL), 整数和 = 整数和 + %4, "
               "小数件数 = 小数件数 + %5, 小数和 = 小数和 + %6 WHERE %3;\n")
        .arg(form("new"), period("new"), match("new"), wholePart("new"), isFractionPart("new"), fractionPart("new"));
}

QString removeRow() {
    // The floating part starts again from zero when its last value goes, so
    // no rounding residue outlives the values it came from.
    return QStringLiteral(
               "UPDATE 集計 SET 件数 = 件数 - 1, 値件数 = 値件数 - (old.金額 IS NOT NULL), 整数和 = 整数和 - %2, "
               "小数件数 = 小数件数 - %3, 小数和 = CASE WHEN 小数件数 - %3 = 0 THEN 0.0 ELSE 小数和 - %4 END WHERE %1;\n"
               "DELETE FROM 集計 WHERE %1 AND 件数 = 0;\n")
        .arg(match("old"), wholePart("old"), isFractionPart("old"), fractionPart("old"));
}

// The grouped parts of the entries, as the summary holds them.
QString grouped(const QString& where) {
    return QStringLiteral(
               "SELECT タブ, カテゴリ, %1 AS 形, (%2) COLLATE RTRIM AS 期間, count(*), count(金額), sum(%3), "
               "sum(%4), total(%5) FROM データ %6 GROUP BY 1,2,3,4")
        .arg(form({}), period({}), wholePart({}), isFractionPart({}), fractionPart({}), where);
}

const QString kColumns = QStringLiteral(
    "タブ TEXT COLLATE RTRIM, カテゴリ TEXT COLLATE RTRIM, 形 INTEGER, 期間 TEXT COLLATE RTRIM, "
    "件数 INTEGER, 値件数 INTEGER, 整数和 INTEGER, 小数件数 INTEGER, 小数和 REAL");

// The sum of summary rows selected by a condition, as SUM() over their
// entries gives it: NULL without amounts, whole while all are whole.
QString partsSum(const QString& parts) {
    return QStringLiteral(
               "(SELECT CASE WHEN sum(r) > 0 THEN total(i) + total(f) WHEN sum(v) > 0 THEN sum(i) END FROM (%1))")
        .arg(parts);
}

const QString kCategories = QStringLiteral("FROM (SELECT DISTINCT カテゴリ名称 FROM カテゴリ WHERE タブ名称 = ?1) c ;");

} // namespace

QString wholePart(const QString& r) {
    return QStringLiteral("CASE WHEN typeof(%1) = 'integer' THEN %1 ELSE 0 END").arg(col(r, "金額"));
}
// SUM() reads text and blobs by their leading number and then gives a floating result.
QString isFractionPart(const QString& r) {
    return QStringLiteral("(typeof(%1) IN ('real','text','blob'))").arg(col(r, "金額"));
}
QString fractionPart(const QString& r) {
    return QStringLiteral("CASE WHEN typeof(%1) IN ('real','text','blob') THEN CAST(%1 AS REAL) ELSE 0.0 END")
        .arg(col(r, "金額"));
}
bool present(db::Connection& c) {
    db::Rows r(c, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE (type = 'table' AND name = ?1) "
                                 "OR (type = 'trigger' AND tbl_name = 'データ' AND name IN (?2,?3,?4))"),
               {kTable, kTriggers[0], kTriggers[1], kTriggers[2]});
    return r.next() && r.integer(0) == 4;
}

void drop(db::Connection& c) {
    for (const QString& t : kTriggers) c.execute(QStringLiteral("DROP TRIGGER IF EXISTS ") + t);
    c.execute(QStringLiteral("DROP TABLE IF EXISTS 集計"));
}

void create(db::Connection& c, const Progress& progress) {
    drop(c);
    c.execute(QStringLiteral("CREATE TABLE 集計 (%1)").arg(kColumns));
    qint64 first = 0, last = -1;
    {
        db::Rows r(c, QStringLiteral("SELECT min(ID), max(ID) FROM データ"));
        if (r.next() && !r.isNull(0)) {
            first = r.integer(0);
            last = r.integer(1);
        }
    }
    if (last >= first) {
        // Read in slices of IDs so that the progress can be told; the slices'
        // groups are gathered and merged once at the end.
        c.execute(QStringLiteral("CREATE TEMP TABLE 集計_作業 (%1)").arg(kColumns));
        const QString slice = QStringLiteral("INSERT INTO temp.集計_作業 ") + grouped(QStringLiteral("WHERE ID >= ? AND ID < ?"));
        constexpr qint64 kSlice = 65536;
        const qint64 total = last - first + 1;
        for (qint64 from = first; from <= last; from += kSlice) {
            c.execute(slice, {from, from + kSlice});
            if (progress) progress(qMin(total, from + kSlice - first), total);
        }
        c.execute(QStringLiteral(
            "INSERT INTO 集計 SELECT タブ,カテゴリ,形,期間,sum(件数),sum(値件数),sum(整数和),sum(小数件数),"
            "CASE WHEN sum(小数件数) > 0 THEN total(小数和) ELSE 0.0 END FROM temp.集計_作業 GROUP BY 1,2,3,4"));
        c.execute(QStringLiteral("DROP TABLE temp.集計_作業"));
    }
    c.execute(QStringLiteral("CREATE INDEX 集計_鍵 ON 集計 (タブ, カテゴリ, 形, 期間)"));
    c.executeScript(QStringLiteral("CREATE TRIGGER 集計_追加 AFTER INSERT ON データ BEGIN\n%1END;").arg(addRow()));
    c.executeScript(QStringLiteral("CREATE TRIGGER 集計_削除 AFTER DELETE ON データ BEGIN\n%1END;").arg(removeRow()));
    c.executeScript(QStringLiteral("CREATE TRIGGER 集計_変更 AFTER UPDATE OF 日付,タブ,カテゴリ,金額 ON データ BEGIN\n%1%2END;")
                        .arg(removeRow(), addRow()));
}

bool ensure(db::Connection& c, const Progress& progress) {
    if (present(c)) return false;
    db::Transaction tx(c);
    create(c, progress);
    tx.commit();
    return true;
}

void rebuild(db::Connection& c) {
    db::Transaction tx(c);
    create(c);
    tx.commit();
}

QString sumAllStatement() {
    return QStringLiteral("SELECT c.カテゴリ名称, %1 ").arg(partsSum(QStringLiteral(
               "SELECT 値件数 AS v, 整数和 AS i, 小数件数 AS r, 小数和 AS f FROM 集計 "
               "WHERE タブ = ?1 AND カテゴリ = c.カテゴリ名称"))) +
           kCategories;
}

namespace {

// The union of signed summary and entry parts that sumBetween adds up, with
// its bound values in the order of their places. The months it cuts hold
// whole amounts only, so the entries of a cut day sum to a whole number.
struct Parts {
    QString tab;
    QStringList selects;
    QVariantList params;

    // Summary rows of the tab's category meeting a condition on 形 and 期間.
    void kept(const QString& where, const QVariantList& values, bool minus = false) {
        const QString s = minus ? QStringLiteral("-") : QString();
        selects << QStringLiteral("SELECT %1値件数, %1整数和, %1小数件数, %1小数和 FROM 集計 "
                                  "WHERE タブ = ? AND カテゴリ = c.カテゴリ名称 AND %2")
                       .arg(s, where);
        params << tab << values;
    }
    // The category's entries of dates from lo (inclusive) up to hi
    // (exclusive, or inclusive when closed), all forms alike; those of other
    // forms than eight digits are taken back from the summary's rows, which
    // count them apart.
    void entries(const QString& lo, const QString& hi, bool closed, bool minus = false) {
        const QString s = minus ? QStringLiteral("-") : QString();
        const QString upTo = closed ? QStringLiteral("<=") : QStringLiteral("<");
        selects << QStringLiteral("SELECT %1count(金額), %1coalesce(sum(金額), 0), 0, 0.0 FROM データ "
                                  "WHERE タブ = ? AND カテゴリ = c.カテゴリ名称 AND 日付 >= ? AND 日付 %2 ?")
                       .arg(s, upTo);
        params << tab << lo << hi;
        kept(QStringLiteral("形 = 0 AND 期間 >= ? AND 期間 %1 ?").arg(upTo), {lo, hi}, !minus);
    }

    // The dates of month m (six digits) from lo (inclusive, empty: the
    // month's start) to hi (exclusive, empty: its end): the entries of the
    // days inside, or the month's kept sum less those of the days outside.
    void cut(const QString& m, const QString& lo, const QString& hi) {
        const QString last = m + QStringLiteral("99");
        const int loDay = lo.isEmpty() ? 1 : qBound(1, lo.mid(6, 2).toInt(), 32);
        const int hiDay = hi.isEmpty() ? 32 : qBound(1, hi.mid(6, 2).toInt(), 32);
        const int inside = hiDay - loDay, outside = (loDay - 1) + (32 - hiDay);
        if (outside < inside) {
            kept(QStringLiteral("形 = 1 AND 期間 = ?"), {m});
            if (!lo.isEmpty()) entries(m, lo, false, true);
            if (!hi.isEmpty()) entries(hi, last, true, true);
        } else if (hi.isEmpty()) {
            entries(lo.isEmpty() ? m : lo, last, true);
        } else {
            entries(lo.isEmpty() ? m : lo, hi, false);
        }
    }
};

// What the summary holds of the tab's categories dated within the months
// from first to last (texts of six digits): the entries, and whether any
// amount among them is other than a whole number (fractions, texts and
// blobs are counted apart).
struct Within {
    qint64 entries = 0;
    bool fractions = false;
};
Within within(db::Connection& c, const QString& tab, const QString& first, const QString& last) {
    db::Rows r(c, QStringLiteral("SELECT total(s.件数), total(s.小数件数) FROM (SELECT DISTINCT カテゴリ名称 AS k FROM カテゴリ "
                                 "WHERE タブ名称 = ?1) c JOIN 集計 s ON s.タブ = ?1 AND s.カテゴリ = c.k AND s.形 IN (0, 1) "
                                 "AND s.期間 >= ?2 AND s.期間 <= ?3"),
               {tab, first, last + QStringLiteral("99")});
    Within w;
    if (r.next()) {
        w.entries = qint64(r.value(0).toDouble());
        w.fractions = r.value(1).toDouble() > 0;
    }
    return w;
}

} // namespace

db::Recordset sumBetween(db::Connection& c, const QString& tab, const QString& from, const QString& to,
                         qint64 fewEntries) {
    const QString first = from.left(6);
    const QString last = to.isEmpty() ? QString() : to.left(6);
    // A month with a fraction among its amounts is summed from its entries
    // alone: a floating sum taken apart again would not be the engine's own.
    const Within cut = within(c, tab, first, last.isEmpty() ? first : last);
    if (cut.fractions || (!to.isEmpty() && cut.entries < fewEntries))
        return to.isEmpty() ? c.query(sql::kSumSince, {tab, from}) : c.query(sql::kSumMonth, {tab, from, to});
    Parts p{tab, {}, {}};
    if (to.isEmpty()) {
        p.cut(first, from, {});
        p.kept(QStringLiteral("形 = 1 AND 期間 > ?"), {first});
        p.kept(QStringLiteral("形 = 0 AND 期間 >= ?"), {from});
    } else if (first == last) {
        p.cut(first, from, to);
        p.kept(QStringLiteral("形 = 0 AND 期間 >= ? AND 期間 < ?"), {from, to});
    } else {
        p.cut(first, from, {});
        p.kept(QStringLiteral("形 = 1 AND 期間 > ? AND 期間 < ?"), {first, last});
        p.cut(last, {}, to);
        p.kept(QStringLiteral("形 = 0 AND 期間 >= ? AND 期間 < ?"), {from, to});
    }
    const QString sql = QStringLiteral("SELECT c.カテゴリ名称, %1 FROM (SELECT DISTINCT カテゴリ名称 FROM カテゴリ WHERE タブ名称 = ?) c ;")
                            .arg(partsSum(QStringLiteral("SELECT 0 AS v, 0 AS i, 0 AS r, 0.0 AS f UNION ALL ") +
                                          p.selects.join(QStringLiteral(" UNION ALL "))));
    return c.query(sql, p.params << tab);
}

bool wholeDate(const QString& date) {
    static const QRegularExpression digits(QStringLiteral("^[0-9]{8}$"));
    return digits.match(date).hasMatch();
}

Counts counts(db::Connection& c, const QString& tab) {
    db::Rows r(c, QStringLiteral("SELECT total(件数), total(CASE WHEN 形 = 0 AND 期間 IS NULL THEN 件数 END) "
                                 "FROM 集計 WHERE タブ = ?"),
               {tab});
    Counts n;
    if (r.next()) {
        n.all = qint64(r.value(0).toDouble());
        n.undated = qint64(r.value(1).toDouble());
    }
    return n;
}

qint64 entryCount(db::Connection& c) {
    if (!present(c)) return c.query(sql::kCountEntries).field(0).toLongLong();
    return qint64(c.query(QStringLiteral("SELECT total(件数) FROM 集計")).field(0).toDouble());
}

} // namespace summary

bool summaryMatchesEntries(db::Connection& c) {
    if (!summary::present(c)) return false;
    // Each group of the entries must find its own row, and there must be no
    // other rows; the floating part may differ by the order of its additions.
    db::Rows r(c, QStringLiteral(
                      "WITH e(タブ,カテゴリ,形,期間,n,v,i,r,f) AS (%1) "
                      "SELECT (SELECT count(*) FROM e), (SELECT count(*) FROM 集計), (SELECT count(*) FROM e WHERE "
                      "NOT EXISTS (SELECT 1 FROM 集計 s WHERE s.タブ IS e.タブ AND s.カテゴリ IS e.カテゴリ AND "
                      "s.形 = e.形 AND s.期間 IS e.期間 AND s.件数 = e.n AND s.値件数 = e.v AND s.整数和 = e.i AND "
                      "s.小数件数 = e.r AND abs(s.小数和 - e.f) <= 1e-9 * max(1.0, abs(e.f))))")
                      .arg(summary::grouped({})));
    return r.next() && r.integer(0) == r.integer(1) && r.integer(2) == 0;
}

} // namespace store
