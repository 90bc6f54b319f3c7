#pragma once
#include <QString>
#include <array>

// One row of the totals panel.
struct TotalsRow {
    QString name;
    QString total = QStringLiteral("0");
    QString range;
    bool bold = false;
    bool visible = true;
};

using TotalsPanel = std::array<TotalsRow, 20>;
