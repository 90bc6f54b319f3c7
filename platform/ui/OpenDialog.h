#pragma once
#include <QString>
#include <optional>

class QWidget;

namespace ui {

// The dialog that picks an existing file to read.
class OpenDialog {
public:
    // Filter as Qt writes it ("CSV (*.csv *.txt)"). Returns the chosen file,
    // or nothing when the user cancelled.
    static std::optional<QString> ask(QWidget* parent, const QString& title, const QString& filter);
    // The next dialog returns this without being shown (nullopt: cancelled).
    static void queueAnswer(std::optional<QString> fileName);
};

} // namespace ui
