/*
 * Keeps the registered main window in one file-wide pointer, which is null until set.
 */
#include "platform/ui/MainHost.h"

namespace ui {

namespace {
MainHost* g_host = nullptr;
} // namespace

MainHost* MainHost::current() { return g_host; }
void MainHost::setCurrent(MainHost* host) { g_host = host; }

} // namespace ui
