/*
 * Six-page settings window working on one Session. load() places the window over the main window,
 * prepares the work table, and reads the tabs and whether a password is set. edits() gathers every
 * page's pending state into one SettingsRegistration, and store::registerSettings writes it. On
 * close, the user is asked about unregistered edits, and then closeSettings runs once to save the
 * position and reload the main window. closeAfterRestore skips both the question and the position
 * save.
 */
#include "settings/SettingsWindow.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/SpokenName.h"
#include "platform/ui/MainHost.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ScreenFit.h"
#include "platform/ui/TabStrip.h"
#include "platform/ui/WindowKeys.h"
#include "settings/BackupPage.h"
#include "settings/BudgetPage.h"
#include "settings/FixedCostPage.h"
#include "platform/ui/Clock.h"
#include "settings/CategoryPage.h"
#include "settings/PasswordPage.h"
#include "settings/TabListPage.h"
#include "store/Result.h"
#include "store/Session.h"
#include "store/Amount.h"
#include "store/SettingsStore.h"
#include <QCloseEvent>

SettingsWindow::SettingsWindow(store::Session& ledger, QWidget* parent) : ui::Twipsed<QWidget>(parent), ledger_(ledger) {
    setObjectName(QLatin1String(settings::names::kWindow));
    setWindowTitle(QStringLiteral("設定"));
    // Fixed single border: a close box, no minimise or maximise.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(ui::programFont(9));
    setFixedSize(ui::toPx(5535), ui::toPx(7935));

    // The strip is made first so that the pages' controls lie above it.
    pageStrip_ = new ui::TabStrip(this);
    pageStrip_->setObjectName(QLatin1String(settings::names::kPageStrip));
    ui::place(pageStrip_, 120, 120, 5295, 7215);
    ui::setSpokenName(pageStrip_, QStringLiteral("設定の種類"));

    passwordPage_ = new settings::PasswordPage(this);
    tabListPage_ = new settings::TabListPage(ledger_, this);
    // Each page that needs tab names calls tabListPage_->names() when it needs them, so it sees
    // renames not yet registered.
    categoryPage_ = new settings::CategoryPage(ledger_, this, [this] { return tabListPage_->names(); });
    backupPage_ = new settings::BackupPage(ledger_, this, [this] { closeAfterRestore(); });
    budgetPage_ = new settings::BudgetPage(ledger_, this, [this] { return tabListPage_->names(); });
    fixedCostPage_ = new settings::FixedCostPage(ledger_, this, [this] { return tabListPage_->names(); }, [] { return ui::Clock::today(); });

    registerButton_ = new ui::CommandButton(QStringLiteral("登 録"), this);
    registerButton_->setObjectName(QLatin1String(settings::names::kRegisterButton));
    ui::place(registerButton_, 3480, 7440, 855, 375);
    closeButton_ = new ui::CommandButton(QStringLiteral("閉じる"), this);
    closeButton_->setObjectName(QLatin1String(settings::names::kCloseButton));
    ui::place(closeButton_, 4440, 7440, 855, 375);

    connect(registerButton_, &QPushButton::clicked, this, &SettingsWindow::registerSettings);
    connect(closeButton_, &QPushButton::clicked, this, &QWidget::close);
    // Escape does what "閉じる" does, once nothing inside the window wants it.
    ui::pressOnEscape(this, closeButton_);
    ui::keepOnScreen(this);

    // currentChanged is connected only after load(), which calls showChosenPage() itself.
    load();
    connect(pageStrip_, &ui::TabStrip::currentChanged, this, &SettingsWindow::showChosenPage);
}

void SettingsWindow::load() {
    if (ui::MainHost* host = ui::MainHost::current()) {
        setLeft(host->left());
        setTop(host->top());
    }
    pageStrip_->setTabText(0, QStringLiteral("パスワード設定"));
    pageStrip_->setTabText(1, QStringLiteral("タブ設定"));
    // Tabs 0 and 1 are captioned as they stand; each later page tab is added before its caption is
    // set.
    pageStrip_->addTab(QString());
    pageStrip_->setTabText(2, QStringLiteral("カテゴリ設定"));
    pageStrip_->addTab(QString());
    pageStrip_->setTabText(3, QStringLiteral("バックアップ"));
    pageStrip_->addTab(QString());
    pageStrip_->setTabText(4, QStringLiteral("予算"));
    pageStrip_->addTab(QString());
    pageStrip_->setTabText(5, QStringLiteral("固定費"));
    QStringList tabs;
    bool passwordSet = false;
    // All three reads run inside one attempt, so the first failure skips the rest and is reported
    // below.
    const store::Result<void> read = store::attempt([&] {
        store::prepareWorkTable(ledger_.connection());
        tabs = store::storedTabs(ledger_.connection());
        passwordSet = store::hasPassword(ledger_.connection());
    });
    if (!read) {
        ui::MessageBox::failure(this, QStringLiteral("設定画面を開けませんでした。"), read.reason());
        // Closing still gives the main window back; it runs once the caller has shown us.
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        // Returning here leaves the pages unfilled; the queued close then runs closeEvent as
        // usual.
        return;
    }
    tabListPage_->load(tabs);
    passwordPage_->load(passwordSet);
    tabListPage_->selectFirstRow();
    categoryPage_->fillDays();
    showChosenPage();
}

