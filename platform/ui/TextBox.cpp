#include "platform/ui/TextBox.h"

namespace ui {

TextBox::TextBox(QWidget* parent) : Twipsed<QLineEdit>(parent) {}

void TextBox::setLocked(bool locked) {
    setReadOnly(locked);
    QPalette p = palette();
    p.setColor(QPalette::Base, locked ? p.color(QPalette::Button) : QPalette().color(QPalette::Base));
    setPalette(p);
}

void TextBox::setBorderless() { setFrame(false); }

} // namespace ui
