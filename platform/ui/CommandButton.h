#pragma once
#include "platform/ui/Twips.h"
#include <QPushButton>

namespace ui {

class CommandButton : public Twipsed<QPushButton> {
public:
    explicit CommandButton(const QString& caption, QWidget* parent = nullptr)
        : Twipsed<QPushButton>(parent) { setText(caption); setAutoDefault(false); }
    QString Caption() const { return text(); }
};

} // namespace ui
