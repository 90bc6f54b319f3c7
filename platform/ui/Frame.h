#pragma once
#include "platform/ui/Twips.h"
#include <QGroupBox>

namespace ui {

// A classic group box: an etched border whose top line carries the caption,
// with the contents (placed in twips from the frame's corner) inside.
class Frame : public Twipsed<QGroupBox> {
public:
    explicit Frame(const QString& caption, QWidget* parent = nullptr) : Twipsed<QGroupBox>(parent) {
        setTitle(caption);
    }
    // The border's top line, in pixels from the frame's top.
    int borderTop() const;
    // Where the caption is drawn.
    QRect captionRect() const;

protected:
    void paintEvent(QPaintEvent* e) override;
};

} // namespace ui
