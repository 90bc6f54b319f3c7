/*
 * Makes Escape click a given button once the key press reaches the window itself, through an event
 * filter that the window owns.
 */
#include "platform/ui/WindowKeys.h"
#include <QAbstractButton>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace ui {

namespace {

// Sees the window's own key presses: those no control inside took.
class EscapeToButton : public QObject {
public:
    EscapeToButton(QWidget* window, QAbstractButton* button) : QObject(window), window_(window), button_(button) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != window_ || event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // Only plain Escape is handled. With a modifier, or once the button is gone and the
        // QPointer has cleared, the key passes on.
        if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier || !button_) return false;
        if (button_->isEnabled()) button_->click();
        // The key is consumed even when the button is disabled, so a greyed button does not let
        // Escape go further.
        return true;
    }

private:
    QWidget* window_;
    QPointer<QAbstractButton> button_;
};

} // namespace

void pressOnEscape(QWidget* window, QAbstractButton* button) {
    window->installEventFilter(new EscapeToButton(window, button));
}

} // namespace ui
