#pragma once
#include <QString>
#include <optional>

class QPrinter;
class QWidget;

namespace ui {

// The system's print dialog, through one gateway like the message boxes and
// the save dialog, so that a caller can answer it in advance.
class PrintDialog {
public:
    // Shows the dialog for printer (or takes the next queued answer); false
    // when the user cancelled. The printer keeps what the user chose.
    static bool ask(QWidget* parent, QPrinter& printer);

    // The next dialog is not shown: a file name prints into that PDF file,
    // nothing cancels.
    static void queueAnswer(std::optional<QString> pdfFile);
    static void clearAnswers();
};

} // namespace ui
