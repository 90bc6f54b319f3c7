/*
 * Twips-sized tab bar created holding two untitled tabs.
 */
#include "platform/ui/TabStrip.h"

namespace ui {

TabStrip::TabStrip(QWidget* parent) : Twipsed<QTabBar>(parent) {
    setExpanding(false);
    setDrawBase(true);
    addTab(QString());
    addTab(QString());
}

} // namespace ui
