/*
 * Serves the rows of a list grid a page at a time from the ledger, with SharedTexts keeping one
 * copy of texts that repeat. readRows starts a query at the entry that places_ records for the
 * page and carries the running total on from that page's totalBefore. shape_ then writes each
 * row's cells into the caller's buffer. A failed read keeps its reason in failure_.
 */
#include "listwin/EntryPages.h"
#include "listwin/Extraction.h"
#include "store/Amount.h"
#include "store/Result.h"
#include "store/Session.h"

namespace listwin {

namespace {
// Distinct texts kept per pool before it starts afresh.
constexpr size_t kPoolSize = 20000;
} // namespace

// Looks up by string_view and stores an owning std::string copy as the key. A full pool is cleared
// whole rather than losing single entries, and a clear drops every text it held.
template <class Make>
const QString& SharedTexts::pooled(Pool& pool, std::string_view key, Make make) {
    auto it = pool.find(key);
    if (it != pool.end()) return it->second;
    if (pool.size() >= kPoolSize) pool.clear();
    return pool.emplace(std::string(key), make(key)).first->second;
}

const QString& SharedTexts::text(std::string_view utf8) {
    return pooled(texts_, utf8, [](std::string_view b) { return QString::fromUtf8(b.data(), qsizetype(b.size())); });
}

const QString& SharedTexts::date(std::string_view yyyymmdd) { return pooled(dates_, yyyymmdd, dateText); }

// Follows the same scheme as pooled, keyed by the whole amount, with the text made by
// groupedNumber.
const QString& SharedTexts::amount(qint64 whole) {
    auto it = amounts_.find(whole);
    if (it != amounts_.end()) return it->second;
    if (amounts_.size() >= kPoolSize) amounts_.clear();
    return amounts_.emplace(whole, groupedNumber(whole)).first->second;
}

EntryPages::EntryPages(store::Session& ledger, QString tab, QString category, QString to,
                       std::shared_ptr<const EntryShape> shape)
    : ledger_(ledger), tab_(std::move(tab)), category_(std::move(category)), to_(std::move(to)),
      shape_(std::move(shape)) {}

// Returns false without setting failure_ when first is not at a page boundary, the page has no
// recorded place, or the buffer is narrower than the shape. Row r's cells start at r × columns.
bool EntryPages::readRows(int first, int count, int columns, std::vector<QString>& cells) {
    const size_t page = size_t(first / kPageRows);
    if (first % kPageRows != 0 || page >= places_.size() || columns < shape_->columns()) return false;
    const Place& place = places_[page];
    const store::Result<void> read = store::attempt([&] {
        auto rows = store::periodRowsFrom(ledger_.connection(), tab_, category_, place.entry, to_);
        qint64 total = place.totalBefore;
        for (int r = 0; r < count && rows->next();) {
            const int column = shape_->amountColumn(*rows);
            // A row with no amount column is skipped. It takes no output slot and adds nothing to
            // the total, because r counts only rows written.
            if (column < 0) continue;
            const qint64 whole = rows->wholeAmount();
            total += whole;
            // Whole amounts reuse pooled text; other amounts are grouped from their stored text
            // each time.
            const QString amount =
                rows->amountIsWhole() ? texts_.amount(whole) : store::groupDigits(rows->amountText());
            shape_->write(*rows, column, amount, groupedNumber(total), texts_, &cells[size_t(r) * size_t(columns)]);
            ++r;
        }
    });
    if (read) return true;
    // The reason is kept for the caller to show; the rows already written into cells are not
    // rolled back.
    failure_ = read.reason();
    return false;
}

} // namespace listwin
