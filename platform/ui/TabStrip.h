#pragma once
#include "platform/ui/Twips.h"
#include <QTabBar>

namespace ui {

// A strip of tabs that starts with two, as the windows expect.
class TabStrip : public Twipsed<QTabBar> {
    Q_OBJECT
public:
    explicit TabStrip(QWidget* parent = nullptr);
};

} // namespace ui
