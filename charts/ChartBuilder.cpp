/*
 * Turns store::ChartSums into Qt charts that share one look from newChart, axes from amountAxis,
 * categoryAxis and fitAmounts, and colours from categoryColour by category index. totalsChart
 * draws one horizontal bar per category, trendChart stacks each category's amounts per day or
 * month, and shareChart draws a pie of the positive totals. When nothing was counted, or for the
 * pie when no total is positive, the chart is returned with no series. fitPieToLabels keeps the
 * pie small enough for its labels whenever the plot area changes, and emptyNote, shareNote and
 * trendTitle give the texts shown with the charts.
 */
#include "charts/ChartBuilder.h"
#include "charts/ChartParts.h"
#include "platform/ui/Twips.h"
#include "store/ChartSums.h"
#include "store/Amount.h"
#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QHorizontalBarSeries>
#include <QLegend>
#include <QFontMetricsF>
#include <QPalette>
#include <QPieSeries>
#include <QPieSlice>
#include <QStackedBarSeries>
#include <QValueAxis>
#include <algorithm>
#include <numeric>

namespace charts {

namespace {

QString amountText(qint64 v) { return store::groupDigits(QString::number(v)); }

// Twenty colours that stay apart, one per category in ID order, the same in
// every chart (the theme's own run out after five and fade to white).
QColor categoryColour(int i) {
    static const QRgb colours[] = {0x1f77b4, 0xff7f0e, 0x2ca02c, 0xd62728, 0x9467bd, 0x8c564b, 0xe377c2,
                                   0x7f7f7f, 0xbcbd22, 0x17becf, 0xaec7e8, 0xffbb78, 0x98df8a, 0xff9896,
                                   0xc5b0d5, 0xc49c94, 0xf7b6d2, 0xc7c7c7, 0xdbdb8d, 0x9edae5};
    // The index wraps after twenty, so the twenty-first category (index 20) reuses the first
    // colour.
    return QColor(colours[i % int(std::size(colours))]);
}

} // namespace

QChart* newChart() {
    auto* chart = new QChart;
    chart->setBackgroundBrush(QApplication::palette().window());
    chart->setBackgroundRoundness(0);
    chart->setMargins(QMargins(4, 4, 4, 4));
    chart->setFont(ui::programFont());
    chart->legend()->setFont(ui::programFont());
    chart->legend()->hide();
    // Axis labels in the Japanese way of writing numbers: 1,000,000.
    chart->setLocale(QLocale(QLocale::Japanese, QLocale::Japan));
    chart->setLocalizeNumbers(true);
    chart->setAnimationOptions(QChart::NoAnimation);
    return chart;
}

QValueAxis* amountAxis() {
    auto* axis = new QValueAxis;
    axis->setTitleText(QStringLiteral("金額"));
    axis->setTitleFont(ui::programFont());
    axis->setLabelsFont(ui::programFont());
    axis->setLabelFormat(QStringLiteral("%.0f"));
    return axis;
}

QBarCategoryAxis* categoryAxis(const QStringList& labels, const QString& title) {
    auto* axis = new QBarCategoryAxis;
    axis->append(labels);
    axis->setTitleText(title);
    axis->setTitleFont(ui::programFont());
    axis->setLabelsFont(ui::programFont());
    return axis;
}

// Zero is always inside the range: 300..900 becomes 0..900 and -500..-100 becomes -500..0. If both
// bounds are zero the range is 0..1000, and nice numbers then round it outward.
void fitAmounts(QValueAxis* axis, qint64 low, qint64 high) {
    low = std::min<qint64>(low, 0);
    high = std::max<qint64>(high, 0);
    if (low == high) high = 1000;
    axis->setRange(double(low), double(high));
    axis->applyNiceNumbers();
}

namespace {

// A daily key is YYYYMMDD, so "20240307" gives "7". Otherwise the first six digits give the month,
// so "202403" gives "2024.03".
QString bucketLabel(const store::ChartSums& s, const QString& key) {
    if (s.daily) return QString::number(key.mid(6, 2).toInt());
    return key.left(4) + QLatin1Char('.') + key.mid(4, 2);
}

} // namespace

QChart* totalsChart(const store::ChartSums& s) {
    QChart* chart = newChart();
    if (!s.counted) return chart;
    std::vector<int> order(s.categories.size());
    std::iota(order.begin(), order.end(), 0);
    // The axis draws its first category at the bottom: the largest goes last.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return s.totals[size_t(a)] < s.totals[size_t(b)]; });
    auto* set = new QBarSet(QStringLiteral("合計"));
    // The chart has a single set in a single colour, so bars are told apart by their labels, which
    // carry the category and its total.
    set->setColor(categoryColour(0));
    set->setBorderColor(categoryColour(0));
    QStringList labels;
    qint64 low = 0, high = 0;
    for (int i : order) {
        const qint64 v = s.totals[size_t(i)];
        *set << double(v);
        labels << s.categories[i] + QStringLiteral("　") + amountText(v);
        low = std::min(low, v);
        high = std::max(high, v);
    }
    auto* series = new QHorizontalBarSeries;
    series->append(set);
    series->setBarWidth(0.7);
    chart->addSeries(series);
    QBarCategoryAxis* names = categoryAxis(labels, QString());
    QValueAxis* amounts = amountAxis();
    fitAmounts(amounts, low, high);
    chart->addAxis(names, Qt::AlignLeft);
    chart->addAxis(amounts, Qt::AlignBottom);
    series->attachAxis(names);
    series->attachAxis(amounts);
    return chart;
}

QChart* trendChart(const store::ChartSums& s) {
    QChart* chart = newChart();
    if (!s.counted) return chart;
    auto* series = new QStackedBarSeries;
    series->setBarWidth(0.7);
    // Positive and negative amounts stack apart, each from zero.
    std::vector<qint64> up(size_t(s.buckets.size()), 0), down(size_t(s.buckets.size()), 0);
    for (int c = 0; c < s.categories.size(); ++c) {
        const std::vector<qint64>& row = s.amounts[size_t(c)];
        // Categories that are zero in every bucket stay out of the series and the legend. Colours
        // still follow the index c, so the other categories keep their colours.
        if (std::all_of(row.begin(), row.end(), [](qint64 v) { return v == 0; })) continue;
        auto* set = new QBarSet(s.categories[c]);
        set->setColor(categoryColour(c));
        set->setBorderColor(categoryColour(c));
        for (size_t b = 0; b < row.size(); ++b) {
            *set << double(row[b]);
            (row[b] > 0 ? up : down)[b] += row[b];
        }
        series->append(set);
    }
    chart->addSeries(series);
    QStringList labels;
    for (const QString& key : s.buckets) labels << bucketLabel(s, key);
    // A daily chart's title takes its year and month from the first bucket, so "20240301" gives
    // 日（2024年3月）.
    const QString title = s.daily ? QStringLiteral("日（%1年%2月）").arg(s.buckets.value(0).left(4), QString::number(s.buckets.value(0).mid(4, 2).toInt()))
                                  : QStringLiteral("月");
    QBarCategoryAxis* buckets = categoryAxis(labels, title);
    // The axis would shorten a label wider than its bar to "...": a month's
    // days get a smaller font instead, a year's months stand up.
    buckets->setTruncateLabels(false);
    if (s.daily)
        buckets->setLabelsFont(ui::programFont(7));
    else if (labels.size() > 8)
        buckets->setLabelsAngle(-90);
    QValueAxis* amounts = amountAxis();
    fitAmounts(amounts, *std::min_element(down.begin(), down.end()), *std::max_element(up.begin(), up.end()));
    chart->addAxis(buckets, Qt::AlignBottom);
    chart->addAxis(amounts, Qt::AlignLeft);
    series->attachAxis(buckets);
    series->attachAxis(amounts);
    chart->legend()->setAlignment(Qt::AlignRight);
    chart->legend()->show();
    return chart;
}

QChart* shareChart(const store::ChartSums& s) {
    QChart* chart = newChart();
    qint64 whole = 0;
    // Only positive totals make up the whole. Negative ones are left out of the pie and listed by
    // shareNote.
    for (qint64 v : s.totals) whole += std::max<qint64>(v, 0);
    if (whole == 0) return chart;
    auto* series = new QPieSeries;
    series->setPieSize(0.75);
    for (int c = 0; c < s.categories.size(); ++c) {
        const qint64 v = s.totals[size_t(c)];
        if (v <= 0) continue;
        QPieSlice* slice = series->append(s.categories[c], double(v));
        slice->setColor(categoryColour(c));
        slice->setBorderColor(QApplication::palette().window().color());
        // For example, 250 of a whole of 1000 is 25.0, labelled with "25.0%". QLocale::c keeps the
        // decimal point the same whatever the system locale is.
        const double pct = 100.0 * double(v) / double(whole);
        slice->setLabel(QStringLiteral("%1 %2%").arg(s.categories[c], QLocale::c().toString(pct, 'f', 1)));
        slice->setLabelFont(ui::programFont());
        // Slivers' labels would pile up on each other.
        slice->setProperty("labelWanted", pct >= 3.0);
        slice->setLabelVisible(pct >= 3.0);
    }
    chart->addSeries(series);
    fitPieToLabels(chart, series);
    chart->legend()->setAlignment(Qt::AlignRight);
    // The legend gives every slice's name and share, the slivers' too.
    chart->legend()->show();
    return chart;
}

// Returns the pie size as a fraction of the plot area's shorter side, or 0 when the labels cannot
// fit. For a 400×300 area, a 60×16 label and arm 0.15: roomX 134, roomY 128, radius 111.3, size
// min(0.75, 222.6/300) = 0.742.
double pieSizeForLabels(const QRectF& plotArea, const QSizeF& widestLabel, double armFactor) {
    constexpr double kUsual = 0.75, kSmallest = 0.3;
    // A little room past the label and around the arm's bend.
    constexpr double kPad = 6;
    const double shorter = std::min(plotArea.width(), plotArea.height());
    // An empty or inverted area leaves no room, so the labels are hidden.
    if (shorter <= 0) return 0;
    // The label stands beside the arm's end, r·(1 + arm) from the centre,
    // sideways (at most its width) and up or down (at most its height).
    const double roomX = plotArea.width() / 2 - widestLabel.width() - kPad;
    const double roomY = plotArea.height() / 2 - widestLabel.height() - kPad;
    const double radius = std::min(roomX, roomY) / (1 + armFactor);
    const double size = std::min(kUsual, 2 * radius / shorter);
    // A pie smaller than 0.3 of the side would be too small, so the labels are dropped instead.
    return size < kSmallest ? 0 : size;
}

void fitPieToLabels(QChart* chart, QPieSeries* series) {
    // The size is recomputed on each plotAreaChanged because the room for labels depends on the
    // area. The series is the connection's context, so the lambda stops being called once the
    // series is destroyed.
    QObject::connect(chart, &QChart::plotAreaChanged, series, [series](const QRectF& area) {
        QSizeF widest;
        // The arm of 0.15 applies when no slice wants a label. Otherwise the factor of the last
        // such slice is used.
        double arm = 0.15;
        for (const QPieSlice* slice : series->slices()) {
            if (slice->label().isEmpty() || slice->property("labelWanted").toBool() == false) continue;
            const QFontMetricsF fm(slice->labelFont());
            widest = widest.expandedTo(QSizeF(fm.horizontalAdvance(slice->label()), fm.height()));
            arm = slice->labelArmLengthFactor();
        }
        const double size = pieSizeForLabels(area, widest, arm);
        const bool labels = size > 0;
        // When labels cannot fit, the pie returns to 0.75 and every label is hidden, leaving the
        // legend to name the slices.
        series->setPieSize(labels ? size : 0.75);
        for (QPieSlice* slice : series->slices())
            slice->setLabelVisible(labels && slice->property("labelWanted").toBool());
    });
}

QString emptyNote(const store::ChartSums& s) {
    return s.counted ? QString() : QStringLiteral("この期間の記帳はありません。");
}

// Lists the categories left out of the pie for a negative total, with their amounts. It returns an
// empty string when there are none, and the no-entries text when nothing was counted.
QString shareNote(const store::ChartSums& s) {
    if (!s.counted) return emptyNote(s);
    QStringList left;
    for (int c = 0; c < s.categories.size(); ++c)
        if (s.totals[size_t(c)] < 0)
            left << QStringLiteral("%1（%2）").arg(s.categories[c], amountText(s.totals[size_t(c)]));
    if (left.isEmpty()) return {};
    return QStringLiteral("合計がマイナスのため円グラフに含めていないカテゴリ：") + left.join(QStringLiteral("、"));
}

QString trendTitle(const store::ChartSums& s) {
    return s.daily ? QStringLiteral("日別推移") : QStringLiteral("月別推移");
}

} // namespace charts
