#pragma once
#include "store/Result.h"
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>
#include <optional>

namespace db { class Connection; }

// Statement lines brought into a tab: matched against its entries and the
// lines imported before, their categories suggested from its remembered
// purposes, and registered in one transaction with a record of each line.
namespace store {

// One statement line as the ledger would keep it.
struct StatementLine {
    QString date;     // YYYYMMDD
    QString text;
    QString amount;   // plain decimal text, spending positive
};

// The place of each line among the identical lines (same date, amount and
// text) before it in the same statement: 0 for the first.
QList<int> occurrences(const QList<StatementLine>& lines);

enum class LineState { New, Recorded, Imported };

struct LineMatch {
    LineState state = LineState::New;
    // For Recorded: the entry it matched.
    qint64 entryId = 0;
    QString entryDate;
    QString entryCategory;
    QString entryPurpose;
};

// The state of every line: 取込済み when the same layout's line with the same
// date, amount, text and place among identical lines was imported into the
// tab before; otherwise 記帳済み when an entry of the tab has the same amount
// within ±days of its date. Each entry matches one line at most, the nearest
// date first, then the most similar text. Reads only.
QList<LineMatch> matchStatement(db::Connection& c, const QString& tab, const QString& layout,
                                const QList<StatementLine>& lines, int days);

// The categories a statement line may take: those the main window's entry
// rows offer for the tab.
QStringList importCategories(db::Connection& c, const QString& tab);

// For each text, the category last used with the same text among the tab's
// remembered purposes, else the one of the most similar purpose (width and
// kana folded); empty when none is near enough or its category is not
// among allowed.
QStringList suggestCategories(db::Connection& c, const QString& tab, const QStringList& texts,
                              const QStringList& allowed);

// A text folded for comparing: NFKC width, hiragana as katakana, case, no blanks.
QString comparableText(const QString& text);
// How alike two folded texts are, 0 to 1 (shared pairs of characters).
double textSimilarity(const QString& a, const QString& b);

// The column mapping remembered under a layout key, as its text.
std::optional<QString> rememberedMapping(db::Connection& c, const QString& key);

// A line to register, with its place among identical lines of its statement.
struct ImportLine {
    StatementLine line;
    QString category;
    int occurrence = 0;
};

// The first line without a category, as the message the user sees.
std::optional<QString> checkImportLines(const QList<ImportLine>& lines);

// Registers the lines into the tab in one transaction: each an entry, its
// purpose remembered with a new last-use key, and the line recorded under
// the layout for the next import; the mapping (when given) remembered under
// the layout. A line without a category is a refusal; on any failure
// nothing is written.
Result<void> registerImportLines(db::Connection& c, const QString& tab, const QString& layout,
                                 const QList<ImportLine>& lines, const QTime& time,
                                 const std::optional<QString>& mapping = std::nullopt);

// Creates the tables of remembered mappings and imported lines when missing.
void ensureStatementTables(db::Connection& c);

} // namespace store
