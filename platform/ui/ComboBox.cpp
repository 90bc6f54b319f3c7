#include "platform/ui/ComboBox.h"
#include <QLineEdit>

namespace ui {

ComboBox::ComboBox(Style style, QWidget* parent) : Twipsed<QComboBox>(parent) {
    setEditable(style == Style::Editable);
    if (isEditable()) {
        setInsertPolicy(QComboBox::NoInsert);
        setCompleter(nullptr);
    }
    setMaxVisibleItems(20);
    connect(this, &QComboBox::activated, this, [this](int) { emit Click(); });
}

void ComboBox::Clear() {
    clear();
    if (isEditable()) clearEditText();
}

void ComboBox::setTextValue(const QString& s) {
    if (isEditable()) {
        setEditText(s);
        return;
    }
    setCurrentIndex(findText(s, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void ComboBox::showPopup() {
    emit DropDown();
    QComboBox::showPopup();
}

} // namespace ui
