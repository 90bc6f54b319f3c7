#include "store/ChartSums.h"
#include "platform/db/Connection.h"
#include "platform/db/Rows.h"
#include "store/Amount.h"
#include "store/Sql.h"
#include <QDate>
#include <QHash>
#include <map>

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
        {
            db::Rows ordinary(c, sql::kSelectOrdinaryCategories, {tab});
            while (ordinary.next()) {
                const QString name = ordinary.text(0);
                if (index.contains(name)) continue;
                index.insert(name, int(s.categories.size()));
                s.categories.append(name);
            }
        }
        db::Rows rows(c, sql::kSelectCollecting, {tab});
        if (rows.next()) collecting = index.value(rows.text(0), -1);
    } else {
        s.categories.append(category);
    }

    std::vector<Group> groups;
    {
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
