#pragma once
#include "platform/ui/Twips.h"
#include <QScrollBar>

namespace ui {

// Value runs from 0 to Max; Change is valueChanged, which fires after each move.
class VScrollBar : public Twipsed<QScrollBar> {
public:
    explicit VScrollBar(QWidget* parent = nullptr) : Twipsed<QScrollBar>(Qt::Vertical, parent) {
        setRange(0, 32767);
    }
    int Value() const { return value(); }
    void setValueTo(int v) { setValue(v); }
    int Max() const { return maximum(); }
    void setMax(int m) { setRange(0, m); }
    int SmallChange() const { return singleStep(); }
    void setSmallChange(int s) { setSingleStep(s); }
    int LargeChange() const { return pageStep(); }
    void setLargeChange(int s) { setPageStep(s); }
};

} // namespace ui
