#include "platform/ui/SaveDialog.h"
#include <QFileDialog>
#include <deque>

namespace ui {

namespace {
std::deque<std::optional<QString>> g_answers;
QString g_lastFilter;
} // namespace

std::optional<QString> SaveDialog::ask(QWidget* parent, const QString& filter) {
    g_lastFilter = filter;
    if (!g_answers.empty()) {
        const bool cancelled = !g_answers.front().has_value();
        const QString name = g_answers.front().value_or(QString());
        g_answers.pop_front();
        if (cancelled) return std::nullopt;
        return name;
    }
    // "description|pattern": Qt wants "description (pattern)".
    const int bar = filter.indexOf(QLatin1Char('|'));
    const QString qtFilter = bar < 0 ? filter
                                     : QStringLiteral("%1 (%2)").arg(filter.left(bar), filter.mid(bar + 1));
    QFileDialog dlg(parent);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setNameFilter(qtFilter);
    // We ask ourselves nothing before replacing; the dialog does.
    dlg.setOption(QFileDialog::DontConfirmOverwrite, false);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
    return dlg.selectedFiles().first();
}

void SaveDialog::queueAnswer(std::optional<QString> fileName) { g_answers.push_back(std::move(fileName)); }

QString SaveDialog::lastFilter() { return g_lastFilter; }

} // namespace ui
