/*
 * Routes every message box through one place. Each call is recorded in a history, then answered
 * from a queue of preset answers if any, else at once when unattended, else by a real QMessageBox
 * that make builds. notice and failure wrap show with the usual title and a two-line text. The
 * queue, history and unattended flag are file-wide, shared by every caller.
 */
#include "platform/ui/MessageBox.h"
#include <QMessageBox>

namespace ui {

namespace {
std::deque<Answer> g_answers;
std::deque<MessageBox::Shown> g_history;
bool g_unattended = false;
} // namespace

Answer MessageBox::show(QWidget* parent, const QString& text, Buttons buttons, const QString& title) {
    // Recorded before answering, so queued and unattended answers also appear in history().
    g_history.push_back({text, title, buttons});
    // A queued answer is returned as it stands, even one the box has no button for, such as Cancel
    // for a YesNo box.
    if (!g_answers.empty()) {
        const Answer a = g_answers.front();
        g_answers.pop_front();
        return a;
    }
    if (g_unattended) return buttons == Buttons::Ok ? Answer::Ok : Answer::No;

    const std::unique_ptr<QMessageBox> box = make(parent, text, buttons, title);
    const int r = box->exec();
    // An OK box answers Ok however it was closed.
    if (buttons == Buttons::Ok) return Answer::Ok;
    if (r == QMessageBox::Yes) return Answer::Yes;
    // Any result other than Yes or Cancel counts as No.
    return r == QMessageBox::Cancel ? Answer::Cancel : Answer::No;
}

std::unique_ptr<QMessageBox> MessageBox::make(QWidget* parent, const QString& text, Buttons buttons,
                                              const QString& title) {
    QMessageBox::StandardButtons shown = QMessageBox::Ok;
    if (buttons == Buttons::YesNo) shown = QMessageBox::Yes | QMessageBox::No;
    if (buttons == Buttons::YesNoCancel) shown = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    auto box = std::make_unique<QMessageBox>(buttons == Buttons::Ok ? QMessageBox::Information : QMessageBox::Question,
                                             title, text, shown, parent);
    // Yes is the default button of every question, so Enter confirms it.
    if (buttons != Buttons::Ok) box->setDefaultButton(QMessageBox::Yes);
    if (buttons == Buttons::YesNoCancel) box->setEscapeButton(QMessageBox::Cancel);
    return box;
}

void MessageBox::notice(QWidget* parent, const QString& text) {
    show(parent, text, Buttons::Ok, QStringLiteral("メッセージ"));
}

QString MessageBox::failureText(const QString& what, const QString& reason) {
    return what + QLatin1Char('\n') + reason;
}

void MessageBox::failure(QWidget* parent, const QString& what, const QString& reason) {
    notice(parent, failureText(what, reason));
}

void MessageBox::queueAnswers(std::initializer_list<Answer> answers) {
    for (Answer a : answers) g_answers.push_back(a);
}

void MessageBox::setUnattended(bool on) {
    g_unattended = on;
    // Turning unattended mode off drops answers still queued; the history is kept.
    if (!on) g_answers.clear();
}

const std::deque<MessageBox::Shown>& MessageBox::history() { return g_history; }

void MessageBox::clearHistory() {
    g_history.clear();
    g_answers.clear();
}

QString MessageBox::lastText() { return g_history.empty() ? QString() : g_history.back().text; }

} // namespace ui
