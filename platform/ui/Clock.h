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
    static void set(const QDateTime& fixed);
    static void reset();
};

} // namespace ui
