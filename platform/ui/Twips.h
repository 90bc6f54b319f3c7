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

// Geometry in twips. Names: left()/top()/setLeft()/setTop() for the place,
// twipsWidth()/twipsHeight()/setTwipsWidth()/setTwipsHeight() for the size
// (width() and height() stay QWidget's pixels). For a top-level window all
// four are those of the outer frame.
template <class W>
class Twipsed : public W {
public:
    using W::W;
    int left() const { return int(toTwips(this->isWindow() ? this->frameGeometry().x() : this->x())); }
    int top() const { return int(toTwips(this->isWindow() ? this->frameGeometry().y() : this->y())); }
    int twipsWidth() const { return int(toTwips(this->isWindow() ? this->frameGeometry().width() : this->width())); }
    int twipsHeight() const { return int(toTwips(this->isWindow() ? this->frameGeometry().height() : this->height())); }
    void setLeft(double t) { this->move(toPx(t), this->isWindow() ? this->frameGeometry().y() : this->y()); }
    void setTop(double t) { this->move(this->isWindow() ? this->frameGeometry().x() : this->x(), toPx(t)); }
    void setTwipsWidth(double t) { this->resize(qMax(0, toPx(t) - frameExtraW()), this->height()); }
    void setTwipsHeight(double t) { this->resize(this->width(), qMax(0, toPx(t) - frameExtraH())); }

private:
    int frameExtraW() const { return this->isWindow() ? this->frameGeometry().width() - this->width() : 0; }
    int frameExtraH() const { return this->isWindow() ? this->frameGeometry().height() - this->height() : 0; }
};

} // namespace ui
