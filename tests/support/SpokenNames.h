#pragma once
#include <QStringList>

class QWidget;

// The controls of a window that take input (text and drop-down boxes, check
// and option boxes, buttons, sliders, grids, tab strips) for which the
// accessibility interface gives no name, as "class objectName". Parts of a
// composite control (a drop-down's text box, a grid's scroll bars, a strip's
// arrows) and caption boxes that take no focus are not counted.
QStringList unnamedInputControls(const QWidget* window);
