#pragma once
#include <QString>

#include <QRectF>
#include <QSizeF>

class QChart;
class QPieSeries;
namespace store { struct ChartSums; }

// The three charts of a period's sums, in the program's font and colours,
// every text Japanese. Each is a new chart for a view to take.
namespace charts {

// Each category's total over the period, the largest on top, the amount
// written after the name with thousands separators.
QChart* totalsChart(const store::ChartSums& s);
// Per month (or day) stacked by category, with a legend.
QChart* trendChart(const store::ChartSums& s);
// Each category's share of the positive totals.
QChart* shareChart(const store::ChartSums& s);

// The pie's size (relative, as QPieSeries takes it) that leaves room in
// the plot area for every label drawn outside the pie, the widest of them
// `widestLabel`, so that none is shortened; at most the usual 0.75. Zero
// when the area is too small for labels beside any pie worth seeing.
double pieSizeForLabels(const QRectF& plotArea, const QSizeF& widestLabel, double armFactor);
// Keeps the share chart's pie small enough for its labels whenever its
// plot area changes; labels that cannot fit are hidden (the legend has them).
void fitPieToLabels(QChart* chart, QPieSeries* series);

// The note under the share chart: the categories left out for a negative
// total, or the empty period's note; empty when there is nothing to say.
QString shareNote(const store::ChartSums& s);
// The note under the other charts.
QString emptyNote(const store::ChartSums& s);

// The title of the month (or day) chart's tab: "月別推移" or "日別推移".
QString trendTitle(const store::ChartSums& s);

} // namespace charts
