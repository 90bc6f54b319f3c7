#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QDate>
#include <QVariant>
#include <optional>
#include "store/Budgets.h"
#include "store/FixedCosts.h"
#include "store/Result.h"

namespace db { class Connection; }

// What the settings window reads and writes. Its edits of the category page
// wait in the work table 予備１, one set of rows per tab, until registration
// moves them into カテゴリ and ツール; nothing else is written before then.
namespace store {

// The range bound that names no line.
constexpr qlonglong kNoRange = 99;
// A page holds at most this many category lines.
constexpr int kCategoryLines = 20;

// One category line: its name and the lines its aggregate range starts and
// ends at (0 for the first line, kNoRange for none).
struct CategoryLine {
    QString name;
    qlonglong start = kNoRange;
    qlonglong end = kNoRange;
};

// One tab's category page as the user left it.
struct CategoryPageEdit {
    QString tab;
    QList<CategoryLine> lines;
    bool monthly = false;
    // The closing-day chooser: -1 nothing chosen, 0 its empty entry, 1 to 31 a day.
    int closingDay = -1;
};

// One tab's category page as stored: from its work rows when it has any,
// else from カテゴリ and ツール.
struct TabCategories {
    QList<CategoryLine> lines;
    bool monthly = false;
    // The stored closing day as a number, when it reads as one.
    std::optional<int> closingDay;
};

// What registration does with the password.
struct PasswordChoice {
    enum Kind { Keep, Clear, Set } kind = Keep;
    QString password; // for Set
    // The password typed a second time agrees with the first.
    bool repeatedAlike = true;
};

// Everything the window registers at once.
struct SettingsRegistration {
    PasswordChoice password;
    // Top to bottom; a tab may be listed twice.
    QStringList tabs;
    // The category page shown, stored into the work table first; an empty
    // tab name when the page shows no tab.
    CategoryPageEdit shownPage;
    // Each tab's budget and fixed-cost pages the user looked at.
    QList<BudgetPageEdit> budgets;
    QList<FixedCostPageEdit> fixedCosts;
    // The day a new budget's carry-over counts from.
    QDate today;
};

// A stored closing day read as a number: "15", " 7 ", "-1" give a number;
// " ", "" and NULL give nothing.
std::optional<int> closingDayNumber(const QVariant& stored);
// The text a closing-day choice is stored as: "-1", " ", or the day.
QString closingDayText(int chosen);

// The tab names in ID order.
QStringList storedTabs(db::Connection& c);
// Whether a password is set.
bool hasPassword(db::Connection& c);

// Makes the work table when the ledger has none and empties it, in one
// transaction: edits never carry over from one opening to the next.
void prepareWorkTable(db::Connection& c);
// Replaces the tab's work rows by the page's lines down to the first one
// without a name, in one transaction. A page without a tab stores nothing.
void storeCategoryPage(db::Connection& c, const CategoryPageEdit& page);
// The first twenty lines of a tab, from the work table or else as stored.
TabCategories readTabCategories(db::Connection& c, const QString& tab);
// A tab renamed on the tab page: its stored categories and closing day are
// copied into the work table under the new name (added to any rows already
// there), in one transaction, so registration stores them under it.
void carryRenamedTab(db::Connection& c, const QString& oldName, const QString& newName);

// The fault that stops registration before anything is written, as a
// refusal with the message the user sees.
Result<void> checkSettings(const SettingsRegistration& r);
// Checks, then in one transaction stores the page shown into the work
// table, writes the password (a new one as its slow salted hash, made
// before the transaction), replaces the tab list and, for each tab with
// work rows, replaces its categories and closing day by them (a tab without
// work rows keeps what it has), then the budgets and fixed costs of the
// tabs whose pages were shown. Returns the fault message when the check
// fails (nothing written) as a refusal, and an engine failure, with
// nothing written, by its cause.
Result<void> registerSettings(db::Connection& c, const SettingsRegistration& r);

// Whether registering would change what the ledger holds: the password, the
// tab list, or a tab's categories, ranges, monthly clearing or closing day
// (an empty or unset closing day counts as none, whichever way it is
// written). Tried inside a transaction that is rolled back: nothing stays
// written. Throws db::DbError.
bool registrationChangesLedger(db::Connection& c, const SettingsRegistration& r);

// Closing the settings window, in one transaction: its position (twips,
// as decimal text) is saved and the flag set that lets the reloaded main
// window skip the sign-in once.
void closeSettings(db::Connection& c, const QString& left, const QString& top);

} // namespace store
