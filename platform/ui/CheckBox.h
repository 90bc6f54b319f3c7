#pragma once
#include "platform/ui/Twips.h"
#include <QCheckBox>

namespace ui {

class CheckBox : public Twipsed<QCheckBox> {
public:
    explicit CheckBox(QWidget* parent = nullptr) : Twipsed<QCheckBox>(parent) {}
    int Value() const { return isChecked() ? 1 : 0; }
    void setValue(int v) { setChecked(v != 0); }
};

} // namespace ui
