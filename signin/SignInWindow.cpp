#include "signin/SignInWindow.h"
#include "platform/db/DbError.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/SpokenName.h"
#include "platform/ui/Label.h"
#include "platform/ui/MainHost.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Program.h"
#include "platform/ui/Clock.h"
#include "platform/ui/TextBox.h"
#include "store/Module1.h"
#include "store/Amount.h"
#include "store/WindowParameters.h"
#include <QCloseEvent>
#include <QThread>

namespace names = signin::names;

namespace {
// The sign-in window's messages carry no title of their own.
void tell(QWidget* parent, const QString& text) {
    ui::MessageBox::show(parent, text, ui::Buttons::Ok, QString());
}
} // namespace

SignInWindow::SignInWindow() {
    setObjectName(QLatin1String(names::kWindow));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("本人認証"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(ui::toPx(2535), ui::toPx(1710));

    promptLabel_ = new ui::Label(this);
    promptLabel_->setObjectName(QLatin1String(names::kPromptLabel));
    promptLabel_->setText(QStringLiteral("パスワードを入力してください。"));
    promptLabel_->setFont(ui::programFont(11.25, true));
    promptLabel_->setTextColor(Qt::red);
    promptLabel_->setWordWrap(true);
    ui::place(promptLabel_, 240, 120, 2055, 495);

    passwordBox_ = new ui::TextBox(this);
    passwordBox_->setObjectName(QLatin1String(names::kPasswordBox));
    passwordBox_->setFont(ui::programFont(11.25));
    passwordBox_->setEchoMode(QLineEdit::Password);
    ui::place(passwordBox_, 120, 720, 2295, 330);
    ui::setSpokenName(passwordBox_, QStringLiteral("パスワード"));

    okButton_ = new ui::CommandButton(QStringLiteral("ＯＫ"), this);
    okButton_->setObjectName(QLatin1String(names::kOkButton));
    ui::place(okButton_, 120, 1200, 1095, 375);
    cancelButton_ = new ui::CommandButton(QStringLiteral("キャンセル"), this);
    cancelButton_->setObjectName(QLatin1String(names::kCancelButton));
    ui::place(cancelButton_, 1320, 1200, 1095, 375);

    setTabOrder(passwordBox_, okButton_);
    setTabOrder(okButton_, cancelButton_);
    passwordBox_->setFocus();
    connect(okButton_, &QPushButton::clicked, this, &SignInWindow::ok);
    connect(cancelButton_, &QPushButton::clicked, this, &QWidget::close);
    // Enter in the password box means "ＯＫ".
    connect(passwordBox_, &QLineEdit::returnPressed, this, &SignInWindow::ok);

    // Load: the main window's place, which it has before restoring its own.
    if (ui::MainHost* host = ui::MainHost::current()) {
        setLeft(host->left());
        setTop(host->top());
    }

    waitTick_.setInterval(200);
    connect(&waitTick_, &QTimer::timeout, this, &SignInWindow::showWait);
    // Wrong passwords before a restart still make this start wait.
    startWait();
}

SignInWindow::~SignInWindow() {
    // The check is bounded (well under a second); its result is not wanted now.
    if (checker_) checker_->wait();
}

bool SignInWindow::waiting() const { return waitEnd_.isValid(); }

void SignInWindow::startWait() {
    qint64 left = 0;
    try {
        left = store::signInWait(Module1::db(), ui::Clock::current());
    } catch (const db::DbError& e) {
        tell(this, ui::MessageBox::failureText(QStringLiteral("認証できませんでした。"), e.reason()));
    }
    waitEnd_ = left > 0 ? ui::Clock::current().addMSecs(left) : QDateTime();
    showWait();
    if (waiting()) waitTick_.start();
}

void SignInWindow::showWait() {
    const qint64 left = waiting() ? ui::Clock::current().msecsTo(waitEnd_) : 0;
    if (left > 0) {
        // Two lines, broken where the narrow label reads well.
        promptLabel_->setText(QStringLiteral("あと%1秒\nお待ちください。").arg((left + 999) / 1000));
        okButton_->setEnabled(false);
        return;
    }
    waitEnd_ = QDateTime();
    waitTick_.stop();
    promptLabel_->setText(QStringLiteral("パスワードを入力してください。"));
    okButton_->setEnabled(!checker_);
}

void SignInWindow::ok() {
    // Enter during a check or a wait is not a try.
    if (checker_ || waiting() || closed_) return;
    try {
        try_ = store::beginSignIn(Module1::db(), passwordBox_->text(), ui::Clock::current());
    } catch (const db::DbError& e) {
        tell(this, ui::MessageBox::failureText(QStringLiteral("認証できませんでした。"), e.reason()));
        return;
    }
    if (try_.refusal) {
        // A wait this window did not know of (another copy's wrong passwords) is shown too.
        startWait();
        tell(this, *try_.refusal);
        return;
    }
    okButton_->setEnabled(false);
    checker_.reset(QThread::create([this] { check_ = store::checkSignIn(try_); }));
    connect(checker_.get(), &QThread::finished, this, &SignInWindow::checked);
    checker_->start();
}

void SignInWindow::checked() {
    checker_->wait();
    checker_.reset();
    // Cancelled while the check ran: the program is ending, nothing is recorded.
    if (closed_) return;
    std::optional<QString> fault;
    try {
        fault = store::finishSignIn(Module1::db(), try_, check_, ui::Clock::current());
    } catch (const db::DbError& e) {
        fault = ui::MessageBox::failureText(QStringLiteral("認証できませんでした。"), e.reason());
    }
    if (fault) {
        startWait();
        tell(this, *fault);
        return;
    }
    signedIn_ = true;
    close();
}

void SignInWindow::closeEvent(QCloseEvent* e) {
    closed_ = true;
    waitTick_.stop();
    try {
        store::setWindowParameters(Module1::db(), {{QStringLiteral("認証位置x"), store::decimalText(left())},
                                  {QStringLiteral("認証位置y"), store::decimalText(top())}});
    } catch (const db::DbError& err) {
        tell(this, ui::MessageBox::failureText(QStringLiteral("ウィンドウの位置を保存できませんでした。"), err.reason()));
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
