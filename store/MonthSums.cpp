#include "store/MonthSums.h"
#include "store/AccountingMonth.h"
#include "platform/db/Connection.h"
#include "platform/db/Rows.h"
#include "store/Sql.h"
#include "store/KeptParts.h"
#include "store/Summary.h"
#include <QDate>
#include <QHash>
#include <algorithm>
#include <cmath>
#include <optional>

namespace store {

namespace {

// A long period is cut to the entries' own span beyond this many months.
constexpr int kMaxMonths = 120;

using kept::kParts;
using kept::kWholeDate;
using kept::Part;

// The summary's parts of each category's months, as the engine's SUM() adds
// them: whole numbers exactly, anything else as a floating value.
const QString& kKeptMonths = kept::kMonths;
using kept::kDaySums;
// The same from the entries, for a ledger without the summary. The unary +
// keeps the planner on the (タブ, 日付) index.
const QString kCountedMonths = QStringLiteral(
    "SELECT substr(日付,1,6), +カテゴリ, %1, count(*) FROM データ WHERE タブ = ?1 AND 日付 > ?2 AND 日付 <= ?3 || '99' "
    "AND %2 GROUP BY 1, 2").arg(kParts, kWholeDate);
const QString kFirstLastKept =
    QStringLiteral("SELECT min(期間), max(期間) FROM 集計 WHERE タブ = ?1 AND 形 = 1");
const QString kFirstLastCounted = QStringLiteral(
    "SELECT substr(min(日付),1,6), substr(max(日付),1,6) FROM データ WHERE タブ = ?1 AND %1").arg(kWholeDate);

// Months as one number, so that neighbours differ by one.
int monthNumber(int year, int month) { return year * 12 + month - 1; }
QString monthText(int n) { return QStringLiteral("%1%2").arg(n / 12, 4, 10, QLatin1Char('0')).arg(n % 12 + 1, 2, 10, QLatin1Char('0')); }
QString dayText(int d) { return QStringLiteral("%1").arg(d, 2, 10, QLatin1Char('0')); }

struct Bound {
    int month = 0;
    int day = 0;
};
// A date of eight digits; read by hand, for it runs once per kept row.
std::optional<Bound> bound(QStringView d) {
    if (d.size() != 8) return std::nullopt;
    int v[8];
    for (int i = 0; i < 8; ++i) {
        const char16_t ch = d[i].unicode();
        if (ch < u'0' || ch > u'9') return std::nullopt;
        v[i] = ch - u'0';
    }
    const int month = v[4] * 10 + v[5];
    if (month < 1 || month > 12) return std::nullopt;
    return Bound{monthNumber(v[0] * 1000 + v[1] * 100 + v[2] * 10 + v[3], month), v[6] * 10 + v[7]};
}

// The engine compares names ignoring trailing blanks; so do the columns.
QString key(const QString& name) { return kept::nameKey(name); }

bool isTrue(const QVariant& v) { return !v.isNull() && v.toLongLong() != 0; }

struct Category {
    QString name;
    bool aggregate = false;
    int first = 0, last = 0;
};

// A month's days [first, last] (as day numbers 0 to 99 of the text) and the
// row they belong to, -1 for none.
struct Segment {
    int first, last, row;
    int days() const { return qMax(0, qMin(last, 31) - qMax(first, 1) + 1); }
};

} // namespace

QString MonthSums::monthLabel(int month) const {
    const QString& m = months.at(month);
    const QString start = m.left(4) + QLatin1Char('.') + m.mid(4, 2);
    if (closingDay == 1) return start;
    const QDate first = QDate(m.left(4).toInt(), m.mid(4, 2).toInt(), 1);
    const QDate next = first.addMonths(1);
    // The month ends the day before the closing day of the next; a closing
    // day past the next month's end runs to that month's end.
    const int endDay = closingDay - 1 > next.daysInMonth() ? next.daysInMonth() : closingDay - 1;
    return start + QLatin1Char('.') + m.mid(6, 2) + QStringLiteral("～") + dayText(next.month()) + QLatin1Char('.') +
           dayText(endDay);
}

qint64 MonthSums::average(qint64 sum) const {
    if (months.isEmpty()) return 0;
    return qint64(std::llround(double(sum) / double(months.size())));
}

MonthSums monthSums(db::Connection& c, const QString& tab, const QString& category, const QString& from,
                    const QString& to) {
    MonthSums s;
    std::vector<Category> cats;
    bool monthly = false;
    {
        db::Rows rows(c, sql::kSelectPanelCategories, {tab});
        while (rows.next()) {
            Category cat;
            cat.name = rows.text(0);
            // A collecting category sums its own entries, as on the totals panel.
            if (!rows.isNull(1) && rows.text(1) != QLatin1String("99") && !isTrue(rows.value(3))) {
                cat.aggregate = true;
                cat.first = qMax(0, rows.text(1).trimmed().toInt());
                cat.last = rows.text(2).trimmed().toInt();
            }
            if (cats.empty()) monthly = isTrue(rows.value(4));
            cats.push_back(cat);
        }
    }
    if (monthly) {
        db::Rows tool(c, sql::kSelectClosingDay, {tab});
        if (tool.next()) {
            const QString day = tool.text(0);
            s.closingDay = closingDayOf(&day);
        }
    }
    const int n = int(cats.size());
    QHash<QString, int> column;
    for (int i = n - 1; i >= 0; --i) column.insert(key(cats[size_t(i)].name), i);

    const bool kept = summary::present(c);
    // The period as months and days; an empty start is the first entry's month.
    std::optional<Bound> lo = bound(from), hi = bound(to);
    std::optional<Bound> firstEntry, lastEntry;
    {
        db::Rows rows(c, kept ? kFirstLastKept : kFirstLastCounted, {tab});
        if (rows.next() && !rows.isNull(0)) {
            firstEntry = bound(QString(rows.text(0) + QStringLiteral("01")));
            lastEntry = bound(QString(rows.text(1) + QStringLiteral("31")));
        }
    }
    if (from.isEmpty() && firstEntry) lo = firstEntry;
    if (lo && hi && hi->month - lo->month >= kMaxMonths && firstEntry) {
        if (firstEntry->month > lo->month) lo = firstEntry;
        if (lastEntry->month < hi->month) hi = lastEntry;
    }
    const int d = s.closingDay;
    auto rowMonth = [d](int month, int day) { return d > 1 && day < d ? month - 1 : month; };
    if (!lo || !hi || lo->month > hi->month || (lo->month == hi->month && lo->day > hi->day)) {
        // No month: the categories still head their columns.
        lo.reset();
    }
    const int firstRow = lo ? rowMonth(lo->month, lo->day) : 0;
    const int rowCount = lo ? rowMonth(hi->month, hi->day) - firstRow + 1 : 0;
    for (int r = 0; r < rowCount; ++r) s.months.append(monthText(firstRow + r) + dayText(d));

    std::vector<std::vector<Part>> parts(size_t(rowCount), std::vector<Part>(size_t(n), Part{}));
    auto addTo = [&](int row, const QString& name, const Part& p, int sign) {
        const auto it = column.constFind(key(name));
        if (row < 0 || row >= rowCount || it == column.constEnd()) return;
        parts[size_t(row)][size_t(*it)].add(p, sign);
    };
    auto readPart = [](const db::Rows& rows, int at) {
        return Part{rows.integer(at), rows.integer(at + 1), rows.value(at + 2).toDouble()};
    };

    if (rowCount > 0) {
        // Each calendar month is cut into the days of one row or of none; the
        // cut days are read from the entries, and the longest stretch of one
        // row is the month's kept sum less the others when that reads fewer days.
        struct Cut {
            std::vector<Segment> segments;
            int derived = -1;
        };
        std::vector<Cut> cuts(size_t(hi->month - lo->month + 1));
        for (int m = lo->month; m <= hi->month; ++m) {
            const int a = m == lo->month ? lo->day : 0;
            const int b = m == hi->month ? hi->day : 99;
            std::vector<Segment> all;
            if (a > 0) all.push_back({0, a - 1, -1});
            if (d > 1 && a < d && b >= a) {
                all.push_back({a, qMin(b, d - 1), m - 1 - firstRow});
                if (b >= d) all.push_back({d, b, m - firstRow});
            } else if (b >= a) {
                all.push_back({a, b, rowMonth(m, a) - firstRow});
            }
            if (b < 99) all.push_back({b + 1, 99, -1});
            Cut& cut = cuts[size_t(m - lo->month)];
            int shown = 0, longest = -1;
            for (int i = 0; i < int(all.size()); ++i) {
                if (all[size_t(i)].row < 0) continue;
                shown += all[size_t(i)].days();
                if (longest < 0 || all[size_t(i)].days() > all[size_t(longest)].days()) longest = i;
            }
            if (longest >= 0 && 31 - all[size_t(longest)].days() < shown) {
                cut.derived = longest;
                cut.segments = all;
            } else {
                for (const Segment& g : all)
                    if (g.row >= 0) cut.segments.push_back(g);
            }
        }
        // The months' kept sums go to the stretch derived from them.
        {
            db::Rows rows(c, kept ? kKeptMonths : kCountedMonths, {tab, monthText(lo->month), monthText(hi->month)});
            while (rows.next()) {
                const QString month = rows.text(0);
                const std::optional<Bound> b = bound(QString(month + QStringLiteral("01")));
                if (!b || b->month < lo->month || b->month > hi->month) continue;
                const Cut& cut = cuts[size_t(b->month - lo->month)];
                if (cut.derived >= 0) addTo(cut.segments[size_t(cut.derived)].row, rows.text(1), readPart(rows, 2), 1);
            }
        }
        for (int m = lo->month; m <= hi->month; ++m) {
            const Cut& cut = cuts[size_t(m - lo->month)];
            const int derivedRow = cut.derived >= 0 ? cut.segments[size_t(cut.derived)].row : -1;
            for (int i = 0; i < int(cut.segments.size()); ++i) {
                const Segment& g = cut.segments[size_t(i)];
                if (i == cut.derived || (cut.derived < 0 && g.row < 0)) continue;
                db::Rows rows(c, kDaySums, {tab, monthText(m) + dayText(g.first), monthText(m) + dayText(g.last)});
                while (rows.next()) {
                    const Part p = readPart(rows, 1);
                    addTo(g.row, rows.text(0), p, 1);
                    if (cut.derived >= 0) addTo(derivedRow, rows.text(0), p, -1);
                }
            }
        }
    }

    // Aggregates top down, so a range over an earlier aggregate adds its sum.
    std::vector<std::vector<qint64>> amounts(size_t(rowCount), std::vector<qint64>(size_t(n), 0));
    for (int r = 0; r < rowCount; ++r) {
        std::vector<qint64>& row = amounts[size_t(r)];
        for (int i = 0; i < n; ++i) {
            const Category& cat = cats[size_t(i)];
            if (!cat.aggregate) {
                row[size_t(i)] = parts[size_t(r)][size_t(i)].value();
                continue;
            }
            qint64 sum = 0;
            for (int j = cat.first; j <= qMin(cat.last, n - 1); ++j) sum += row[size_t(j)];
            row[size_t(i)] = sum;
        }
    }

    // The columns shown: every category, or the chosen one.
    std::vector<int> shown;
    if (category.isEmpty()) {
        for (int i = 0; i < n; ++i) shown.push_back(i);
    } else if (const auto it = column.constFind(key(category)); it != column.constEnd()) {
        shown.push_back(*it);
    }
    for (int i : shown) {
        s.categories.append(cats[size_t(i)].name);
        s.aggregate.push_back(cats[size_t(i)].aggregate);
    }
    s.categoryTotals.assign(shown.size(), 0);
    for (int r = 0; r < rowCount; ++r) {
        std::vector<qint64> row;
        qint64 monthTotal = 0;
        for (size_t k = 0; k < shown.size(); ++k) {
            const qint64 v = amounts[size_t(r)][size_t(shown[k])];
            row.push_back(v);
            s.categoryTotals[k] += v;
            // A chosen aggregate is the month's total by itself.
            if (!s.aggregate[k] || shown.size() == 1) monthTotal += v;
        }
        s.amounts.push_back(std::move(row));
        s.monthTotals.push_back(monthTotal);
        s.total += monthTotal;
    }
    return s;
}

} // namespace store
