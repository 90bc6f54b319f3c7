/*
 * A radio button built with its text, on the Twipsed base the other controls use.
 */
#pragma once
#include "platform/ui/Twips.h"
#include <QRadioButton>

namespace ui {

class OptionButton : public Twipsed<QRadioButton> {
public:
    explicit OptionButton(const QString& text, QWidget* parent = nullptr)
        : Twipsed<QRadioButton>(parent) { setText(text); }
};

} // namespace ui
