#pragma once
#include "platform/ui/Twips.h"
#include <QLineEdit>

namespace ui {

class TextBox : public Twipsed<QLineEdit> {
public:
    explicit TextBox(QWidget* parent = nullptr);
    QString Text() const { return text(); }
    void setTextValue(const QString& s) { setText(s); }
    bool Locked() const { return isReadOnly(); }
    // Locked boxes take the button-face colour, editable ones the window colour.
    void setLocked(bool locked);
    void setPasswordChar() { setEchoMode(QLineEdit::Password); }
    void setBorderless();
};

} // namespace ui
