#pragma once
#include <QString>
#include <functional>

class QIODevice;
namespace ui { class GridModel; }

namespace listwin {

// Every grid row as one line: each cell with its commas removed and followed
// by ",", the line ended by CR LF, in code page 932. A character the code
// page cannot hold is written as "?" and counted in *replaced.
// Returns false when the device refused a write.
bool writeCsv(const ui::GridModel& grid, QIODevice& out, int* replaced = nullptr);

struct CsvSaveResult {
    bool ok = false;
    int replaced = 0;
    // Why the file could not be written, in Japanese, for the user.
    QString reason;
};

// Writes the grid to path through a temporary file that replaces the old
// file only once everything is written: a failure leaves the old one as it was.
// readFailure, when given, tells why rows of the grid could not be read
// from the ledger (empty when all could); such a file is not kept either.
CsvSaveResult saveCsv(const ui::GridModel& grid, const QString& path,
                      const std::function<QString()>& readFailure = {});

// The file a name chosen in the save dialog stands for: ".csv" is added
// unless the name ends in it (in any case) already.
QString csvPath(const QString& chosen);

// The name the save dialog suggests: the tab and the period, as
// 生活費_2026年12月.csv for a calendar month, 生活費_20261126-20261225.csv
// otherwise; characters a file name cannot hold are left out.
QString suggestedCsvName(const QString& tab, const QString& from, const QString& to);

} // namespace listwin
