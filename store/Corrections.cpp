/*
 * Checks and writes corrections to a tab's existing entries. correctionCategories gives the names
 * a row may choose. checkCorrections checks each row that has an id and is not ticked for removal.
 * writeCorrections runs that check again, then deletes or updates every row with an id inside one
 * RecordedTransaction labelled from its change counts.
 */
#include "store/Corrections.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "store/History.h"
#include "store/Amount.h"
#include "store/Sql.h"

namespace store {

namespace {

// Only ASCII digits pass, so full-width digits are rejected.
bool isEightDigits(const QString& s) {
    if (s.size() != 8) return false;
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

QString rowMessage(const char16_t* text, int index) { return QString::fromUtf16(text).arg(index + 1); }

// Emptied texts are written as empty texts, not as NULL.
QString text(const QString& s) { return s.isNull() ? QStringLiteral("") : s; }

} // namespace

QStringList correctionCategories(db::Connection& c, const QString& tab) {
    QStringList out;
    for (db::Recordset rs = c.query(sql::kSelectCategoryNames, {tab}); !rs.eof(); rs.moveNext())
        if (!out.contains(rs.text(0))) out << rs.text(0);
    // Each name appears once, in query order, with kClearMarker added at the end so it can always
    // be chosen.
    if (!out.contains(kClearMarker)) out << kClearMarker;
    return out;
}

std::optional<QString> checkCorrections(const QList<CorrectionRow>& rows, const QStringList& categories) {
    for (int i = 0; i < rows.size(); ++i) {
        const CorrectionRow& r = rows[i];
        // A ticked row goes, whatever its texts say.
        if (!r.id || r.remove) continue;
        if (!r.date.isEmpty() && !isEightDigits(r.date))
            return rowMessage(u"日付が正しくありません（%1行目）。\n日付は8桁の数字で入力してください（例：20241231）。", i);
        // An unlisted category passes when it is unchanged from the one shown, so an entry filed
        // under an old name can be kept as it is.
        if (!categories.contains(r.category) && r.category != r.shownCategory)
            return rowMessage(u"カテゴリが正しくありません（%1行目）。\nこのタブのカテゴリか「クリア」を選んでください。", i);
        if (!r.amount.isEmpty() && !normaliseAmount(r.amount))
            return rowMessage(u"金額が数値以外です（%1行目）。", i);
    }
    return std::nullopt;
}

QString correctionLabel(const db::ChangeCount& entries) {
    QStringList parts;
    if (entries.updated) parts << QStringLiteral("修正 %1件").arg(entries.updated);
    if (entries.deleted) parts << QStringLiteral("削除 %1件").arg(entries.deleted);
    // Two updates and one deletion give "修正 2件・削除 1件"; with no counts the label is "修正".
    return parts.isEmpty() ? QStringLiteral("修正") : parts.join(QStringLiteral("・"));
}

Result<void> writeCorrections(db::Connection& c, const QString& tab, const QList<CorrectionRow>& rows) {
    bool any = false;
    for (const CorrectionRow& r : rows) any = any || r.id.has_value();
    // With no row carrying an id, no transaction is opened and the call succeeds.
    if (!any) return {};
    return attempt([&]() -> Result<void> {
        // The check runs against the current categories before any write, so a refusal changes
        // nothing.
        if (auto fault = checkCorrections(rows, correctionCategories(c, tab))) return refusal(*fault);
        RecordedTransaction t(c, correctionLabel);
        for (const CorrectionRow& r : rows) {
            if (!r.id) continue;
            if (r.remove) {
                c.execute(sql::kDeleteEntry, {*r.id});
                continue;
            }
            // An empty amount stays empty; any other amount was checked above to normalise.
            const QString amount = r.amount.isEmpty() ? r.amount : *normaliseAmount(r.amount);
            c.execute(sql::kUpdateEntry, {text(r.date), tab, text(r.category), text(r.purpose), text(amount), *r.id});
        }
        t.commit();
        return {};
    });
}

} // namespace store
