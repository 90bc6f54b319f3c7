/*
 * Line edit with twips geometry whose read-only state also recolours its background.
 */
#include "platform/ui/TextBox.h"

namespace ui {

TextBox::TextBox(QWidget* parent) : Twipsed<QLineEdit>(parent) {}

void TextBox::setReadOnlyShaded(bool readOnly) {
    setReadOnly(readOnly);
    QPalette p = palette();
    // Editable boxes take the default palette's base colour, which undoes earlier shading.
    p.setColor(QPalette::Base, readOnly ? p.color(QPalette::Button) : QPalette().color(QPalette::Base));
    setPalette(p);
}

} // namespace ui
