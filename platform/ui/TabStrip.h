#pragma once
#include "platform/ui/Twips.h"
#include <QTabBar>

namespace ui {

// A strip of tabs that starts with two, as the windows expect.
class TabStrip : public Twipsed<QTabBar> {
    Q_OBJECT
public:
    explicit TabStrip(QWidget* parent = nullptr);
    int Count() const { return count(); }
    QString Caption(int i) const { return tabText(i); }
    void setCaption(int i, const QString& s) { setTabText(i, s); }
    void Add() { addTab(QString()); }
    int SelectedIndex() const { return currentIndex(); }
    void setSelectedIndex(int i) { setCurrentIndex(i); }
    QString SelectedCaption() const { return tabText(currentIndex()); }

signals:
    void Click();
};

} // namespace ui
