#pragma once
#include "platform/ui/Twips.h"
#include <QLabel>

namespace ui {

class Label : public Twipsed<QLabel> {
public:
    explicit Label(QWidget* parent = nullptr) : Twipsed<QLabel>(parent) {}
    QString Caption() const { return text(); }
    void setCaption(const QString& s) { setText(s); }
    bool Bold() const { return font().bold(); }
    void setBold(bool b) { QFont f = font(); f.setBold(b); setFont(f); }
    void setBackColor(const QColor& c) {
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, c);
        setPalette(p);
    }
    void setForeColor(const QColor& c) {
        QPalette p = palette();
        p.setColor(QPalette::WindowText, c);
        setPalette(p);
    }
};

} // namespace ui
