/*
 * Checks the main window's entry rows from the top and stores those that carry a category in one
 * recorded transaction. Each row's purpose is kept under a last-use key, so the purpose lists come
 * back most recent first. registerEntryRows calls checkEntryRows, which rests on firstRowFault,
 * before it opens the transaction.
 */
#include "store/Registration.h"
#include "platform/db/Connection.h"
#include "store/History.h"
#include "store/Amount.h"
#include "store/Sql.h"

namespace store {

namespace {

// The message counts rows from one, so index 2 fills %1 with 3.
RowFault rowFault(const char16_t* text, int index, RowFault::Field field) {
    return {QString::fromUtf16(text).arg(index + 1), index, field};
}

} // namespace

std::optional<RowFault> firstRowFault(const QList<EntryRow>& rows) {
    using Field = RowFault::Field;
    bool complete = false;
    for (int i = 0; i < rows.size(); ++i) {
        const EntryRow& r = rows[i];
        const bool category = !r.category.isEmpty();
        const bool amount = !r.amount.isEmpty();
        // A row with neither category nor amount is blank and passes. A row with a category is
        // faulted first for a missing purpose, then for a missing amount.
        if (category && r.purpose.isEmpty()) return rowFault(u"利用用途が未入力です（%1行目）。", i, Field::Purpose);
        if (category && !amount) return rowFault(u"金額が未入力です（%1行目）。", i, Field::Amount);
        if (!category && amount) return rowFault(u"カテゴリが未入力です（%1行目）。", i, Field::Category);
        if (amount && !normaliseAmount(r.amount)) return rowFault(u"金額が数値以外です（%1行目）。", i, Field::Amount);
        // A row counts as complete once it has a category, since the checks above have then passed
        // for it.
        complete = complete || category;
    }
    // This is also reached for an empty list.
    if (!complete) return RowFault{QStringLiteral("入力項目が全て未入力です。"), -1, Field::Category};
    return std::nullopt;
}

std::optional<QString> checkEntryRows(const QList<EntryRow>& rows) {
    if (auto fault = firstRowFault(rows)) return fault->message;
    return std::nullopt;
}

QString lastUseKey(const QString& date, const QTime& time, int row) {
    // For date 20240325, time 09:05:07 and row 3, the key is 2024032509050703.
    return date + time.toString(QStringLiteral("HHmmss")) + QStringLiteral("%1").arg(row, 2, 10, QLatin1Char('0'));
}

Result<void> registerEntryRows(db::Connection& c, const QString& date, const QString& tab, const QTime& time,
                               const QList<EntryRow>& rows) {
    if (auto fault = checkEntryRows(rows)) return refusal(*fault);
    return attempt([&] {
        RecordedTransaction t(c, history::dateLabel(date) + QStringLiteral(" の登録 %1件"));
        for (int i = 0; i < rows.size(); ++i) {
            const EntryRow& r = rows[i];
            // The checks have passed, so normaliseAmount gives a value for every row with a
            // category.
            if (r.category.isEmpty()) continue;
            c.execute(sql::kInsertEntry, {date, tab, r.category, r.purpose, *normaliseAmount(r.amount)});
            rememberPurpose(c, tab, r.category, r.purpose, lastUseKey(date, time, i));
        }
        t.commit();
    });
}

void rememberPurpose(db::Connection& c, const QString& tab, const QString& category, const QString& purpose,
                     const QString& key) {
    // A purpose that is already kept gets the new key rather than a second row.
    if (c.query(sql::kSelectPurpose, {tab, category, purpose}).eof())
        c.execute(sql::kInsertPurpose, {tab, category, key, purpose});
    else
        c.execute(sql::kUpdatePurpose, {key, tab, category, purpose});
}

QStringList recentPurposes(db::Connection& c, const QString& tab, const QString& category) {
    QStringList out;
    if (category.isEmpty()) return out;
    for (db::Recordset rs = c.query(sql::kSelectPurposes, {tab, category}); !rs.eof() && out.size() < 20;
         rs.moveNext())
        out << rs.text(0);
    return out;
}

QStringList rememberedPurposes(db::Connection& c, const QString& tab, const QString& category) {
    QStringList out;
    if (category.isEmpty()) return out;
    for (db::Recordset rs = c.query(sql::kSelectAllPurposes, {tab, category}); !rs.eof(); rs.moveNext()) out << rs.text(0);
    return out;
}

} // namespace store
