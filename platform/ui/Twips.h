#pragma once
#include <QFont>
#include <QString>
#include <QWidget>

// Positions and sizes are given in twips (1440 per inch); at 96 dpi a pixel
// is 15 twips.
namespace ui {

constexpr int kTwipsPerPixel = 15;
int toPx(double twips);
double toTwips(int px);

// Places a child control: left, top, width, height in twips.
void place(QWidget* w, int left, int top, int width, int height);

// The window font, "ＭＳ Ｐゴシック", at the given point size.
QFont programFont(double points = 9, bool bold = false);

// Sets a widget's object name to a control-array member's name: "Combo2(5)".
QString arrayName(const QString& base, int index);

// Geometry in twips under the names the windows use. For a top-level window
// Left/Top/Width/Height are those of the outer frame.
template <class W>
class Twipsed : public W {
public:
    using W::W;
    int Left() const { return int(toTwips(this->isWindow() ? this->frameGeometry().x() : this->x())); }
    int Top() const { return int(toTwips(this->isWindow() ? this->frameGeometry().y() : this->y())); }
    int Width() const { return int(toTwips(this->isWindow() ? this->frameGeometry().width() : this->width())); }
    int Height() const { return int(toTwips(this->isWindow() ? this->frameGeometry().height() : this->height())); }
    void setLeft(double t) { this->move(toPx(t), this->isWindow() ? this->frameGeometry().y() : this->y()); }
    void setTop(double t) { this->move(this->isWindow() ? this->frameGeometry().x() : this->x(), toPx(t)); }
    void setWidth(double t) { this->resize(qMax(0, toPx(t) - frameExtraW()), this->height()); }
    void setHeight(double t) { this->resize(this->width(), qMax(0, toPx(t) - frameExtraH())); }
    bool Visible() const { return !this->isHidden(); }
    void setVisibleState(bool v) { this->setVisible(v); }

private:
    int frameExtraW() const { return this->isWindow() ? this->frameGeometry().width() - this->width() : 0; }
    int frameExtraH() const { return this->isWindow() ? this->frameGeometry().height() - this->height() : 0; }
};

} // namespace ui
