#include "listwin/RowFeeder.h"
#include "listwin/EntryPages.h"
#include "platform/ui/GridModel.h"
#include "store/PeriodRows.h"

namespace listwin {

RowFeeder::RowFeeder(ui::GridModel& model, std::unique_ptr<store::PeriodRows> rows, std::shared_ptr<EntryPages> pages,
                     int columns)
    : model_(model), sums_(size_t(qMax(0, columns)), 0), rows_(std::move(rows)), pages_(std::move(pages)) {
    if (rows_) model_.setRowSource(pages_);
}

RowFeeder::~RowFeeder() = default;

void RowFeeder::feed(int n) {
    if (!rows_) return;
    // A part is read before the grid grows, so the view learns of it once.
    int read = 0;
    bool more = true;
    try {
        while (read < n && (more = rows_->next())) {
            const int column = pages_->shape().amountColumn(*rows_);
            if (column < 0) continue;
            pages_->note(shown_ + read, *rows_, total_);
            const qint64 amount = rows_->wholeAmount();
            total_ += amount;
            if (size_t(column) < sums_.size()) sums_[size_t(column)] += amount;
            ++read;
        }
    } catch (...) {
        rows_.reset();
        throw;
    }
    shown_ += read;
    model_.appendSourcedRows(read);
    if (more) return;
    // The cursor's read ends here, before the grid is complete.
    rows_.reset();
    appendClosingRows();
}

void RowFeeder::appendClosingRows() { model_.appendRows(1); }

void RowFeeder::feedAll() {
    while (!done()) feed(kPart);
}

} // namespace listwin