void SettingsWindow::showChosenPage() {
    // Only the chosen page's controls are visible.
    const int page = pageStrip_->currentIndex();
    passwordPage_->setShown(page == 0);
    tabListPage_->setShown(page == 1);
    categoryPage_->setShown(page == 2);
    backupPage_->setShown(page == 3);
    budgetPage_->setShown(page == 4);
    fixedCostPage_->setShown(page == 5);
}

store::SettingsRegistration SettingsWindow::edits() const {
    // Reads every page at the time of the call. fixedCostPage_->edits() also stores the shown
    // fixed-cost tab into that page's kept lines.
    return {passwordPage_->choice(), tabListPage_->tabsToRegister(), categoryPage_->shownEdit(),
            budgetPage_->edits(), fixedCostPage_->edits(), ui::Clock::today()};
}

void SettingsWindow::registerSettings() {
    if (!storeSettings()) return;
    // registered_ lets closeEvent skip the question about unregistered edits.
    registered_ = true;
    close();
}

bool SettingsWindow::storeSettings() {
    const store::SettingsRegistration edits = this->edits();
    const store::Result<void> stored = store::registerSettings(ledger_.connection(), edits);
    if (!stored) {
        if (stored.failure().cause == store::Failure::Cause::Refused) {
            ui::MessageBox::notice(this, stored.reason());
            // Only a mismatch between the two password boxes switches to the password page, shows
            // it, and puts the cursor on the repeat box.
            if (!edits.password.repeatedAlike) {
                pageStrip_->setCurrentIndex(0);
                showChosenPage();
                passwordPage_->focusRepeat();
            }
        } else {
            // Rolled back whole; the pages still hold what the user entered.
            ui::MessageBox::failure(
                this, QStringLiteral("登録できませんでした。パスワード、タブ、カテゴリ、予算、固定費は変更されていません。"),
                stored.reason());
        }
        return false;
    }
    // The category chooser is rebuilt only after the ledger has taken the edits.
    categoryPage_->rebuildChooser();
    return true;
}

bool SettingsWindow::hasUnregisteredEdits() const {
    // Asks the store whether registering the current edits would change the ledger.
    const store::Result<bool> changes =
        store::attempt([&] { return store::registrationChangesLedger(ledger_.connection(), edits()); });
    // Unknown: better one question too many than edits lost without a word.
    return !changes || *changes;
}

void SettingsWindow::closeEvent(QCloseEvent* event) {
    // The question is skipped after registration, after closeAfterRestore (closed_ already set),
    // or when nothing would change. Answering no closes without storing.
    if (!closed_ && !registered_ && hasUnregisteredEdits()) {
        const ui::Answer answer = ui::MessageBox::show(this, QStringLiteral("変更を登録しますか。"),
                                                       ui::Buttons::YesNoCancel, QStringLiteral("メッセージ"));
        // はい registers first; the window stays when that fails (the user was told why).
        if (answer == ui::Answer::Cancel || (answer == ui::Answer::Yes && !storeSettings())) {
            event->ignore();
            return;
        }
    }
    // closed_ makes closeSettings run at most once.
    if (!closed_) {
        closed_ = true;
        closeSettings();
    }
    event->accept();
}

void SettingsWindow::closeSettings() {
    const store::Result<void> saved = store::attempt(
        [&] { store::closeSettings(ledger_.connection(), store::decimalText(left()), store::decimalText(top())); });
    if (!saved) ui::MessageBox::failure(this, QStringLiteral("設定画面の位置を保存できませんでした。"), saved.reason());
    // The main window must come back even when the writes failed: it is disabled now.
    if (ui::MainHost* host = ui::MainHost::current()) host->reload(true);
}

void SettingsWindow::closeAfterRestore() {
    // closed_ is set first, so closeEvent neither asks nor saves the position; the main window is
    // reloaded here instead.
    closed_ = true;
    close();
    if (ui::MainHost* host = ui::MainHost::current()) host->reload(true);
}
