#pragma once
#include <QString>

class QChart;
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

// The note under the share chart: the categories left out for a negative
// total, or the empty period's note; empty when there is nothing to say.
QString shareNote(const store::ChartSums& s);
// The note under the other charts.
QString emptyNote(const store::ChartSums& s);

// The title of the month (or day) chart's tab: "月別推移" or "日別推移".
QString trendTitle(const store::ChartSums& s);

} // namespace charts
