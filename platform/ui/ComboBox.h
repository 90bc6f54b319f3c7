#pragma once
#include "platform/ui/Twips.h"
#include <QComboBox>

namespace ui {

// A list-only or editable drop-down. aboutToShowPopup is announced before the
// list opens, so a handler can fill it.
class ComboBox : public Twipsed<QComboBox> {
    Q_OBJECT
public:
    enum class Style { ListOnly, Editable };
    explicit ComboBox(Style style = Style::ListOnly, QWidget* parent = nullptr);

    // Empties the list and, unlike clear(), the typed text of an editable box
    // too, even when the list was already empty.
    void clearAll();
    // List-only: selects the item with that text and, unlike QComboBox's,
    // none when the text is absent. Editable: sets the typed text.
    void setCurrentText(const QString& s);

    void showPopup() override;

    // For a list of numbers ("01" to "31"): typed digits pick the item of
    // that value, so "7" picks "07" as "07" does, and "1" then "2" picks "12".
    void setNumberTyping(bool on) { numberTyping_ = on; }

protected:
    void keyPressEvent(QKeyEvent* e) override;

signals:
    void aboutToShowPopup();

private:
    // True when the key was a digit and picked (or began) a number.
    bool typeNumber(QKeyEvent* e);

    bool numberTyping_ = false;
    QString typedDigits_;
    qint64 lastDigitAt_ = 0;
};

} // namespace ui
