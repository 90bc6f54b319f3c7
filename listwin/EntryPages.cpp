#include "listwin/EntryPages.h"
#include "listwin/Extraction.h"
#include "store/Amount.h"
#include "store/Result.h"
#include "store/Session.h"

namespace listwin {

EntryPages::EntryPages(store::Session& ledger, QString tab, QString category, QString to,
                       std::shared_ptr<const EntryShape> shape)
    : ledger_(ledger), tab_(std::move(tab)), category_(std::move(category)), to_(std::move(to)),
      shape_(std::move(shape)) {}

bool EntryPages::readRows(int first, int count, int columns, std::vector<QString>& cells) {
    const size_t page = size_t(first / kPageRows);
    if (first % kPageRows != 0 || page >= places_.size()) return false;
    const Place& place = places_[page];
    const store::Result<void> read = store::attempt([&] {
        auto rows = store::periodRowsFrom(ledger_.connection(), tab_, category_, place.entry, to_);
        qint64 total = place.totalBefore;
        for (int r = 0; r < count && rows->next();) {
            const int column = shape_->amountColumn(*rows);
            if (column < 0) continue;
            total += rows->wholeAmount();
            shape_->write(*rows, column, amountText(*rows), groupedNumber(total), &cells[size_t(r) * size_t(columns)]);
            ++r;
        }
    });
    if (read) return true;
    failure_ = read.reason();
    return false;
}

QString amountText(const store::PeriodRows& e) {
    return e.amountIsWhole() ? groupedNumber(e.wholeAmount()) : store::groupDigits(e.amountText());
}

} // namespace listwin
