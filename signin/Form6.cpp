/*
 * Runs the password prompt at start-up: a masked box with ＯＫ and キャンセル, opened where the main
 * window stands. ok() digests the typed text with Module1::passcode and compares the digest with
 * the first column of sql::kSelectAuth. On a match it executes sql::kSetFlag999 and closes as
 * signed in. closeEvent always stores the window's position as 認証位置x and 認証位置y, then reloads the
 * main host with the result. If the user did not sign in, it ends the program. Database errors are
 * shown through tell with failureText, and the window stays open.
 */
#include "signin/Form6.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Label.h"
#include "platform/ui/MainHost.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Program.h"
#include "platform/ui/TextBox.h"
#include "store/Module1.h"
#include "store/Sql.h"
#include <QCloseEvent>

namespace {
// The sign-in window's messages carry no title of their own.
void tell(QWidget* parent, const QString& text) {
    ui::MessageBox::show(parent, text, ui::Buttons::Ok, QString());
}
} // namespace

Form6::Form6() {
    setObjectName(QStringLiteral("Form6"));
    // Once closeEvent accepts, the widget deletes itself, so nothing may use it after close().
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("本人認証"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(ui::toPx(2535), ui::toPx(1710));

    label1_ = new ui::Label(this);
    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->setText(QStringLiteral("パスワードを入力してください。"));
    label1_->setFont(ui::programFont(11.25, true));
    label1_->setForeColor(Qt::red);
    label1_->setWordWrap(true);
    ui::place(label1_, 240, 120, 2055, 495);

    text1_ = new ui::TextBox(this);
    text1_->setObjectName(QStringLiteral("Text1"));
    text1_->setFont(ui::programFont(11.25));
    text1_->setPasswordChar();
    ui::place(text1_, 120, 720, 2295, 330);

    command1_ = new ui::CommandButton(QStringLiteral("ＯＫ"), this);
    command1_->setObjectName(QStringLiteral("Command1"));
    ui::place(command1_, 120, 1200, 1095, 375);
    command2_ = new ui::CommandButton(QStringLiteral("キャンセル"), this);
    command2_->setObjectName(QStringLiteral("Command2"));
    ui::place(command2_, 1320, 1200, 1095, 375);

    setTabOrder(text1_, command1_);
    setTabOrder(command1_, command2_);
    text1_->setFocus();
    connect(command1_, &QPushButton::clicked, this, &Form6::ok);
    // キャンセル goes through closeEvent with signedIn_ still false, so it ends the program just as the
    // close box does.
    connect(command2_, &QPushButton::clicked, this, &QWidget::close);
    // Enter in the password box means "ＯＫ".
    connect(text1_, &QLineEdit::returnPressed, this, &Form6::ok);

    // Load: the main window's place, which it has before restoring its own.
    if (ui::MainHost* host = ui::MainHost::current()) {
        setLeft(host->left());
        setTop(host->top());
    }
}

void Form6::ok() {
    const QString typed = text1_->Text();
    if (typed.isEmpty()) {
        tell(this, QStringLiteral("パスワードが入力されていません。"));
        return;
    }
    try {
        // A password too long to digest cannot be the stored one.
        const std::optional<QString> digest = Module1::passcode(typed);
        const db::Recordset rs = Module1::db().query(sql::kSelectAuth);
        // A digest that cannot be made, an empty auth result and a mismatch all give the same
        // message, and the window stays open for another try.
        if (!digest || rs.eof() || rs.text(0) != *digest) {
            tell(this, QStringLiteral("パスワードが誤っています。"));
            return;
        }
        // The flag is set only after a match. If this statement throws, signedIn_ stays false and
        // the window stays open.
        Module1::db().execute(sql::kSetFlag999);
    } catch (const db::DbError& e) {
        tell(this, ui::MessageBox::failureText(QStringLiteral("認証できませんでした。"), e.message()));
        return;
    }
    // This must be set before close(), because closeEvent reads it to choose between reloading the
    // main window and ending the program.
    signedIn_ = true;
    close();
}

void Form6::closeEvent(QCloseEvent* e) {
    // The position is saved whichever way the window closes. A failed save is reported but does
    // not stop the close.
    try {
        Module1::paramwrite(Module1::decimalText(Left()), QStringLiteral("認証位置x"));
        Module1::paramwrite(Module1::decimalText(Top()), QStringLiteral("認証位置y"));
    } catch (const db::DbError& err) {
        tell(this, ui::MessageBox::failureText(QStringLiteral("ウィンドウの位置を保存できませんでした。"), err.message()));
    }
    e->accept();
    // The hidden main window goes with this one; after a right password a
    // fresh one is shown, which finds the flag "999" and asks nothing.
    ui::MainHost* host = ui::MainHost::current();
    if (signedIn_) {
        if (host) host->reload(true);
        return;
    }
    if (host) host->reload(false);
    ui::Program::end();
}
