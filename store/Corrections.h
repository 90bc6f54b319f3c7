#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include "store/Result.h"
#include <optional>

namespace db { class Connection; struct ChangeCount; }

namespace store {

// One row of the correction window as the user left it.
struct CorrectionRow {
    // The entry the row shows; nothing for a row past the last entry.
    std::optional<qlonglong> id;
    // Ticked for deletion: the texts are then not looked at.
    bool remove = false;
    QString date, category, purpose, amount;
    // The category the entry had when the row showed it: kept as it was, it
    // passes even when the tab has no such category (any more).
    std::optional<QString> shownCategory;
};

// The category an entry takes to become a clear marker.
inline const QString kClearMarker = QStringLiteral("クリア");

// What the history calls a correction: 「修正 3件・削除 2件」.
QString correctionLabel(const db::ChangeCount& entries);

// The categories a corrected entry may take: the tab's, in their order,
// then the clear marker. Throws db::DbError.
QStringList correctionCategories(db::Connection& c, const QString& tab);

// The first fault of the rows, looked at from the top, as the message the
// user sees: a date that is not eight digits, a category that is none of
// `categories` (an entry under it would count in no total), an amount that
// is not a number. Nothing when every row passes.
std::optional<QString> checkCorrections(const QList<CorrectionRow>& rows, const QStringList& categories);

// Checks the rows against the tab's categories and, when they pass, deletes each ticked entry and
// rewrites every other shown entry as the row holds it, under tab (amount
// normalised, emptied texts stored as empty texts), all in one transaction.
// Refused with the first fault's message when the rows do not pass; nothing
// is written then, nor when the engine fails.
Result<void> writeCorrections(db::Connection& c, const QString& tab, const QList<CorrectionRow>& rows);

} // namespace store
