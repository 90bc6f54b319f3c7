/*
 * Runs the save dialog, or hands back an answer queued in advance, and records the filter of every
 * request. askTarget builds on ask: it maps the chosen name through toPath to the file actually
 * written. When that file already exists, it asks through a yes/no message box whether to replace
 * it. The answer queue and the last filter are file-wide state shared by all calls.
 */
#include "platform/ui/SaveDialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/QueuedAnswer.h"
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <deque>

namespace ui {

namespace {
// Answers queued by queueAnswer, taken front first, one per ask call; while it is empty the real
// dialog is shown.
std::deque<std::optional<QString>> g_answers;
QString g_lastFilter;
} // namespace

std::optional<QString> SaveDialog::ask(QWidget* parent, const QString& filter) {
    // Recorded before the queue is checked, so lastFilter reports the filter even when a queued
    // answer skips the dialog.
    g_lastFilter = filter;
    if (std::optional<QString> answer; takeQueuedAnswer(g_answers, answer)) return answer;
    // "description|pattern": Qt wants "description (pattern)".
    const int bar = filter.indexOf(QLatin1Char('|'));
    // Only the first bar splits: "Text|*.txt" becomes "Text (*.txt)", and a filter without a bar
    // passes unchanged.
    const QString qtFilter = bar < 0 ? filter
                                     : QStringLiteral("%1 (%2)").arg(filter.left(bar), filter.mid(bar + 1));
    QFileDialog dlg(parent);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setNameFilter(qtFilter);
    // The file written may not be the name typed (a suffix is added), so
    // askTarget asks about the real one instead of the dialog.
    dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
    // A rejected dialog, or one accepted with no file selected, counts as a cancel.
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
    return dlg.selectedFiles().first();
}

std::optional<QString> SaveDialog::askTarget(QWidget* parent, const QString& filter,
                                             const std::function<QString(const QString&)>& toPath) {
    const std::optional<QString> name = ask(parent, filter);
    if (!name) return std::nullopt;
    const QString path = toPath(*name);
    // A path that is not an existing file (missing, or a folder) is returned without asking.
    if (!QFileInfo(path).isFile()) return path;
    const Answer answer = MessageBox::show(
        parent, QStringLiteral("ファイル「%1」は既にあります。\n置き換えますか。").arg(QDir::toNativeSeparators(path)),
        Buttons::YesNo, QStringLiteral("メッセージ"));
    // Any answer but Yes is treated as a cancel, so nothing is written.
    if (answer != Answer::Yes) return std::nullopt;
    return path;
}

void SaveDialog::queueAnswer(std::optional<QString> fileName) { g_answers.push_back(std::move(fileName)); }

QString SaveDialog::lastFilter() { return g_lastFilter; }

} // namespace ui
