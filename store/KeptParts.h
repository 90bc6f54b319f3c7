#pragma once
#include <QString>
#include <QtGlobal>
#include <cmath>

// Sums of a tab's entries per stored category as the engine's SUM() adds
// them, read from the kept summary 集計 for whole months and from the
// entries for the days a period cuts off. Private to store/.
namespace store::kept {

// Entries the summary keeps by month: dates of exactly eight digits.
inline const QString kWholeDate =
    QStringLiteral("typeof(日付) = 'text' AND 日付 GLOB '[0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9]'");

// The parts of the entries' amounts: whole numbers, the count of others, their floating sum.
inline const QString kParts = QStringLiteral(
    "sum(CASE WHEN typeof(金額) = 'integer' THEN 金額 ELSE 0 END), "
    "sum(typeof(金額) IN ('real','text','blob')), "
    "total(CASE WHEN typeof(金額) IN ('real','text','blob') THEN CAST(金額 AS REAL) ELSE 0.0 END)");

// Each category's kept months: ?1 the tab, ?2 and ?3 the first and last month (YYYYMM).
inline const QString kMonths = QStringLiteral(
    "SELECT 期間, カテゴリ, 整数和, 小数件数, 小数和, 件数 FROM 集計 WHERE タブ = ?1 AND 形 = 1 AND 期間 >= ?2 "
    "AND 期間 <= ?3");
// Entries without a whole date between two bounds (kept under their own date).
inline const QString kOtherDates = QStringLiteral(
    "SELECT 期間, カテゴリ, 整数和, 小数件数, 小数和, 件数 FROM 集計 WHERE タブ = ?1 AND 形 = 0 AND 期間 >= ?2 "
    "AND 期間 <= ?3");
// Days of one month between two whole-date bounds, per category. The unary +
// keeps the planner on the (タブ, 日付) index.
inline const QString kDaysOf = QStringLiteral(
    "SELECT +カテゴリ, %1%3 FROM データ WHERE タブ = ?1 AND 日付 >= ?2 AND 日付 <= ?3 AND %2 GROUP BY 1");
// With the entries' count last (the charts weigh their cuts by it).
inline const QString kDays = kDaysOf.arg(kParts, kWholeDate, QStringLiteral(", count(*)"));
// Without it, for readers that need only the sums.
inline const QString kDaySums = kDaysOf.arg(kParts, kWholeDate, QString());

struct Part {
    qint64 whole = 0;
    qint64 fractions = 0;
    double fraction = 0;
    qint64 entries = 0;

    void add(const Part& p, int sign) {
        whole += sign * p.whole;
        fractions += sign * p.fractions;
        fraction += sign * p.fraction;
        entries += sign * p.entries;
    }
    // As SUM() gives it, read as a whole number.
    qint64 value() const { return fractions > 0 ? qint64(std::llround(double(whole) + fraction)) : whole; }
};

// The engine compares category names ignoring trailing blanks; so do the sums.
inline QString nameKey(const QString& name) {
    qsizetype n = name.size();
    while (n > 0 && name[n - 1] == QLatin1Char(' ')) --n;
    return name.left(n);
}

} // namespace store::kept
