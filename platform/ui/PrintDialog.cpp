/*
 * Takes the print settings from QPrintDialog or from a queue of answers. A queued file name turns
 * the printer into a PDF writer to that file. A queued nothing reports a cancel without showing
 * anything.
 */
#include "platform/ui/PrintDialog.h"
#include <QPrintDialog>
#include <QPrinter>
#include <deque>

namespace ui {

namespace {
std::deque<std::optional<QString>> g_answers;
} // namespace

bool PrintDialog::ask(QWidget* parent, QPrinter& printer) {
    if (!g_answers.empty()) {
        const std::optional<QString> file = g_answers.front();
        g_answers.pop_front();
        if (!file) return false;
        // A change of output format resets the page: keep the one chosen.
        const QPageLayout layout = printer.pageLayout();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(*file);
        printer.setPageLayout(layout);
        return true;
    }
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("印刷"));
    return dialog.exec() == QDialog::Accepted;
}

void PrintDialog::queueAnswer(std::optional<QString> pdfFile) { g_answers.push_back(std::move(pdfFile)); }

// Drops the queued answers, so the next call shows the real dialog.
void PrintDialog::clearAnswers() { g_answers.clear(); }

} // namespace ui
