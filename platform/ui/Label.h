#pragma once
#include "platform/ui/Twips.h"
#include <QLabel>

namespace ui {

class Label : public Twipsed<QLabel> {
public:
    explicit Label(QWidget* parent = nullptr) : Twipsed<QLabel>(parent) {}
    QString Caption() const { return text(); }
    void setCaption(const QString& s);
    bool Bold() const { return font().bold(); }
    void setBold(bool b);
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
    // Shrink to fit: a caption wider than the box is drawn at a smaller
    // font, never clipped, and the box's tooltip holds it whole. The font
    // set before this is the largest used.
    void setShrinkToFit(bool on);
    // A tooltip of its own, kept instead of the caption when the box fits.
    void setOwnToolTip(const QString& tip);
    bool shrinksToFit() const { return shrink_; }
    // The width the caption may take, in pixels.
    int textRoom() const;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void fit();
    int roomAt(const QFont& f) const;

    bool shrink_ = false;
    QString ownTip_;
    double fullPoints_ = 0;
};

} // namespace ui
