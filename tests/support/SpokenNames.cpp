/*
 * Lists the input controls of a window that would be announced without a name. Each child widget
 * is filtered through isInputControl and isPartOfAnother. Its accessibility name is then read, and
 * a name that only repeats its value is treated as no name.
 */
#include "tests/support/SpokenNames.h"
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QTabBar>
#include <QWidget>

namespace {

bool isInputControl(const QWidget* w) {
    // A read-only box that takes no focus only shows text, so it is not an input.
    if (auto* edit = qobject_cast<const QLineEdit*>(w))
        return !(edit->isReadOnly() && edit->focusPolicy() == Qt::NoFocus);
    return qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractButton*>(w) ||
           qobject_cast<const QAbstractSlider*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QTabBar*>(w);
}

// Inside a control that speaks for it.
bool isPartOfAnother(const QWidget* w, const QWidget* window) {
    // The walk up stops at the window, so the window itself never makes a control a part.
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p) ||
            qobject_cast<const QTabBar*>(p) || qobject_cast<const QAbstractScrollArea*>(p))
            return true;
    return false;
}

} // namespace

QStringList unnamedInputControls(const QWidget* window) {
    QStringList out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // Child widgets that are windows of their own are left to be checked on their own.
        if (w->isWindow() || !isInputControl(w) || isPartOfAnother(w, window)) continue;
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        // A widget without an accessibility interface counts as unnamed.
        const QString name = a ? a->text(QAccessible::Name).trimmed() : QString();
        // A drop-down here gives its value as its name: that is no name of its own.
        const bool onlyValue = a && name == a->text(QAccessible::Value).trimmed() && w->accessibleName().isEmpty() &&
                               a->relations(QAccessible::Label).isEmpty();
        if (name.isEmpty() || onlyValue)
            out << QStringLiteral("%1 %2").arg(QString::fromLatin1(w->metaObject()->className()), w->objectName());
    }
    return out;
}
