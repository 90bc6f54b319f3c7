/*
 * Delivers Qt events at once: every pending deferred deletion, or one committed input-method text
 * to a single widget.
 */
#include "tests/support/Controls.h"
#include <QCoreApplication>
#include <QEvent>
#include <QInputMethodEvent>

void flushDeferredDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

void commitInput(QWidget* target, const QString& text) {
    QInputMethodEvent e;
    e.setCommitString(text);
    QCoreApplication::sendEvent(target, &e);
}
