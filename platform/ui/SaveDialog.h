#pragma once
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace ui {

// The save dialog. Filter is given as "description|pattern".
// Returns the chosen file name, or nothing when the user cancelled. A
// suggested name stands in the name box when the dialog opens.
class SaveDialog {
public:
    static std::optional<QString> ask(QWidget* parent, const QString& filter, const QString& suggestedName = {});
    // Asks for a name and returns the file that will be written, toPath(name)
    // (a suffix added, say). When that file exists the user is asked whether
    // to replace it, since the dialog only knew the name typed; without はい
    // it is as if cancelled.
    static std::optional<QString> askTarget(QWidget* parent, const QString& filter,
                                            const std::function<QString(const QString&)>& toPath,
                                            const QString& suggestedName = {});

    // The next dialog returns this without being shown (nullopt: cancelled).
    static void queueAnswer(std::optional<QString> fileName);
    static QString lastFilter();
    static QString lastSuggestedName();
};

} // namespace ui
