/*
 * Opens a statement over a tab's entries and wraps it in PeriodRows, whose accessors read the
 * current row's columns by their place in Column. Each accessor reads the row that next() last
 * reached. Only the two factories build a PeriodRows; the last two functions are one-off name
 * lookups.
 */
#include "store/PeriodRows.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Rows.h"
#include "store/Amount.h"
#include "store/Sql.h"

namespace store {

namespace {
// The columns of the list's statements.
enum Column { Date, Category, Purpose, Amount, Id };
} // namespace

struct PeriodRows::Cursor {
    Cursor(db::Connection& c, const QString& sql, const QVariantList& values) : rows(c, sql, values) {}
    db::Rows rows;
};

// The constructor and destructor are defined here because unique_ptr needs Cursor complete to
// delete it.
PeriodRows::PeriodRows(std::unique_ptr<Cursor> cursor) : cursor_(std::move(cursor)) {}
PeriodRows::~PeriodRows() = default;

bool PeriodRows::next() { return cursor_->rows.next(); }
std::string_view PeriodRows::date() const { return cursor_->rows.bytes(Date); }
std::string_view PeriodRows::category() const { return cursor_->rows.bytes(Category); }
std::string_view PeriodRows::purpose() const { return cursor_->rows.bytes(Purpose); }
bool PeriodRows::amountIsWhole() const { return cursor_->rows.isInteger(Amount); }

// A stored integer is taken as it is. Any other value goes to the free store::wholeAmount, which
// is named in full because this member hides it.
qint64 PeriodRows::wholeAmount() const {
    const db::Rows& r = cursor_->rows;
    return r.isInteger(Amount) ? r.integer(Amount) : store::wholeAmount(r.value(Amount));
}

QString PeriodRows::amountText() const { return db::valueText(cursor_->rows.value(Amount)); }

// These are the date and ID that periodRowsFrom takes to seek back to this entry.
EntryPlace PeriodRows::place() const { return {cursor_->rows.text(Date), cursor_->rows.integer(Id)}; }

std::unique_ptr<PeriodRows> periodRows(db::Connection& c, const QString& tab, const QString& category,
                                       const QString& from, const QString& to) {
    auto cursor = category.isEmpty()
        ? std::make_unique<PeriodRows::Cursor>(c, sql::kSelectList, QVariantList{tab, from, to})
        : std::make_unique<PeriodRows::Cursor>(c, sql::kSelectListOfCategory, QVariantList{tab, category, from, to});
    // The constructor is private, so make_unique cannot reach it, and this friend calls new
    // itself.
    return std::unique_ptr<PeriodRows>(new PeriodRows(std::move(cursor)));
}

std::unique_ptr<PeriodRows> periodRowsFrom(db::Connection& c, const QString& tab, const QString& category,
                                           const EntryPlace& from, const QString& to) {
    // Both statements receive these five values in this order, so their placeholders must follow
    // it.
    const QVariantList values{tab, category, to, from.date, from.id};
    auto cursor = std::make_unique<PeriodRows::Cursor>(
        c, category.isEmpty() ? sql::kSelectListFrom : sql::kSelectListOfCategoryFrom, values);
    return std::unique_ptr<PeriodRows>(new PeriodRows(std::move(cursor)));
}

QStringList ordinaryCategories(db::Connection& c, const QString& tab) {
    QStringList names;
    db::Rows rows(c, sql::kSelectOrdinaryCategories, {tab});
    while (rows.next()) names.append(rows.text(0));
    return names;
}

QString collectingCategory(db::Connection& c, const QString& tab) {
    db::Rows rows(c, sql::kSelectCollecting, {tab});
    // Only the first row is read, so the statement's order decides which collecting category is
    // returned.
    return rows.next() ? rows.text(0) : QString();
}

} // namespace store
