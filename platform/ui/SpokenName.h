#pragma once
#include <QString>

class QWidget;

namespace ui {

// The name a screen reader says for a control: what it holds and, for a
// control of a row (counted from 0), which row: "カテゴリ 3行目".
QString rowName(const QString& what, int row);
void setSpokenName(QWidget* control, const QString& what);
void setSpokenName(QWidget* control, const QString& what, int row);

} // namespace ui
