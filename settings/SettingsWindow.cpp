#include "settings/SettingsWindow.h"
#include "platform/db/DbError.h"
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
#include "store/Module1.h"
#include "store/Amount.h"
#include "store/SettingsStore.h"
#include <QCloseEvent>

SettingsWindow::SettingsWindow(QWidget* parent) : ui::Twipsed<QWidget>(parent) {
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
    tabListPage_ = new settings::TabListPage(this);
    categoryPage_ = new settings::CategoryPage(this, [this] { return tabListPage_->names(); });
    backupPage_ = new settings::BackupPage(this, [this] { closeAfterRestore(); });
    budgetPage_ = new settings::BudgetPage(this, [this] { return tabListPage_->names(); });
    fixedCostPage_ = new settings::FixedCostPage(this, [this] { return tabListPage_->names(); }, [] { return ui::Clock::today(); });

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

    load();
    connect(pageStrip_, &ui::TabStrip::currentChanged, this, &SettingsWindow::showChosenPage);
}

void SettingsWindow::load() {
    if (ui::MainHost* host = ui::MainHost::current()) {
        setLeft(host->left());
        setTop(host->top());
    }
    try {
        db::Connection& c = Module1::db();
        store::prepareWorkTable(c);
        pageStrip_->setTabText(0, QStringLiteral("パスワード設定"));
        pageStrip_->setTabText(1, QStringLiteral("タブ設定"));
        pageStrip_->addTab(QString());
        pageStrip_->setTabText(2, QStringLiteral("カテゴリ設定"));
        pageStrip_->addTab(QString());
        pageStrip_->setTabText(3, QStringLiteral("バックアップ"));
        pageStrip_->addTab(QString());
        pageStrip_->setTabText(4, QStringLiteral("予算"));
        pageStrip_->addTab(QString());
        pageStrip_->setTabText(5, QStringLiteral("固定費"));
        tabListPage_->load(store::storedTabs(c));
        passwordPage_->load(store::hasPassword(c));
        tabListPage_->selectFirstRow();
        categoryPage_->fillDays();
        showChosenPage();
    } catch (const db::DbError& e) {
        ui::MessageBox::failure(this, QStringLiteral("設定画面を開けませんでした。"), e.reason());
        // Closing still gives the main window back; it runs once the caller has shown us.
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    }
}

void SettingsWindow::showChosenPage() {
    const int page = pageStrip_->currentIndex();
    passwordPage_->setShown(page == 0);
    tabListPage_->setShown(page == 1);
    categoryPage_->setShown(page == 2);
    backupPage_->setShown(page == 3);
    budgetPage_->setShown(page == 4);
    fixedCostPage_->setShown(page == 5);
}

store::SettingsRegistration SettingsWindow::edits() const {
    return {passwordPage_->choice(), tabListPage_->tabsToRegister(), categoryPage_->shownEdit(),
            budgetPage_->edits(), fixedCostPage_->edits(), ui::Clock::today()};
}

void SettingsWindow::registerSettings() {
    if (!storeSettings()) return;
    registered_ = true;
    close();
}

bool SettingsWindow::storeSettings() {
    const store::SettingsRegistration edits = this->edits();
    try {
        if (const std::optional<QString> fault = store::registerSettings(Module1::db(), edits)) {
            ui::MessageBox::notice(this, *fault);
            if (!edits.password.repeatedAlike) {
                pageStrip_->setCurrentIndex(0);
                showChosenPage();
                passwordPage_->focusRepeat();
            }
            return false;
        }
    } catch (const db::DbError& e) {
        // Rolled back whole; the pages still hold what the user entered.
        ui::MessageBox::failure(
            this, QStringLiteral("登録できませんでした。パスワード、タブ、カテゴリ、予算、固定費は変更されていません。"), e.reason());
        return false;
    }
    categoryPage_->rebuildChooser();
    return true;
}

bool SettingsWindow::hasUnregisteredEdits() const {
    try {
        return store::registrationChangesLedger(Module1::db(), edits());
    } catch (const db::DbError&) {
        // Unknown: better one question too many than edits lost without a word.
        return true;
    }
}

void SettingsWindow::closeEvent(QCloseEvent* event) {
    if (!closed_ && !registered_ && hasUnregisteredEdits()) {
        const ui::Answer answer = ui::MessageBox::show(this, QStringLiteral("変更を登録しますか。"),
                                                       ui::Buttons::YesNoCancel, QStringLiteral("メッセージ"));
        // はい registers first; the window stays when that fails (the user was told why).
        if (answer == ui::Answer::Cancel || (answer == ui::Answer::Yes && !storeSettings())) {
            event->ignore();
            return;
        }
    }
    if (!closed_) {
        closed_ = true;
        closeSettings();
    }
    event->accept();
}

void SettingsWindow::closeSettings() {
    try {
        store::closeSettings(Module1::db(), store::decimalText(left()), store::decimalText(top()));
    } catch (const db::DbError& e) {
        ui::MessageBox::failure(this, QStringLiteral("設定画面の位置を保存できませんでした。"), e.reason());
    }
    // The main window must come back even when the writes failed: it is disabled now.
    if (ui::MainHost* host = ui::MainHost::current()) host->reload(true);
}

void SettingsWindow::closeAfterRestore() {
    closed_ = true;
    close();
    if (ui::MainHost* host = ui::MainHost::current()) host->reload(true);
}
