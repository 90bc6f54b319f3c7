#include "listwin/RowFeeder.h"
#include "platform/ui/GridModel.h"
#include "store/PeriodRows.h"

namespace listwin {

RowFeeder::RowFeeder(ui::GridModel& model, std::unique_ptr<store::PeriodRows> rows) : model_(model), rows_(std::move(rows)) {}

RowFeeder::~RowFeeder() = default;

void RowFeeder::feed(int n) {
    if (!rows_) return;
    bool more = false;
    try {
        more = read(*rows_, n);
    } catch (...) {
        rows_.reset();
        throw;
    }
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
