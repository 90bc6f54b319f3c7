#pragma once

class QAbstractButton;
class QWidget;

namespace ui {

// Escape presses the window's closing button only when the key reaches the
// window itself. An open drop-down list or completion list, a cell editor,
// an input method and a message box each get the key first and keep it; so
// does any control that acts on Escape. (A shortcut would be asked before
// any of them and could close the window under an open list.)
void pressOnEscape(QWidget* window, QAbstractButton* button);

} // namespace ui
