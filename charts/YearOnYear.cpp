/*
 * Gathers the month totals of a period and of the same months a year earlier, and draws them as
 * paired bars with a tooltip on hover. yearOnYear reads both periods from the stored month sums
 * and pairs each current month with its earlier twin by key, so labels, current and previous
 * always have one entry per current month. yearOnYearChart, the tooltip and the note read only
 * that struct; the chart's hover handler keeps its own copy of it.
 */
#include "charts/YearOnYear.h"
#include "charts/ChartParts.h"
#include "store/Amount.h"
#include "store/MonthSums.h"
#include "store/Session.h"
#include "store/Summary.h"
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QCursor>
#include <QLegend>
#include <QToolTip>
#include <QValueAxis>
#include <algorithm>

namespace charts {

namespace {

// A date bound a year earlier; anything but a whole date stays as it is.
QString yearEarlier(const QString& d) {
    // "20240305" becomes "20230305": only the four year digits change, zero-padded to four places,
    // and the rest of the text is kept as it is.
    if (!store::summary::wholeDate(d)) return d;
    return QStringLiteral("%1").arg(d.left(4).toInt() - 1, 4, 10, QLatin1Char('0')) + d.mid(4);
}

QString amountText(qint64 v) { return store::groupDigits(QString::number(v)); }

} // namespace

YearOnYear yearOnYear(store::Session& ledger, const QString& tab, const QString& category, const QString& from,
                      const QString& to) {
    YearOnYear y;
    const store::MonthSums now = store::monthSums(ledger.connection(), tab, category, from, to);
    // A period with no months returns empty vectors, which makes the chart bare and the note
    // appear.
    if (now.months.isEmpty()) return y;
    // An open start is the first month shown, a year earlier.
    const QString start = from.isEmpty() ? now.months.first() : from;
    const store::MonthSums before = store::monthSums(ledger.connection(), tab, category, yearEarlier(start), yearEarlier(to));
    // With a category chosen, its column is the month's total.
    const std::vector<qint64>& nowTotals = now.monthTotals;
    const std::vector<qint64>& beforeTotals = before.monthTotals;
    // Indexes monthTotals by position in months, so the two are read as parallel lists.
    for (int m = 0; m < now.months.size(); ++m) {
        const QString& key = now.months[m];
        y.labels.append(key.left(4) + QLatin1Char('.') + key.mid(4, 2));
        y.current.push_back(nowTotals[size_t(m)]);
        const qsizetype earlier = before.months.indexOf(yearEarlier(key));
        // A current month with no match a year earlier counts as 0, so previous stays the same
        // length as current.
        y.previous.push_back(earlier < 0 ? 0 : beforeTotals[size_t(earlier)]);
    }
    return y;
}

QString yearOnYearTip(const YearOnYear& y, int i) {
    // An index outside the months, as a hover can give, yields an empty tooltip.
    if (i < 0 || i >= y.labels.size()) return {};
    const qint64 now = y.current[size_t(i)], before = y.previous[size_t(i)];
    const qint64 diff = now - before;
    // "+" is added only for a positive difference; zero shows no sign, and a negative one keeps
    // the minus that QString::number puts on it.
    return QStringLiteral("%1\n今年：%2\n前年：%3\n差：%4%5")
        .arg(y.labels[i], amountText(now), amountText(before), diff > 0 ? QStringLiteral("+") : QString(),
             amountText(diff));
}

QString yearOnYearNote(const YearOnYear& y) {
    return y.labels.isEmpty() ? QStringLiteral("この期間には比べる月がありません。") : QString();
}

QChart* yearOnYearChart(const YearOnYear& y) {
    QChart* chart = newChart();
    // Returning early also keeps minmax_element below from dereferencing the end of empty vectors.
    if (y.labels.isEmpty()) return chart;
    auto* before = new QBarSet(QStringLiteral("前年"));
    before->setColor(QColor(0xaec7e8));
    before->setBorderColor(QColor(0xaec7e8));
    auto* now = new QBarSet(QStringLiteral("今年"));
    now->setColor(QColor(0x1f77b4));
    now->setBorderColor(QColor(0x1f77b4));
    // The earlier year's set is appended first, so its bar stands on the left of each month.
    for (size_t i = 0; i < y.current.size(); ++i) {
        *before << double(y.previous[i]);
        *now << double(y.current[i]);
    }
    auto* series = new QBarSeries;
    series->append(before);
    series->append(now);
    series->setBarWidth(0.8);
    chart->addSeries(series);
    // The same tooltip over either bar of a month.
    QObject::connect(series, &QBarSeries::hovered, chart, [y](bool on, int index, QBarSet*) {
        if (on)
            QToolTip::showText(QCursor::pos(), yearOnYearTip(y, index));
        else
            QToolTip::hideText();
    });
    QBarCategoryAxis* months = categoryAxis(y.labels, QStringLiteral("月"));
    months->setTruncateLabels(false);
    // More than eight month labels are turned upright so they do not overlap.
    if (y.labels.size() > 8) months->setLabelsAngle(-90);
    QValueAxis* amounts = amountAxis();
    const auto [lowNow, highNow] = std::minmax_element(y.current.begin(), y.current.end());
    const auto [lowBefore, highBefore] = std::minmax_element(y.previous.begin(), y.previous.end());
    // The range covers both years together, e.g. current 5000..9000 and previous -2000..7000 give
    // -2000..9000, so neither set is cut off.
    fitAmounts(amounts, std::min(*lowNow, *lowBefore), std::max(*highNow, *highBefore));
    chart->addAxis(months, Qt::AlignBottom);
    chart->addAxis(amounts, Qt::AlignLeft);
    series->attachAxis(months);
    series->attachAxis(amounts);
    chart->legend()->setAlignment(Qt::AlignTop);
    chart->legend()->show();
    return chart;
}

} // namespace charts
