/*
 * Reads and writes what the settings window edits. Category pages wait in the work table 予備１,
 * filled by storeCategoryPage and carryRenamedTab; readTabCategories prefers those rows to the
 * stored ones, and the table exists only once prepareWorkTable has run. registerSettings checks
 * first and hashes a new password outside the transaction. In one recorded transaction it then
 * stores the shown page, the password, the tab list, each tab's categories taken from its work
 * rows, and the budget and fixed-cost pages. registrationChangesLedger runs the same writes
 * between two snapshots and rolls them back.
 */
#include "store/SettingsStore.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "store/History.h"
#include "store/Amount.h"
#include "store/PasswordHash.h"
#include "store/Sql.h"
#include <algorithm>
#include <cmath>

namespace store {

namespace {

// A NULL bound reads as kNoRange (99), the value a line without a range carries.
qlonglong boundOf(const QVariant& stored) { return stored.isNull() ? kNoRange : stored.toLongLong(); }

// Any nonzero value becomes 1 and anything else, NULL included, becomes 0, so flags stored in
// different forms compare alike.
int flagOf(const QVariant& stored) { return stored.toLongLong() != 0 ? 1 : 0; }

// One stored row of カテゴリ or 予備１ read as a line.
CategoryLine lineOf(const db::Recordset& row) {
    // Fields 2 to 4 are カテゴリ名称, 開始 and 終了 in both カテゴリ and 予備１, so one reader serves both tables.
    return {row.text(2).trimmed(), boundOf(row.field(3)), boundOf(row.field(4))};
}

// Without a transaction of its own: registration stores the page inside its own.
void writeCategoryPage(db::Connection& c, const CategoryPageEdit& page) {
    // An empty tab name writes nothing, not even the delete, so a page without a tab leaves every
    // work row as it was.
    if (page.tab.isEmpty()) return;
    // The tab's earlier work rows go first, so storing a page twice replaces it instead of
    // doubling it.
    c.execute(sql::kDeleteWorkRows, {page.tab});
    const QString day = closingDayText(page.closingDay);
    // Lines stop at the first nameless one or at kCategoryLines. With names A, B, '', D only A and
    // B are stored, as IDs 1 and 2. Every row carries the same monthly flag and day text.
    for (int i = 0; i < page.lines.size() && i < kCategoryLines; ++i) {
        const CategoryLine& l = page.lines[i];
        if (l.name.isEmpty()) break;
        c.execute(sql::kInsertWorkRow, {i + 1, page.tab, l.name, l.start, l.end, page.monthly ? 1 : 0, day});
    }
}

// storedForm: the new password's hash, for Set.
void writePassword(db::Connection& c, const PasswordChoice& choice, const QString& storedForm) {
    switch (choice.kind) {
    // Clear stores 'A', the value hasPassword and signInNeeded read as no password.
    case PasswordChoice::Clear:
        c.execute(sql::kClearAuth);
        break;
    case PasswordChoice::Set:
        c.execute(sql::kSetAuth, {storedForm});
        break;
    case PasswordChoice::Keep:
        break;
    }
}

// The tab's work rows, when it has any, replace its categories and closing day.
void registerTab(db::Connection& c, const QString& tab) {
    // The tab row is inserted whether or not it has work rows, because registration deletes every
    // tab before this. A tab listed twice gets two rows, but its categories are replaced again,
    // not doubled.
    c.execute(sql::kInsertTab, {tab});
    db::Recordset work = c.query(sql::kSelectWorkRows, {tab});
    // Without work rows, the tab's stored categories and closing day stay untouched.
    if (work.eof()) return;
    c.execute(sql::kDeleteCategoriesOfTab, {tab});
    c.execute(sql::kDeleteToolOfTab, {tab});
    // Only the first work row's 日 decides, since writeCategoryPage writes the same day on every
    // row of a page.
    const QVariant firstDay = work.field(6);
    // A day that reads as a number, even '-1', is stored trimmed; anything else is stored as a
    // single blank.
    const QString day = closingDayNumber(firstDay) ? firstDay.toString().trimmed() : QStringLiteral(" ");
    // Rows are re-inserted in rowid order, so the new category IDs follow the order the work rows
    // were stored in.
    for (; !work.eof(); work.moveNext())
        c.execute(sql::kInsertCategory, {work.text(1).trimmed(), work.text(2).trimmed(), work.field(3),
                                         work.field(4), flagOf(work.field(5))});
    c.execute(sql::kInsertTool, {tab, day});
}

// What registration may change of the tabs, categories and closing days, in
// a form where writing the same settings again reads the same.
QStringList settingsSnapshot(db::Connection& c) {
    QStringList out;
    // Tabs are listed in ID order, so reordering the tab list counts as a change.
    for (db::Recordset rs = c.query(sql::kSelectTabs); !rs.eof(); rs.moveNext())
        out << QStringLiteral("tab\t") + rs.text(1);
    // Registration appends a rewritten tab's rows: compare each tab's rows in their own order.
    QStringList lines;
    // The ID is kept in each line only until the sort. 集約 (field 5) is not compared.
    for (db::Recordset rs = c.query(sql::kSelectAllCategories); !rs.eof(); rs.moveNext())
        lines << QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6")
                     .arg(rs.text(1).trimmed())
                     .arg(rs.field(0).toLongLong(), 12, 10, QLatin1Char('0'))
                     .arg(rs.text(2).trimmed())
                     .arg(boundOf(rs.field(3)))
                     .arg(boundOf(rs.field(4)))
                     .arg(flagOf(rs.field(6)));
    // A stable sort on the tab name alone groups lines by tab while each tab keeps its ID order.
    // With A(1,2) and B(3,4), rewriting A gives B(3,4), A(5,6); sorted, this reads A, A, B, B as
    // before.
    std::stable_sort(lines.begin(), lines.end(), [](const QString& a, const QString& b) {
        return a.section(QLatin1Char('\t'), 0, 0) < b.section(QLatin1Char('\t'), 0, 0);
    });
    for (QString& l : lines) {
        // The IDs only ordered the rows; rewritten rows get new ones.
        QStringList parts = l.split(QLatin1Char('\t'));
        parts.removeAt(1);
        out << QStringLiteral("category\t") + parts.join(QLatin1Char('\t'));
    }
    QStringList days;
    // Only days of 1 and over count, so ' ', '', '-1' and '0' all mean no closing day. The sort
    // hides the order in which registration renewed the ツール rows.
    for (db::Recordset rs = c.query(sql::kSelectAllTools); !rs.eof(); rs.moveNext()) {
        const std::optional<int> day = closingDayNumber(rs.field(2));
        if (day && *day >= 1) days << QStringLiteral("day\t%1\t%2").arg(rs.text(1).trimmed()).arg(*day);
    }
    days.sort();
    // Budgets and fixed costs, without the IDs a rewrite renews.
    QStringList plans;
    // Every column but the first (ID) of each 予算 and 固定費 row is compared as text. The sort makes
    // renewed IDs and reordered rows read the same.
    for (const QString& table : {QStringLiteral("予算"), QStringLiteral("固定費")})
        for (db::Recordset rs = c.query(QStringLiteral("SELECT * FROM %1 ;").arg(table)); !rs.eof(); rs.moveNext()) {
            QString row = table;
            for (int f = 1; f < rs.fieldCount(); ++f) row += QLatin1Char('\t') + rs.text(f);
            plans << row;
        }
    plans.sort();
    return out + days + plans;
}

} // namespace

// NULL, an invalid variant, text that does not read as a number, or a number beyond a million
// either way gives nothing; the bound keeps the rounding inside int. Otherwise the value is
// rounded half away from zero: a value read as 2.5 gives 3.
std::optional<int> closingDayNumber(const QVariant& stored) {
    if (stored.isNull() || !stored.isValid()) return std::nullopt;
    double v = 0;
    if (!store::readsAsNumber(stored.toString(), &v) || std::fabs(v) > 1e6) return std::nullopt;
    return int(std::lround(v));
}

QString closingDayText(int chosen) {
    // Any negative choice is stored as '-1' and the empty entry as a single blank; 15 is stored as
    // '15'.
    if (chosen < 0) return QStringLiteral("-1");
    if (chosen == 0) return QStringLiteral(" ");
    return QString::number(chosen);
}

QStringList storedTabs(db::Connection& c) {
    QStringList out;
    for (db::Recordset rs = c.query(sql::kSelectTabs); !rs.eof(); rs.moveNext()) out << rs.text(1);
    return out;
}

bool hasPassword(db::Connection& c) {
    // An empty 個人情報 counts as no password; otherwise any 認証 but 'A' is one.
    const db::Recordset rs = c.query(sql::kSelectAuth);
    return !rs.eof() && rs.text(0) != QLatin1String("A");
}

void prepareWorkTable(db::Connection& c) {
    db::Transaction t(c);
    // The table stays from an earlier opening.
    if (c.query(sql::kSelectWorkTable).eof()) c.execute(sql::kCreateWorkTable);
    c.execute(sql::kEmptyWorkTable);
    t.commit();
}

void storeCategoryPage(db::Connection& c, const CategoryPageEdit& page) {
    db::Transaction t(c);
    writeCategoryPage(c, page);
    t.commit();
}

TabCategories readTabCategories(db::Connection& c, const QString& tab) {
    TabCategories out;
    db::Recordset work = c.query(sql::kSelectWorkRowsOrdered, {tab});
    // Any work row for the tab makes the work table the only source; カテゴリ and ツール are not read
    // then.
    if (!work.eof()) {
        for (int i = 0; i < kCategoryLines && !work.eof(); ++i, work.moveNext()) {
            // monthly and closingDay are overwritten line by line, so the last line read decides
            // monthly.
            out.lines << lineOf(work);
            out.monthly = flagOf(work.field(5)) != 0;
            // The last line whose day reads as a number decides.
            if (const std::optional<int> day = closingDayNumber(work.field(6))) out.closingDay = day;
        }
        return out;
    }
    // A tab without stored categories returns an empty page with no closing day, even when ツール has
    // a row for it.
    db::Recordset stored = c.query(sql::kSelectCategoriesOfTab, {tab});
    if (stored.eof()) return out;
    for (int i = 0; i < kCategoryLines && !stored.eof(); ++i, stored.moveNext()) {
        out.lines << lineOf(stored);
        out.monthly = flagOf(stored.field(6)) != 0;
    }
    const db::Recordset tool = c.query(sql::kSelectToolOfTab, {tab});
    // The closing day is field 2 (パス) of the ツール row named after the tab.
    if (!tool.eof()) out.closingDay = closingDayNumber(tool.field(2));
    return out;
}

// Each category's ID becomes its work row's ID, so its stored order carries over. The day is
// copied as raw text, or as a blank when the old tab has no ツール row.
void carryRenamedTab(db::Connection& c, const QString& oldName, const QString& newName) {
    db::Transaction t(c);
    const db::Recordset tool = c.query(sql::kSelectToolOfTab, {oldName});
    const QString day = tool.eof() ? QStringLiteral(" ") : tool.text(2);
    for (db::Recordset rs = c.query(sql::kSelectCategoriesOfTab, {oldName}); !rs.eof(); rs.moveNext())
        c.execute(sql::kInsertWorkRow,
                  {rs.field(0), newName, rs.field(2), rs.field(3), rs.field(4), flagOf(rs.field(6)), day});
    t.commit();
}

Result<void> checkSettings(const SettingsRegistration& r) {
    // Only the first fault found is returned, in this order: the repeated password, then budget
    // pages, then fixed-cost pages.
    if (!r.password.repeatedAlike)
        return refusal(QStringLiteral("パスワードと確認用のパスワードが一致しません。\n同じパスワードを2回入力してください。"));
    if (auto fault = checkBudgetPages(r.budgets)) return refusal(*fault);
    if (auto fault = checkFixedCostPages(r.fixedCosts)) return refusal(*fault);
    return {};
}

Result<void> registerSettings(db::Connection& c, const SettingsRegistration& r) {
    if (Result<void> checked = checkSettings(r); !checked) return checked;
    QString storedForm;
    if (r.password.kind == PasswordChoice::Set) {
        // The slow hash runs outside the transaction. A failed hash refuses before anything is
        // written.
        const std::optional<QString> form = password::hash(r.password.password);
        if (!form)
            return refusal(QStringLiteral("パスワードを設定できませんでした。\n計算に使うメモリが足りません。"));
        storedForm = *form;
    }
    return attempt([&] {
        RecordedTransaction t(c, QStringLiteral("設定の登録"));
        // The shown page goes into the work table first, so registerTab below reads it like every
        // other tab's edits.
        writeCategoryPage(c, r.shownPage);
        writePassword(c, r.password, storedForm);
        // Every tab row is deleted and re-inserted in list order, so tab IDs follow the list.
        // Categories of a tab left out of the list are not deleted here.
        c.execute(sql::kDeleteTabs);
        for (const QString& tab : r.tabs) registerTab(c, tab);
        for (const BudgetPageEdit& b : r.budgets) writeBudgetPage(c, b, r.today);
        for (const FixedCostPageEdit& f : r.fixedCosts) writeFixedCostPage(c, f);
        t.commit();
    });
}

bool registrationChangesLedger(db::Connection& c, const SettingsRegistration& r) {
    // A new password counts as a change without a trial, and clearing one counts only when one is
    // set. A kept password leaves the answer to the snapshots.
    if (r.password.kind == PasswordChoice::Set) return true;
    if (r.password.kind == PasswordChoice::Clear && hasPassword(c)) return true;
    db::Transaction t(c);
    // The registration's writes, without the password and without history, run between two
    // snapshots.
    const QStringList before = settingsSnapshot(c);
    writeCategoryPage(c, r.shownPage);
    c.execute(sql::kDeleteTabs);
    for (const QString& tab : r.tabs) registerTab(c, tab);
    for (const BudgetPageEdit& b : r.budgets) writeBudgetPage(c, b, r.today);
    for (const FixedCostPageEdit& f : r.fixedCosts) writeFixedCostPage(c, f);
    return settingsSnapshot(c) != before;
    // t rolls back: the trial leaves nothing behind.
}

void closeSettings(db::Connection& c, const QString& left, const QString& top) {
    // Position and flag are committed together, so a failure leaves all three unchanged.
    db::Transaction t(c);
    c.execute(sql::kUpdateParameter, {left, QStringLiteral("設定位置x")});
    c.execute(sql::kUpdateParameter, {top, QStringLiteral("設定位置y")});
    c.execute(sql::kLetNextOpeningPass);
    t.commit();
}

} // namespace store
