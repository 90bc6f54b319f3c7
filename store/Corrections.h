#pragma once
#include <QList>
#include <QString>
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
};

// The first fault of the rows, looked at from the top, as the message the
// user sees: a date that is not eight digits, an amount that is not a
// number. Nothing when every row passes.
std::optional<QString> checkCorrections(const QList<CorrectionRow>& rows);

// What the history calls a correction: 「修正 3件・削除 2件」.
QString correctionLabel(const db::ChangeCount& entries);

// Checks the rows and, when they pass, deletes each ticked entry and
// rewrites every other shown entry as the row holds it, under tab (amount
// normalised, emptied texts stored as empty texts), all in one transaction.
// Returns the fault message when the rows do not pass (nothing written).
// Throws db::DbError, with nothing written, when the engine fails.
std::optional<QString> writeCorrections(db::Connection& c, const QString& tab, const QList<CorrectionRow>& rows);

} // namespace store
