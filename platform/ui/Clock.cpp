/*
 * The date and time come from one shared fixed value while it is valid, and from the system clock
 * otherwise; set() fixes that value and reset() invalidates it.
 */
#include "platform/ui/Clock.h"

namespace ui {

namespace {
QDateTime g_fixed;
} // namespace

QDate Clock::today() { return g_fixed.isValid() ? g_fixed.date() : QDate::currentDate(); }
QTime Clock::now() { return g_fixed.isValid() ? g_fixed.time() : QTime::currentTime(); }
QDateTime Clock::current() { return g_fixed.isValid() ? g_fixed : QDateTime::currentDateTime(); }
void Clock::set(const QDateTime& fixed) { g_fixed = fixed; }
void Clock::reset() { g_fixed = QDateTime(); }

} // namespace ui
