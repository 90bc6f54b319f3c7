#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>
#include "store/Result.h"
#include <optional>

namespace db { class Connection; }

namespace store {

// One entry row of the main window as the user left it.
struct EntryRow {
    QString category;
    QString purpose;
    QString amount;
};

// The first fault of the rows, looked at from the top: the message the user
// sees and the field to put right (row -1 when no row is complete at all).
struct RowFault {
    enum class Field { Category, Purpose, Amount };
    QString message;
    int row = -1;
    Field field = Field::Category;
};
std::optional<RowFault> firstRowFault(const QList<EntryRow>& rows);

// The first fault's message; nothing when no row is faulty and at least one
// is complete.
std::optional<QString> checkEntryRows(const QList<EntryRow>& rows);

// The last-use key of a purpose: the entry date, the registration time as
// hhmmss and the row index as two digits. Sorted descending as text, the
// latest entry date comes first, then the latest registration, then the
// lower row on the screen.
QString lastUseKey(const QString& date, const QTime& time, int row);

// Checks the rows and, when they pass, stores every row with a category as
// an entry of date and tab (amount normalised) and remembers its purpose
// with a new last-use key, all in one transaction. Refused with the first
// fault's message when the rows do not pass; nothing is stored then, nor
// when the engine fails.
Result<void> registerEntryRows(db::Connection& c, const QString& date, const QString& tab, const QTime& time,
                               const QList<EntryRow>& rows);

// Remembers a purpose of a tab's category with a new last-use key,
// without a transaction of its own.
void rememberPurpose(db::Connection& c, const QString& tab, const QString& category, const QString& purpose,
                     const QString& key);

// The remembered purposes of a tab's category, most recently used first,
// at most twenty; none for an empty category.
QStringList recentPurposes(db::Connection& c, const QString& tab, const QString& category);

// Every remembered purpose of a tab's category, most recently used first;
// none for an empty category.
QStringList rememberedPurposes(db::Connection& c, const QString& tab, const QString& category);

} // namespace store
