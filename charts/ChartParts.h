#pragma once
#include <QString>
#include <QStringList>

class QBarCategoryAxis;
class QChart;
class QValueAxis;

// The pieces every chart of the window is made of.
namespace charts {

// A bare chart in the windows' font on the windows' background.
QChart* newChart();
// The 金額 axis and an axis of named bars, in the windows' font.
QValueAxis* amountAxis();
QBarCategoryAxis* categoryAxis(const QStringList& labels, const QString& title);
// A value axis from the lowest to the highest value, zero always inside.
void fitAmounts(QValueAxis* axis, qint64 low, qint64 high);

} // namespace charts
