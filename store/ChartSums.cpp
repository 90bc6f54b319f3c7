#include "store/ChartSums.h"
#include "platform/db/Connection.h"
#include "platform/db/Rows.h"
#include "store/Amount.h"
#include "store/KeptParts.h"
#include "store/PeriodRows.h"
#include "store/Sql.h"
#include "store/Summary.h"
#include <QDate>
#include <QHash>
#include <map>
#include <optional>

namespace store {

namespace {

// Beyond this many buckets a period is cut to the entries' own span.
constexpr int kMaxFilled = 120;

QDate monthOf(const QString& key) { return QDate::fromString(key.left(6) + QStringLiteral("01"), QStringLiteral("yyyyMMdd")); }

// A bound's day; "31" (or any day past the end) closes its month.
QDate dayOf(const QString& key) {
    const QDate month = monthOf(key);
    if (!month.isValid()) return {};
    bool ok = false;
    const int d = key.mid(6, 2).toInt(&ok);
    if (!ok || key.size() < 8) return {};
    return QDate(month.year(), month.month(), qBound(1, d, month.daysInMonth()));
}

// Every bucket from first to last, or nothing when they are not dates or too far apart.
QStringList fill(bool daily, const QString& first, const QString& last) {
    QStringList keys;
    QDate a = daily ? dayOf(first) : monthOf(first);
    const QDate b = daily ? dayOf(last) : monthOf(last);
    if (!a.isValid() || !b.isValid() || a > b) return keys;
    const QString format = daily ? QStringLiteral("yyyyMMdd") : QStringLiteral("yyyyMM");
    for (; a <= b; a = daily ? a.addDays(1) : a.addMonths(1)) {
        if (keys.size() == kMaxFilled) return {};
        keys.append(a.toString(format));
    }
    return keys;
}

struct Group {
    int category;
    QString key;
    qint64 sum;
};

// A whole date's month as one number (neighbours differ by one) and its day
// as written (00 to 99); nothing for any other text.
struct Day {
    int month;
    int day;
};
std::optional<Day> wholeDay(const QString& d) {
    if (!summary::wholeDate(d)) return std::nullopt;
    const int month = d.mid(4, 2).toInt();
    if (month < 1 || month > 12) return std::nullopt;
    return Day{d.left(4).toInt() * 12 + month - 1, d.mid(6, 2).toInt()};
}
QString monthText(int n) {
    return QStringLiteral("%1%2").arg(n / 12, 4, 10, QLatin1Char('0')).arg(n % 12 + 1, 2, 10, QLatin1Char('0'));
}
QString dayText(int month, int day) { return monthText(month) + QStringLiteral("%1").arg(day, 2, 10, QLatin1Char('0')); }
// The days of a month's calendar between two day numbers.
int daysBetween(int a, int b) { return qMax(0, qMin(b, 31) - qMax(a, 1) + 1); }

kept::Part readPart(const db::Rows& rows, int at, int entriesAt) {
    return {rows.integer(at), rows.integer(at + 1), rows.value(at + 2).toDouble(), rows.integer(entriesAt)};
}

// Each category's sum per calendar month of a period with whole-date bounds:
// whole months from the kept summary, a month cut by a bound from the entries
// of the shorter side of the cut, entries without a whole date from the
// summary's own rows. Categories go by their name without trailing blanks,
// as the engine matches them. Nothing when the period does not suit.
std::optional<std::map<std::pair<QString, QString>, kept::Part>> keptMonthSums(db::Connection& c, const QString& tab,
                                                                               const QString& from, const QString& to) {
    const std::optional<Day> lo = wholeDay(from), hi = wholeDay(to);
    if (!lo || !hi || lo->month > hi->month || hi->month - lo->month >= kMaxFilled || !summary::present(c))
        return std::nullopt;
    std::map<std::pair<QString, QString>, kept::Part> sums; // (month or date, name) -> parts
    auto add = [&](const QString& key, const QString& name, const kept::Part& p, int sign) {
        sums[{key, kept::nameKey(name)}].add(p, sign);
    };
    auto addDays = [&](int month, int a, int b, int sign) {
        db::Rows rows(c, kept::kDays, {tab, dayText(month, a), dayText(month, b)});
        while (rows.next()) add(monthText(month), rows.text(0), readPart(rows, 1, 4), sign);
    };
    // Months read whole from the summary, less what lies outside the period.
    std::vector<bool> whole(size_t(hi->month - lo->month + 1), true);
    for (int m = lo->month; m <= hi->month; ++m) {
        const int a = m == lo->month ? lo->day : 0;
        const int b = m == hi->month ? hi->day : 99;
        if (a == 0 && b == 99) continue;
        const int inside = daysBetween(a, b);
        if (inside <= 31 - inside) {
            whole[size_t(m - lo->month)] = false;
            if (a <= b) addDays(m, a, b, 1);
            continue;
        }
        if (a > 0) addDays(m, 0, a - 1, -1);
        if (b < 99) addDays(m, b + 1, 99, -1);
    }
    {
        db::Rows rows(c, kept::kMonths, {tab, monthText(lo->month), monthText(hi->month)});
        while (rows.next()) {
            const QString month = rows.text(0);
            const std::optional<Day> d = wholeDay(month + QStringLiteral("01"));
            if (d && d->month >= lo->month && d->month <= hi->month && whole[size_t(d->month - lo->month)])
                add(month, rows.text(1), readPart(rows, 2, 5), 1);
        }
    }
    db::Rows other(c, kept::kOtherDates, {tab, from, to});
    while (other.next()) add(other.text(0).left(6), other.text(1), readPart(other, 2, 5), 1);
    return sums;
}

} // namespace

ChartSums chartSums(db::Connection& c, const QString& tab, const QString& category, const QString& from,
                    const QString& to) {
    ChartSums s;
    s.daily = from.size() >= 8 && to.size() >= 8 && from.left(6) == to.left(6);
    const int keyLength = s.daily ? 8 : 6;

    // Category of each stored name, by exact text as the table format matches them.
    QHash<QString, int> index;
    int collecting = -1;
    if (category.isEmpty()) {
        for (const QString& name : ordinaryCategories(c, tab)) {
            if (index.contains(name)) continue;
            index.insert(name, int(s.categories.size()));
            s.categories.append(name);
        }
        const QString collectingName = collectingCategory(c, tab);
        if (!collectingName.isNull()) collecting = index.value(collectingName, -1);
    } else {
        s.categories.append(category);
    }

    std::vector<Group> groups;
    if (const auto keptSums = s.daily ? std::nullopt : keptMonthSums(c, tab, from, to)) {
        QHash<QString, int> byKey;
        for (int k = 0; k < s.categories.size(); ++k)
            if (!byKey.contains(kept::nameKey(s.categories[k]))) byKey.insert(kept::nameKey(s.categories[k]), k);
        const QString chosen = kept::nameKey(category);
        for (const auto& [where, part] : *keptSums) {
            if (part.entries <= 0) continue;
            const QString& name = where.second;
            int k = 0;
            if (category.isEmpty()) {
                k = byKey.value(name, -1);
                if (k < 0 && name != QStringLiteral("累計")) k = collecting;
            } else if (name != chosen) {
                k = -1;
            }
            if (k >= 0) groups.push_back({k, where.first, part.value()});
        }
    } else {
        db::Rows rows(c, category.isEmpty() ? sql::kSelectChartSums : sql::kSelectChartSumsOfCategory,
                      category.isEmpty() ? QVariantList{tab, from, to, keyLength}
                                         : QVariantList{tab, from, to, keyLength, category});
        while (rows.next()) {
            int k = 0;
            if (category.isEmpty()) {
                const QString name = rows.text(0);
                k = index.value(name, -1);
                // The table format's 累計 column takes entries filed under
                // that name: they belong to no category.
                if (k < 0 && name != QStringLiteral("累計")) k = collecting;
            }
            if (k < 0) continue;
            groups.push_back({k, rows.text(1), wholeAmount(rows.value(2))});
        }
    }

    // The period's buckets, then any entry's that lies outside them (dates
    // that are not dates still compare as text).
    std::map<QString, int> buckets;
    QStringList filled = fill(s.daily, from, to);
    if (filled.isEmpty() && !groups.empty()) {
        QString first = groups.front().key, last = first;
        for (const Group& g : groups) {
            first = qMin(first, g.key);
            last = qMax(last, g.key);
        }
        filled = fill(s.daily, first, last);
    }
    for (const QString& k : filled) buckets.emplace(k, 0);
    for (const Group& g : groups) buckets.emplace(g.key, 0);
    for (auto& [key, i] : buckets) {
        i = int(s.buckets.size());
        s.buckets.append(key);
    }

    s.totals.assign(size_t(s.categories.size()), 0);
    s.amounts.assign(size_t(s.categories.size()), std::vector<qint64>(size_t(s.buckets.size()), 0));
    for (const Group& g : groups) {
        s.totals[size_t(g.category)] += g.sum;
        s.amounts[size_t(g.category)][size_t(buckets.at(g.key))] += g.sum;
        s.counted = true;
    }
    return s;
}

} // namespace store
