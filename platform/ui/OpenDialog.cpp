#include "platform/ui/OpenDialog.h"
#include <QFileDialog>
#include <deque>

namespace ui {

namespace {
std::deque<std::optional<QString>> g_answers;
} // namespace

std::optional<QString> OpenDialog::ask(QWidget* parent, const QString& title, const QString& filter) {
    if (!g_answers.empty()) {
        // Read apart: copying the optional whole trips a false warning of g++ 12.
        const bool cancelled = !g_answers.front().has_value();
        const QString name = g_answers.front().value_or(QString());
        g_answers.pop_front();
        if (cancelled) return std::nullopt;
        return name;
    }
    QFileDialog dlg(parent, title);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setNameFilter(filter);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
    return dlg.selectedFiles().first();
}

void OpenDialog::queueAnswer(std::optional<QString> fileName) { g_answers.push_back(std::move(fileName)); }

} // namespace ui
