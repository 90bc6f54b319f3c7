#pragma once
#include <QDate>
#include <QDateTime>
#include <QTime>

namespace ui {

// Today's date and the time of day, from the system unless set.
class Clock {
public:
    static QDate today();
    static QTime now();
    // Date and time together, for waits measured across a restart.
    static QDateTime current();
    static void set(const QDateTime& fixed);
    static void reset();
};

} // namespace ui
