/*
 * Writes a grid as CSV in code page 932 and works out the file's name. writeCsv builds lines
 * straight into a UTF-16 block and passes the block to flush each time it reaches kBlock, so
 * encoding and writing happen in large pieces. saveCsv runs writeCsv inside saveFileWhole and also
 * rejects the result when readFailure reports rows that could not be read. csvPath and
 * suggestedCsvName give the names used by the save dialog.
 */
#include "listwin/CsvOutput.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/SaveFile.h"
#include "store/Cp932.h"
#include <QDate>
#include <QIODevice>
#include <QRegularExpression>
#include <vector>

namespace listwin {

namespace {

// Text is encoded in blocks of whole lines, so one conversion serves many cells.
constexpr qsizetype kBlock = 32 * 1024;

// Adds the count of replaced characters to *replaced. Returns false when the device took fewer
// bytes than were encoded, or reported an error.
bool flush(const QString& text, QIODevice& out, int* replaced) {
    int n = 0;
    const QByteArray bytes = store::toCp932(text, &n);
    if (replaced) *replaced += n;
    return out.write(bytes) == bytes.size();
}

} // namespace

bool writeCsv(const ui::GridModel& grid, QIODevice& out, int* replaced) {
    if (replaced) *replaced = 0;
    const int rows = grid.rowCount();
    const int cols = grid.columnCount();
    QString block;
    qsizetype used = 0;
    // A row's cells are looked up once: rows read again come a page at a time.
    std::vector<const QString*> cells(size_t(qMax(cols, 0)));
    for (int r = 0; r < rows; ++r) {
        // Space for the worst case of this row: one comma per cell, CR LF and every character of
        // every cell. Dropping commas only shortens a cell, so the writes below stay inside the
        // block. For example, used 100 and cells of 5, 0 and 7 characters need 100+3+2+12 = 117.
        qsizetype need = used + cols + 2;
        for (int c = 0; c < cols; ++c) {
            cells[size_t(c)] = &grid.text(r, c);
            need += cells[size_t(c)]->size();
        }
        // block.size() is the capacity; used holds the length of the content. The first growth
        // goes to at least 40960, so a block rarely needs to grow again.
        if (block.size() < need) block.resize(qMax(need, kBlock + kBlock / 4));
        // Each cell without its commas (as ungroupDigits gives it), then ",".
        char16_t* o = reinterpret_cast<char16_t*>(block.data()) + used;
        for (const QString* cell : cells) {
            for (QChar ch : *cell)
                if (ch != QLatin1Char(',')) *o++ = ch.unicode();
            *o++ = u',';
        }
        *o++ = u'\r';
        *o++ = u'\n';
        used = o - reinterpret_cast<char16_t*>(block.data());
        // The block keeps its size after a flush and is refilled from the start.
        if (used >= kBlock) {
            if (!flush(block.first(used), out, replaced)) return false;
            used = 0;
        }
    }
    // Flushes the last partial block. An empty grid writes nothing and returns true.
    return used == 0 || flush(block.first(used), out, replaced);
}

// readFailure is asked only after every row has been written. A non-empty answer makes the
// callback return false, so saveFileWhole keeps the old file, and the read failure's message
// replaces any reason it gave. ok holds only when no reason remains.
CsvSaveResult saveCsv(const ui::GridModel& grid, const QString& path, const std::function<QString()>& readFailure) {
    CsvSaveResult result;
    QString unread;
    result.reason = ui::saveFileWhole(path, [&](QIODevice& out) {
        if (!writeCsv(grid, out, &result.replaced)) return false;
        if (readFailure) unread = readFailure();
        return unread.isEmpty();
    });
    if (!unread.isEmpty())
        result.reason = ui::MessageBox::failureText(QStringLiteral("一覧の行を台帳から読み直せませんでした。"), unread);
    result.ok = result.reason.isEmpty();
    return result;
}

// For example, "a.CSV" stays as it is and "a" becomes "a.csv".
QString csvPath(const QString& chosen) {
    return chosen.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive) ? chosen : chosen + QStringLiteral(".csv");
}

QString suggestedCsvName(const QString& tab, const QString& from, const QString& to) {
    const QDate first = QDate::fromString(from, QStringLiteral("yyyyMMdd"));
    // Dates compare as text, so day 31 closes every month.
    const bool wholeMonth = first.isValid() && first.day() == 1 && to.size() == 8 && to.left(6) == from.left(6) &&
                            (to.right(2) == QLatin1String("31") ||
                             QDate::fromString(to, QStringLiteral("yyyyMMdd")).day() == first.daysInMonth());
    const QString period = wholeMonth ? QStringLiteral("%1年%2月").arg(first.year()).arg(first.month())
                                      : QStringLiteral("%1-%2").arg(from, to);
    QString name = tab.isEmpty() ? QStringLiteral("一覧") : tab;
    // A period is added whenever either date is given. With from empty and to 20261225, the name
    // is 一覧_-20261225.csv.
    if (!from.isEmpty() || !to.isEmpty()) name += QLatin1Char('_') + period;
    // Removes backslash, slash, colon, asterisk, question mark, double quote, angle brackets,
    // vertical bar and the control characters.
    static const QRegularExpression unsafe(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f]"));
    name.remove(unsafe);
    return name + QStringLiteral(".csv");
}

} // namespace listwin
