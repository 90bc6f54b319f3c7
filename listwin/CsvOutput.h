#pragma once
#include <QString>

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
CsvSaveResult saveCsv(const ui::GridModel& grid, const QString& path);

} // namespace listwin
