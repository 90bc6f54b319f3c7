#pragma once
#include "platform/ui/Twips.h"
#include <QGroupBox>

namespace ui {

class Frame : public Twipsed<QGroupBox> {
public:
    explicit Frame(const QString& caption, QWidget* parent = nullptr) : Twipsed<QGroupBox>(parent) {
        setTitle(caption);
    }
};

} // namespace ui
