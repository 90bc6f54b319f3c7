#pragma once
#include "platform/ui/Twips.h"
#include <QKeyEvent>
#include <QPushButton>

namespace ui {

// A push button that Enter presses too, as Space does, when it has the focus.
class CommandButton : public Twipsed<QPushButton> {
public:
    explicit CommandButton(const QString& text, QWidget* parent = nullptr)
        : Twipsed<QPushButton>(parent) { setText(text); setAutoDefault(false); }

protected:
    void keyPressEvent(QKeyEvent* e) override {
        if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !e->isAutoRepeat()) {
            click();
            return;
        }
        QPushButton::keyPressEvent(e);
    }
};

} // namespace ui
