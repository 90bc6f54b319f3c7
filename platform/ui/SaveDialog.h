#pragma once
#include <QString>
#include <optional>

class QWidget;

namespace ui {

// The save dialog. Filter is given as "description|pattern".
// Returns the chosen file name, or nothing when the user cancelled.
class SaveDialog {
public:
    static std::optional<QString> ask(QWidget* parent, const QString& filter);

    // The next dialog returns this without being shown (nullopt: cancelled).
    static void queueAnswer(std::optional<QString> fileName);
    static QString lastFilter();
};

} // namespace ui
