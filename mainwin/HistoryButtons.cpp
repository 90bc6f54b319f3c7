/*
 * Adds the search, undo and redo buttons to the main window, with their shortcuts, and carries out
 * undo and redo on the ledger's recorded history. refresh asks the history for the next action
 * each way and enables each button only when one exists, naming it in the tip. takeBack runs a
 * fixed sequence: checks, fetch the action again, ask the user, apply it, report any outcome other
 * than Done, then rebuild the totals and call refresh. fitBelow hides undo and redo once the
 * totals panel reaches their row; search stays shown.
 */
#include "mainwin/HistoryButtons.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/MainHost.h"
#include "platform/ui/MessageBox.h"
#include "store/History.h"
#include "store/Result.h"
#include "store/Session.h"
#include <QKeySequence>
#include <QShortcut>

namespace {

// The row of "一覧表示"; "検索" sits left of it, clear of the panel's column.
constexpr int kRowTop = 6240;
// All three buttons share this one row, at kRowTop and this height.
constexpr int kRowHeight = 375;

ui::CommandButton* makeButton(QWidget* parent, const char* name, const QString& caption, int left, int width) {
    auto* b = new ui::CommandButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    ui::place(b, left, kRowTop, width, kRowHeight);
    return b;
}

const QString kTitle = QStringLiteral("メッセージ");

} // namespace

// Parented to main, so this object and every shortcut below go away with the main window; the
// shortcuts fire anywhere in it.
HistoryButtons::HistoryButtons(store::Session& ledger, QWidget* main)
    : QObject(main), ledger_(ledger), main_(main),
      search_(makeButton(main, mainwin::names::kSearchButton, QStringLiteral("検索"), 2985, 915)),
      undo_(makeButton(main, mainwin::names::kUndoButton, QStringLiteral("元に戻す"), 240, 1215)),
      redo_(makeButton(main, mainwin::names::kRedoButton, QStringLiteral("やり直す"), 1575, 1215)) {
    // Looked up at click time, so the search opens for whichever host is current then; with none
    // it does nothing.
    connect(search_, &QPushButton::clicked, this, [] {
        if (ui::MainHost* host = ui::MainHost::current()) host->openSearch();
    });
    connect(undo_, &QPushButton::clicked, this, &HistoryButtons::undo);
    connect(redo_, &QPushButton::clicked, this, &HistoryButtons::redo);
    // Ctrl+F clicks the button, so it does nothing while search is disabled; the undo and redo
    // keys call the slots directly and so reach takeBack even when the buttons are off.
    connect(new QShortcut(QKeySequence::Find, main), &QShortcut::activated, search_, &QAbstractButton::click);
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z), main), &QShortcut::activated, this, &HistoryButtons::undo);
    for (const QKeySequence& k : {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)})
        connect(new QShortcut(k, main), &QShortcut::activated, this, &HistoryButtons::redo);
}

// back and again stay empty when the ledger is closed, read-only or its history cannot be read
// (the attempt's result is dropped), which turns both buttons off with no tip.
void HistoryButtons::refresh() {
    std::optional<store::history::Action> back, again;
    const bool writable = ledger_.isOpen() && !ledger_.readOnly();
    // Unreadable history: the buttons stay off; the keys say why.
    if (writable)
        (void)store::attempt([&] {
            back = store::history::nextUndo(ledger_.connection());
            again = store::history::nextRedo(ledger_.connection());
        });
    undo_->setEnabled(back.has_value());
    undo_->setToolTip(back ? QStringLiteral("「%1」を元に戻す（Ctrl+Z）").arg(back->label) : QString());
    redo_->setEnabled(again.has_value());
    redo_->setToolTip(again ? QStringLiteral("「%1」をやり直す（Ctrl+Shift+Z）").arg(again->label) : QString());
}

void HistoryButtons::fitBelow(int panelBottom) {
    // Example: kRowTop 6240 less 60 is 6180, so a panel ending at 6180 keeps the buttons and one
    // ending at 6181 hides them.
    const bool room = panelBottom <= kRowTop - 60;
    undo_->setVisible(room);
    redo_->setVisible(room);
}

void HistoryButtons::undo() { takeBack(true); }
void HistoryButtons::redo() { takeBack(false); }

// Each early return leaves the ledger untouched: closed ledger silently, read-only and
// nothing-to-do with a notice, a failed read with the failure reason.
void HistoryButtons::takeBack(bool undo) {
    namespace history = store::history;
    if (!ledger_.isOpen()) return;
    db::Connection& c = ledger_.connection();
    const QString failed = undo ? QStringLiteral("元に戻せませんでした。台帳は変更されていません。")
                                : QStringLiteral("やり直せませんでした。台帳は変更されていません。");
    if (ledger_.readOnly()) {
        ui::MessageBox::notice(main_, undo ? QStringLiteral("台帳が読み取り専用のため、元に戻せません。")
                                           : QStringLiteral("台帳が読み取り専用のため、やり直せません。"));
        return;
    }
    // Fetched again rather than taken from refresh, so the question names the action the ledger
    // holds now.
    const store::Result<std::optional<history::Action>> next =
        store::attempt([&] { return undo ? history::nextUndo(c) : history::nextRedo(c); });
    if (!next) {
        ui::MessageBox::failure(main_, failed, next.reason());
        return;
    }
    const std::optional<history::Action>& action = *next;
    if (!action) {
        ui::MessageBox::notice(main_, undo ? QStringLiteral("元に戻せる操作はありません。")
                                           : QStringLiteral("やり直せる操作はありません。"));
        return;
    }
    const QString question = undo ? QStringLiteral("「%1」を元に戻しますか。") : QStringLiteral("「%1」をやり直しますか。");
    // Any answer but Yes cancels without a message.
    if (ui::MessageBox::show(main_, question.arg(action->label), ui::Buttons::YesNo, kTitle) != ui::Answer::Yes) return;
    const store::Result<history::Outcome> outcome =
        store::attempt([&] { return undo ? history::undo(c, action->id) : history::redo(c, action->id); });
    if (!outcome) {
        ui::MessageBox::failure(main_, failed, outcome.reason());
        return;
    }
    // Done needs no message; Conflict and Moved each add the same "ledger unchanged" sentence.
    switch (*outcome) {
    case history::Outcome::Done:
        break;
    case history::Outcome::Conflict:
        ui::MessageBox::notice(main_, QStringLiteral("「%1」の後に、その記録が別の方法で変更されています。\n%2")
                                          .arg(action->label, failed));
        break;
    case history::Outcome::Moved:
        ui::MessageBox::notice(main_, QStringLiteral("その間に別の操作が記録されました。\n%1").arg(failed));
        break;
    }
    // Reached after every outcome, Conflict and Moved included, so the totals and both buttons
    // always reflect the ledger as it now stands.
    if (ui::MainHost* host = ui::MainHost::current()) host->rebuildTotals();
    refresh();
}
