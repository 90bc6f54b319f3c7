/*
 * A QCheckBox built on the Twipsed template, with nothing added.
 */
#pragma once
#include "platform/ui/Twips.h"
#include <QCheckBox>

namespace ui {

class CheckBox : public Twipsed<QCheckBox> {
public:
    explicit CheckBox(QWidget* parent = nullptr) : Twipsed<QCheckBox>(parent) {}
};

} // namespace ui
