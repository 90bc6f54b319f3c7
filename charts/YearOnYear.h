#pragma once
#include <QString>
#include <QStringList>
#include <vector>

class QChart;
namespace store { class Session; }

// "前年比較": each month of the period beside the same month a year earlier.
namespace charts {

struct YearOnYear {
    // Each (accounting) month of the period: "2024.03".
    QStringList labels;
    std::vector<qint64> current;
    // The same month a year earlier.
    std::vector<qint64> previous;
};

// The month totals of the tab (or of the chosen category) over the period and
// over the period a year earlier, from the kept month sums. An engine failure
// is thrown: run it inside store::attempt.
YearOnYear yearOnYear(store::Session& ledger, const QString& tab, const QString& category, const QString& from,
                      const QString& to);

// Two bars a month, the earlier year's first; a bar's tooltip tells both
// amounts and the difference.
QChart* yearOnYearChart(const YearOnYear& y);
// The tooltip of month i.
QString yearOnYearTip(const YearOnYear& y, int i);
// The note under the chart: empty unless the period has no month.
QString yearOnYearNote(const YearOnYear& y);

} // namespace charts
