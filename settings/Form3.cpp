/*
 * Older three-page settings window for the password, the tab list and the categories. The
 * constructor builds the strip, the pages and the buttons. load() places the window over the main
 * window, makes sure the work table exists and is empty, and fills the pages. registration()
 * writes the categories, the password and the tabs in one transaction. For each tab that has work
 * rows, it also replaces that tab's categories and its closing-day row. However the window closes,
 * closeEvent runs closingSequence once, which saves the position, sets the flag and reloads the
 * main window.
 */
#include "settings/Form3.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/MainHost.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/TabStrip.h"
#include "settings/CategoryPage.h"
#include "settings/DayNumber.h"
#include "settings/PasswordPage.h"
#include "settings/TabListPage.h"
#include "store/Module1.h"
#include "store/Sql.h"
#include <QCloseEvent>


Form3::Form3(QWidget* parent) : ui::Twipsed<QWidget>(parent) {
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("設定"));
    // Fixed single border: a close box, no minimise or maximise.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    // The window deletes itself once closed, so no one may keep its pointer after close.
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(ui::programFont(9));
    setFixedSize(ui::toPx(5535), ui::toPx(7935));

    // The strip is made first so that the pages' controls lie above it.
    tabStrip_ = new ui::TabStrip(this);
    tabStrip_->setObjectName(QStringLiteral("TabStrip1"));
    ui::place(tabStrip_, 120, 120, 5295, 7215);

    password_ = new settings::PasswordPage(this);
    tabs_ = new settings::TabListPage(this);
    // The category page asks tabs_ for the tab names at the time it needs them, not once here.
    categories_ = new settings::CategoryPage(this, [this] { return tabs_->names(); });

    register_ = new ui::CommandButton(QStringLiteral("登 録"), this);
    register_->setObjectName(QStringLiteral("Command1"));
    ui::place(register_, 3480, 7440, 855, 375);
    close_ = new ui::CommandButton(QStringLiteral("閉じる"), this);
    close_->setObjectName(QStringLiteral("Command2"));
    ui::place(close_, 4440, 7440, 855, 375);

    connect(register_, &QPushButton::clicked, this, &Form3::registration);
    connect(close_, &QPushButton::clicked, this, &QWidget::close);

    load();
    // Click is connected only after load(), which calls pageSwitch() itself once.
    connect(tabStrip_, &ui::TabStrip::Click, this, &Form3::pageSwitch);
}

void Form3::load() {
    if (ui::MainHost* host = ui::MainHost::current()) {
        setLeft(host->left());
        setTop(host->top());
    }
    try {
        db::Connection& c = Module1::db();
        // mkdb() must run before the table is emptied on the next line.
        mkdb();
        // Edits never carry over from one opening to the next.
        c.execute(sql::kEmptyWorkTable);
        tabStrip_->setCaption(0, QStringLiteral("パスワード設定"));
        tabStrip_->setCaption(1, QStringLiteral("タブ設定"));
        // The third page tab is added before its caption is set; the first two are captioned as
        // they stand.
        tabStrip_->Add();
        tabStrip_->setCaption(2, QStringLiteral("カテゴリ設定"));
        // tabs_ is loaded before rowset() and fillDays(), and pageSwitch() comes last so that only
        // the chosen page's controls are visible.
        tabs_->load(c);
        password_->load(c);
        rowset();
        categories_->fillDays();
        pageSwitch();
    } catch (const db::DbError& e) {
        ui::MessageBox::failure(this, QStringLiteral("設定画面を開けませんでした。"), e.message());
        // Closing still gives the main window back; it runs once the caller has shown us.
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    }
}

void Form3::mkdb() {
    try {
        // Any error other than the table already existing rethrows to the handler in load().
        Module1::db().execute(sql::kCreateWorkTable);
    } catch (const db::DbError& e) {
        // The table stays from an earlier opening; anything else is a real fault.
        if (!e.isAlreadyExists()) throw;
    }
}

