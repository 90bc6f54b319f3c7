#pragma once
#include "platform/ui/Twips.h"
#include <QLineEdit>

namespace ui {

class TextBox : public Twipsed<QLineEdit> {
public:
    explicit TextBox(QWidget* parent = nullptr);
    // setReadOnly, and the look that goes with it: read-only boxes take the
    // button-face colour, editable ones the window colour.
    void setReadOnlyShaded(bool readOnly);
};

} // namespace ui
