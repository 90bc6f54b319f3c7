/*
 * Asks for one existing file through QFileDialog unless an answer was queued. Queued answers, file
 * names or cancels, are used in order, one per call.
 */
#include "platform/ui/OpenDialog.h"
#include "platform/ui/QueuedAnswer.h"
#include <QFileDialog>
#include <deque>

namespace ui {

namespace {
std::deque<std::optional<QString>> g_answers;
} // namespace

std::optional<QString> OpenDialog::ask(QWidget* parent, const QString& title, const QString& filter) {
    if (std::optional<QString> answer; takeQueuedAnswer(g_answers, answer)) return answer;
    QFileDialog dlg(parent, title);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setNameFilter(filter);
    // Cancelling or an empty selection both give nullopt; otherwise the first selected file is
    // returned.
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
    return dlg.selectedFiles().first();
}

void OpenDialog::queueAnswer(std::optional<QString> fileName) { g_answers.push_back(std::move(fileName)); }

} // namespace ui
