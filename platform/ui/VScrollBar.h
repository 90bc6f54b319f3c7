#pragma once
#include "platform/ui/Twips.h"
#include <QScrollBar>

namespace ui {

// A vertical scroll bar whose range starts at 0.
class VScrollBar : public Twipsed<QScrollBar> {
public:
    explicit VScrollBar(QWidget* parent = nullptr) : Twipsed<QScrollBar>(Qt::Vertical, parent) {
        setRange(0, 32767);
    }
};

} // namespace ui
