/*
 * Builds screen-reader names, adding a one-based row number for controls that sit in a row.
 */
#include "platform/ui/SpokenName.h"
#include <QWidget>

namespace ui {

// The row is counted from 0, so row 2 is spoken as 3.
QString rowName(const QString& what, int row) { return QStringLiteral("%1 %2行目").arg(what).arg(row + 1); }

void setSpokenName(QWidget* control, const QString& what) { control->setAccessibleName(what); }

void setSpokenName(QWidget* control, const QString& what, int row) { control->setAccessibleName(rowName(what, row)); }

} // namespace ui