void Form3::rowset() { tabs_->rowset(); }

void Form3::tab1(bool shown) { password_->setShown(shown); }
void Form3::tab2(bool shown) { tabs_->setShown(shown); }
void Form3::tab3(bool shown) { categories_->setShown(shown); }

void Form3::pageSwitch() {
    // Each page is shown only when its own index is chosen; an index outside 0 to 2 hides all
    // three.
    const int page = tabStrip_->SelectedIndex();
    tab1(page == 0);
    tab2(page == 1);
    tab3(page == 2);
}

void Form3::registration() {
    const settings::PasswordPage::Plan password = password_->plan();
    // A password that is too long is refused before any write is started.
    if (password.kind == settings::PasswordPage::Plan::TooLong) {
        ui::MessageBox::notice(this, QStringLiteral("パスワードが長すぎるため設定できません。\n"
                                                    "もっと短いパスワードを入力してください。"));
        return;
    }
    try {
        db::Connection& c = Module1::db();
        db::Transaction t(c);
        // The category page's shown edit is written before the loop below reads each tab's work
        // rows.
        categories_->storeShown(c);
        settings::PasswordPage::write(c, password);
        // Every tab row is deleted and inserted again from tabsToRegister(), so tabs left out of
        // that list are gone after commit.
        c.execute(sql::kDeleteTabs);
        for (const QString& tab : tabs_->tabsToRegister()) {
            c.execute(sql::kInsertTab, {tab});
            db::Recordset work = c.query(sql::kSelectWorkRows, {tab});
            // Without work rows the tab keeps its stored categories and closing day.
            if (work.eof()) continue;
            c.execute(sql::kDeleteCategoriesOfTab, {tab});
            c.execute(sql::kDeleteToolOfTab, {tab});
            const QVariant firstDay = work.field(6);
            // The closing day comes from the first work row only: " 7 " is stored as "7", while ""
            // or a non-number is stored as a single space.
            const QString day = settings::dayNumber(firstDay) ? firstDay.toString().trimmed() : QStringLiteral(" ");
            for (; !work.eof(); work.moveNext())
                c.execute(sql::kInsertCategory, {work.text(1).trimmed(), work.text(2).trimmed(), work.field(3),
                                                 work.field(4), work.field(5).toLongLong() != 0 ? 1 : 0});
            c.execute(sql::kInsertTool, {tab, day});
        }
        t.commit();
    } catch (const db::DbError& e) {
        // Rolled back whole; the pages still hold what the user entered.
        ui::MessageBox::failure(
            this, QStringLiteral("登録できませんでした。パスワード、タブ、カテゴリは変更されていません。"), e.message());
        return;
    }
    // The chooser is rebuilt and the window closed only after commit; on failure the return above
    // keeps the window open.
    categories_->rebuildChooser();
    close();
}

void Form3::closeEvent(QCloseEvent* event) {
    // closed_ makes closingSequence run at most once, even if another close event arrives; the
    // event itself is always accepted.
    if (!closed_) {
        closed_ = true;
        closingSequence();
    }
    event->accept();
}

void Form3::closingSequence() {
    try {
        db::Connection& c = Module1::db();
        db::Transaction t(c);
        // The position is stored as decimal text in the same transaction as the flag.
        Module1::paramwrite(Module1::decimalText(Left()), QStringLiteral("設定位置x"));
        Module1::paramwrite(Module1::decimalText(Top()), QStringLiteral("設定位置y"));
        // The reloaded main window skips the sign-in once.
        c.execute(sql::kSetFlag999);
        t.commit();
    } catch (const db::DbError& e) {
        ui::MessageBox::failure(this, QStringLiteral("設定画面の位置を保存できませんでした。"), e.message());
    }
    // The main window must come back even when the writes failed: it is disabled now.
    if (ui::MainHost* host = ui::MainHost::current()) host->reload(true);
}
