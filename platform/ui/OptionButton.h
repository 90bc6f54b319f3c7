#pragma once
#include "platform/ui/Twips.h"
#include <QRadioButton>

namespace ui {

class OptionButton : public Twipsed<QRadioButton> {
public:
    explicit OptionButton(const QString& caption, QWidget* parent = nullptr)
        : Twipsed<QRadioButton>(parent) { setText(caption); }
    bool Value() const { return isChecked(); }
    void setValue(bool v) { setChecked(v); }
};

} // namespace ui
