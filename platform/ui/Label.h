#pragma once
#include "platform/ui/Twips.h"
#include <QLabel>

namespace ui {

class Label : public Twipsed<QLabel> {
public:
    explicit Label(QWidget* parent = nullptr) : Twipsed<QLabel>(parent) {}
    // QLabel's, then fitted again when the label shrinks to fit.
    void setText(const QString& s);
    bool bold() const { return font().bold(); }
    // Also fits the text again when the label shrinks to fit.
    void setBold(bool b);
    void setBackgroundColor(const QColor& c) {
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, c);
        setPalette(p);
    }
    void setTextColor(const QColor& c) {
        QPalette p = palette();
        p.setColor(QPalette::WindowText, c);
        setPalette(p);
    }
    // Shrink to fit: a text wider than the box is drawn at a smaller
    // font, never clipped, and the box's tooltip holds it whole. The font
    // set before this is the largest used.
    void setShrinkToFit(bool on);
    // A tooltip of its own, kept instead of the text when the box fits.
    void setOwnToolTip(const QString& tip);
    bool shrinksToFit() const { return shrink_; }
    // The width the text may take, in pixels.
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
