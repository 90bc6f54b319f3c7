/*
 * Sets up the drop-down, announces aboutToShowPopup before the list opens and, while number typing
 * is on, takes digit keys before QComboBox does. typeNumber gathers digits typed within the
 * keyboard input interval into a number. It then selects the item whose text parses to that value.
 */
#include "platform/ui/ComboBox.h"
#include <QApplication>
#include <QDateTime>
#include <QKeyEvent>
#include <QLineEdit>

namespace ui {

ComboBox::ComboBox(Style style, QWidget* parent) : Twipsed<QComboBox>(parent) {
    setEditable(style == Style::Editable);
    if (isEditable()) {
        setInsertPolicy(QComboBox::NoInsert);
        // An editable box neither adds typed text to the list nor offers completions.
        setCompleter(nullptr);
    }
    setMaxVisibleItems(20);
}

void ComboBox::clearAll() {
    clear();
    if (isEditable()) clearEditText();
}

void ComboBox::setCurrentText(const QString& s) {
    if (isEditable()) {
        setEditText(s);
        return;
    }
    setCurrentIndex(findText(s, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void ComboBox::showPopup() {
    emit aboutToShowPopup();
    QComboBox::showPopup();
}

void ComboBox::keyPressEvent(QKeyEvent* e) {
    if (numberTyping_ && typeNumber(e)) return;
    Twipsed<QComboBox>::keyPressEvent(e);
}

bool ComboBox::typeNumber(QKeyEvent* e) {
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    if (e->text().size() != 1) return false;
    const int digit = e->text().at(0).digitValue();
    if (digit < 0) return false;
    // Digits typed close together make one number, as letters make one word.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // The digits also restart after two, so a third quick digit begins a new number.
    if (now - lastDigitAt_ > QApplication::keyboardInputInterval() || typedDigits_.size() >= 2) typedDigits_.clear();
    lastDigitAt_ = now;
    auto itemOf = [this](const QString& digits) {
        const int value = digits.toInt();
        for (int i = 0; i < count(); ++i) {
            bool ok = false;
            // The ok check keeps items that do not parse (and so give 0) from matching a typed
            // "0".
            if (itemText(i).toInt(&ok) == value && ok) return i;
        }
        return -1;
    };
    // With items "01" to "31", typing "1" selects "01", and a quick "2" then makes "12" and
    // selects "12".
    typedDigits_ += QChar(u'0' + digit);
    int i = itemOf(typedDigits_);
    // "4" then "5" is no day: the second digit starts a number of its own.
    if (i < 0 && typedDigits_.size() > 1) {
        typedDigits_ = QString(QChar(u'0' + digit));
        i = itemOf(typedDigits_);
    }
    if (i >= 0 && i != currentIndex()) {
        setCurrentIndex(i);
        // activated is emitted as if the user had picked the item from the list.
        emit activated(i);
    }
    // Every plain digit is consumed, even one that matched nothing, so QComboBox's own text search
    // never sees it.
    return true;
}

} // namespace ui
