/*
 * Tests the settings window as a whole: layout, loading, page switching, opening position, and the
 * rules for registering and closing against the ledger. Each test opens a window with open(),
 * works it through the SettingsTest helpers and reads the tables back with count, categories,
 * tabs, tool and workRows. The ledger these tests start from holds the tab 生活費 with eleven
 * categories and a ツール value of 1. 予備１ is the work table, found empty at each opening and filled
 * as tabs are shown. Message boxes are scripted with queueAnswers and checked through their
 * history.
 */
#include "tests/settings/SettingsTest.h"
#include "platform/db/Connection.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/TabStrip.h"
#include "platform/ui/TextBox.h"
#include "store/Session.h"
#include "store/WindowParameters.h"
#include "store/PasswordHash.h"
#include "tests/support/Placement.h"
#include <QLineEdit>
#include <QTest>
#include <functional>

namespace {

TEST_F(SettingsTest, EveryControlSitsAtItsPlace) {
    open();
    expectPlaces(form, {
        {names::kPageStrip, 120, 120, 5295, 7215},
        {names::kRegisterButton, 3480, 7440, 855, 375},
        {names::kCloseButton, 4440, 7440, 855, 375},
        {names::kPasswordLabel, 240, 885, 1215, 255},
        {names::kPasswordBox, 1440, 840, 2415, 270},
        {names::kPasswordRepeatLabel, 240, 1245, 1215, 255},
        {names::kPasswordRepeatBox, 1440, 1200, 2415, 270},
        {names::kTabGrid, 240, 840, 4575, 2895},
        {names::kUpButton, 4920, 2760, 375, 495},
        {names::kDownButton, 4920, 3240, 375, 495},
        {names::kTabNameBox, 1080, 3840, 3735, 300},
        {names::kAddButton, 2640, 4200, 735, 375},
        {names::kRenameButton, 3360, 4200, 735, 375},
        {names::kDeleteButton, 4080, 4200, 735, 375},
        {names::kTabChooser, 720, 540, 2055, 300},
        {names::kMonthlyCaption, 2850, 600, 975, 255},
        {names::kMonthlyClosingCheck, 3720, 570, 255, 255},
        {names::kClosingDayChooser, 4500, 540, 615, 300},
        {names::kCategoryHeading, 240, 960, 1695, 255},
        {names::kRangeHeading, 2160, 960, 3135, 255},
        {qPrintable(names::lineName(0)), 240, 1200, 1695, 300},
        {qPrintable(names::rangeStart(0)), 2040, 1200, 1455, 300},
        {qPrintable(names::rangeTilde(0)), 3480, 1200, 375, 255},
        {qPrintable(names::rangeEnd(0)), 3840, 1200, 1455, 300},
        {qPrintable(names::lineName(19)), 240, 6900, 1695, 300},
        {qPrintable(names::rangeStart(19)), 2040, 6900, 1455, 300},
        {qPrintable(names::rangeTilde(19)), 3480, 6900, 375, 255},
        {qPrintable(names::rangeEnd(19)), 3840, 6900, 1455, 300},
    });
    // These three captions are checked by position only, so they are first required to exist
    // before pos() is read.
    for (const char* label : {names::kTabCaption, names::kEveryMonthCaption, names::kDayCaption})
        EXPECT_NE(ctl<QWidget>(label), nullptr);
    EXPECT_EQ(ctl<QWidget>(names::kTabCaption)->pos(), QPoint(ui::toPx(240), ui::toPx(600)));
    EXPECT_EQ(ctl<QWidget>(names::kEveryMonthCaption)->pos(), QPoint(ui::toPx(4080), ui::toPx(600)));
    EXPECT_EQ(ctl<QWidget>(names::kDayCaption)->pos(), QPoint(ui::toPx(5130), ui::toPx(600)));
    EXPECT_EQ(form->windowTitle(), "設定");
    EXPECT_EQ(form->size(), QSize(ui::toPx(5535), ui::toPx(7935)));
    // Neither the minimize nor the maximize hint may be set.
    EXPECT_FALSE(form->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(form->windowFlags() & Qt::WindowMaximizeButtonHint);
}

TEST_F(SettingsTest, LoadingSetsUpThePages) {
    open();
    auto* strip = ctl<ui::TabStrip>(names::kPageStrip);
    // Six pages in fixed order, and the window opens on page 0, the password page.
    ASSERT_EQ(strip->count(), 6);
    EXPECT_EQ(strip->tabText(0), "パスワード設定");
    EXPECT_EQ(strip->tabText(1), "タブ設定");
    EXPECT_EQ(strip->tabText(2), "カテゴリ設定");
    EXPECT_EQ(strip->tabText(3), "バックアップ");
    EXPECT_EQ(strip->tabText(4), "予算");
    EXPECT_EQ(strip->tabText(5), "固定費");
    EXPECT_EQ(strip->currentIndex(), 0);

    // The tab grid has two columns, lists the ledger's one tab, and starts with row 0 selected and
    // no focus frame.
    EXPECT_EQ(grid()->columnCount(), 2);
    EXPECT_EQ(grid()->twipsColumnWidth(0), 6000);
    EXPECT_EQ(gridNames(), QStringList{"生活費"});
    EXPECT_EQ(grid()->currentRow(), 0);
    EXPECT_EQ(grid()->selectionEndRow(), 0);
    EXPECT_FALSE(grid()->isFocusFrameShown());

    EXPECT_EQ(text(names::kPasswordBox)->echoMode(), QLineEdit::Password);
    // The tab chooser is empty right after loading; it is filled when opened, as the empty-ledger
    // test shows.
    EXPECT_EQ(combo(names::kTabChooser)->count(), 0);
    // The closing-day list is a blank entry followed by 1 to 31, with nothing selected (index -1).
    QStringList days{""};
    for (int d = 1; d <= 31; ++d) days << QString::number(d);
    EXPECT_EQ(listOf(names::kClosingDayChooser), days);
    EXPECT_EQ(combo(names::kClosingDayChooser)->currentIndex(), -1);
    // The choosers and the range boxes of a line are pick-only lists; nothing can be typed into
    // them.
    for (const QString& name : {QString(names::kTabChooser), QString(names::kClosingDayChooser), names::rangeStart(3),
                                names::rangeEnd(3)})
        EXPECT_FALSE(combo(name)->isEditable()) << qPrintable(name);
}

// Visits pages 1, 2, 0 and 2 in turn. On each visit, only that page's three sample controls may be
// visible, while register and close stay visible; the password typed at the start must survive
// every switch.
TEST_F(SettingsTest, PageSwitchShowsOneGroupAndKeepsTheOthersEdits) {
    open();
    const QString pageControls[3][3] = {{names::kPasswordLabel, names::kPasswordBox, names::kPasswordRepeatBox},
                                        {names::kTabGrid, names::kRenameButton, names::kTabNameBox},
                                        {names::kTabChooser, names::lineName(19), names::kMonthlyCaption}};
    type(names::kPasswordBox, "secret");
    for (int shown : {1, 2, 0, 2}) {
        page(shown);
        for (int p = 0; p < 3; ++p)
            for (const QString& name : pageControls[p])
                EXPECT_EQ(ctl<QWidget>(name)->isVisible(), p == shown) << "page " << shown << " " << qPrintable(name);
        EXPECT_TRUE(ctl<QWidget>(names::kRegisterButton)->isVisible());
        EXPECT_TRUE(ctl<QWidget>(names::kCloseButton)->isVisible());
    }
    EXPECT_EQ(text(names::kPasswordBox)->text(), "secret");
}

// The window's own saved 設定位置x of 9000 must be ignored. The window takes the host's left 3000 and
// top 2250.
TEST_F(SettingsTest, OpensAtTheMainWindowsPlaceNotItsOwnSavedOne) {
    host->leftTw = 3000;
    host->topTw = 2250;
    store::setWindowParameter(session().connection(), "設定位置x", "9000");
    open();
    EXPECT_EQ(form->left(), 3000);
    EXPECT_EQ(form->top(), 2250);
}

// With no tabs in the ledger, the grid still shows one blank row and the chooser one blank name,
// and the window opens on the password page.
TEST_F(SettingsTest, WithNoTabsTheGridHasOneEmptyRowAndTheChooserOneEmptyName) {
    clearBooks();
    open();
    EXPECT_EQ(gridNames(), QStringList{""});
    EXPECT_EQ(ctl<ui::TabStrip>(names::kPageStrip)->currentIndex(), 0);
    EXPECT_TRUE(text(names::kPasswordBox)->isVisible());
    page(2);
    openList(names::kTabChooser);
    EXPECT_EQ(listOf(names::kTabChooser), QStringList{""});
}

// Change: the lone empty row is an empty list, not a tab without a name.
TEST_F(SettingsTest, TheLoneEmptyRowIsNotRegisteredAsATab) {
    clearBooks();
    open();
    click(names::kRegisterButton);
    EXPECT_EQ(count("タブ"), 0);
}

// Runs two openings in a row. Each must find 予備１ empty, although the first opening left 11 rows
// for 生活費 there. Closing without registering leaves 食費 stored unchanged.
TEST_F(SettingsTest, EachOpeningStartsWithAnEmptyWorkTable) {
    for (int opening = 0; opening < 2; ++opening) {
        open();
        EXPECT_EQ(count("予備１"), 0) << "opening " << opening;
        page(2);
        showTab("生活費");
        EXPECT_EQ(text(names::lineName(0))->text(), "食費");
        type(names::lineName(0), "外食");
        // Opening the chooser stores the shown tab's lines in 予備１, which is why workRows then sees
        // all 11.
        openList(names::kTabChooser);
        EXPECT_EQ(workRows("生活費").size(), 11);
        click(names::kCloseButton);
        settle();
        ASSERT_FALSE(isOpen());
    }
    // 食費:99:99:0 shows that neither typed 外食 was stored.
    EXPECT_EQ(categories("生活費").first(), "食費:99:99:0");
}

// Deleting the only tab and registering clears タブ alone. The categories, ツール, データ and 用途 rows of
// 生活費 are left as they were.
TEST_F(SettingsTest, RegisteringAnEmptyGridEmptiesTabsOnly) {
    addEntry("20240105", "生活費", "食費", "昼", 500);
    db().execute("INSERT INTO 用途 (タブ名称,カテゴリ名称,コード,用途名称) VALUES('生活費','食費','2024010512000000','昼')");
    const QStringList before = categories("生活費");
    open();
    page(1);
    ui::MessageBox::queueAnswers({ui::Answer::Yes});
    click(names::kDeleteButton);
    ASSERT_EQ(grid()->rowCount(), 0);
    click(names::kRegisterButton);
    EXPECT_EQ(count("タブ"), 0);
    EXPECT_EQ(categories("生活費"), before);
    EXPECT_EQ(tool("生活費"), "1");
    EXPECT_EQ(count("データ"), 1);
    EXPECT_EQ(count("用途"), 1);
}

// 旅行 is never shown on the category page, so it has no work rows. Registration must keep its カテゴリ
// row as is: same ID, same values, same closing day.
TEST_F(SettingsTest, ATabWithoutWorkRowsKeepsItsStoredCategories) {
    addTab("旅行");
    addCategory("旅行", "宿", 99, 99, true, true);
    setClosingDay("旅行", "25");
    const qlonglong idBefore = db().query("SELECT ID FROM カテゴリ WHERE タブ名称 = '旅行'").field(0).toLongLong();
    open();
    click(names::kRegisterButton);
    EXPECT_EQ(tabs(), (QStringList{"生活費", "旅行"}));
    // An unchanged ID shows the row was kept, not deleted and inserted again.
    EXPECT_EQ(db().query("SELECT ID FROM カテゴリ WHERE タブ名称 = '旅行'").field(0).toLongLong(), idBefore);
    EXPECT_EQ(categories("旅行"), QStringList{"宿:99:99:1"});
    EXPECT_EQ(db().query("SELECT 集約 FROM カテゴリ WHERE タブ名称 = '旅行'").field(0).toLongLong(), 1);
    EXPECT_EQ(tool("旅行"), "25");
}

// Once shown, 生活費 has work rows, so registration deletes and reinserts its categories. The
// contents stay equal, every new ID is above the old maximum, and ツール still has one row.
TEST_F(SettingsTest, ATabWithWorkRowsIsReplacedWhole) {
    const QStringList before = categories("生活費");
    const qlonglong maxId = db().query("SELECT max(ID) FROM カテゴリ").field(0).toLongLong();
    open();
    page(2);
    showTab("生活費");
    click(names::kRegisterButton);
    EXPECT_EQ(categories("生活費"), before);
    EXPECT_GT(db().query("SELECT min(ID) FROM カテゴリ WHERE タブ名称 = '生活費'").field(0).toLongLong(), maxId);
    EXPECT_EQ(tool("生活費"), "1");
    EXPECT_EQ(count("ツール"), 1);
}

// Adding 生活費 again makes two grid rows with one name. Both are stored as tabs, but the categories
// and the ツール row are written once: 11 categories, not 22.
TEST_F(SettingsTest, TwoRowsWithOneNameGiveTwoTabsAndOneSetOfCategories) {
    open();
    page(1);
    type(names::kTabNameBox, "生活費");
    click(names::kAddButton);
    page(2);
    showTab("生活費");
    type(names::lineName(0), "外食");
    click(names::kRegisterButton);
    EXPECT_EQ(tabs(), (QStringList{"生活費", "生活費"}));
    EXPECT_EQ(categories("生活費").size(), 11);
    EXPECT_EQ(categories("生活費").first(), "外食:99:99:0");
    EXPECT_EQ(count("ツール"), 1);
}

// Grid 生活費, 旅行, 車 with row 2 moved up twice becomes 車, 生活費, 旅行, and registration stores that
// order.
TEST_F(SettingsTest, RegistrationStoresTheGridsOrder) {
    addTab("旅行");
    addTab("車");
    open();
    page(1);
    selectRow(2);
    click(names::kUpButton);
    click(names::kUpButton);
    click(names::kRegisterButton);
    EXPECT_EQ(tabs(), (QStringList{"車", "生活費", "旅行"}));
}

// Every way of closing writes the position, sets the flag and reloads the main window.
TEST_F(SettingsTest, EveryClosingWritesThePositionAndReloadsTheMainWindow) {
    // Three ways to close: the window's own close, the close button, and a successful
    // registration.
    const std::function<void()> ways[] = {
        [this] { form->close(); },
        [this] { click(names::kCloseButton); },
        [this] { click(names::kRegisterButton); },
    };
    int way = 0;
    for (const auto& closeIt : ways) {
        SCOPED_TRACE(way++);
        // reloads and the flag are reset for each way, so each check sees only this closing.
        host->reloads = 0;
        db().execute("UPDATE 個人情報 SET フラグ = '000'");
        open();
        // way was already incremented by SCOPED_TRACE, so the first run sets left 2400 + 150 × 1 =
        // 2550. Each way writes a different position.
        form->setLeft(2400 + 150 * way);
        form->setTop(1800);
        // Left and top are read back after being set, so the check compares what the window
        // actually took.
        const int left = form->left(), top = form->top();
        closeIt();
        settle();
        EXPECT_FALSE(isOpen());
        EXPECT_EQ(param("設定位置x"), QString::number(left));
        EXPECT_EQ(param("設定位置y"), QString::number(top));
        EXPECT_EQ(flag(), "999");
        EXPECT_EQ(host->reloads, 1);
        EXPECT_TRUE(host->reloadShown);
    }
    // The next opening still takes the main window's place.
    open();
    EXPECT_EQ(form->left(), host->leftTw);
    EXPECT_EQ(form->top(), host->topTw);
}

// Change: registration is one transaction; on an engine failure nothing is
// stored, the user is told, and the window keeps every edit.
TEST_F(SettingsTest, AnEngineFailureStoresNothingAndKeepsTheEdits) {
    // Refusing INSERT on ツール makes registration fail. Each table is then compared with its state
    // from before.
    addTab("旅行");
    addCategory("旅行", "宿");
    setClosingDay("旅行", "10");
    refuseWrites("ツール", "INSERT");
    const QStringList cats = categories("生活費"), travel = categories("旅行");
    open();
    editEveryPage("himitsu", "趣味");
    // History is cleared so that exactly one message, the failure, is counted.
    ui::MessageBox::clearHistory();
    click(names::kRegisterButton);
    settle();

    ASSERT_TRUE(isOpen());
    EXPECT_EQ(host->reloads, 0);
    ASSERT_EQ(ui::MessageBox::history().size(), 1u);
    EXPECT_TRUE(ui::MessageBox::lastText().startsWith("登録できませんでした。"));
    EXPECT_EQ(ui::MessageBox::history().back().title, "メッセージ");
    EXPECT_EQ(tabs(), (QStringList{"生活費", "旅行"}));
    EXPECT_EQ(categories("生活費"), cats);
    EXPECT_EQ(categories("旅行"), travel);
    EXPECT_EQ(tool("生活費"), "1");
    // auth keeps its stored value A, so the typed password was not written.
    EXPECT_EQ(auth(), "A");
    EXPECT_EQ(count("予備１"), 0);
    // Every edit is still in the window: the added 趣味 row, the chosen tab, the renamed line and
    // the typed password.
    EXPECT_EQ(gridNames(), (QStringList{"生活費", "旅行", "趣味"}));
    EXPECT_EQ(combo(names::kTabChooser)->currentText(), "生活費");
    EXPECT_EQ(text(names::lineName(0))->text(), "外食");
    EXPECT_EQ(text(names::kPasswordBox)->text(), "himitsu");

    // Once the engine takes it, the same edits land.
    allowWrites();
    click(names::kRegisterButton);
    settle();
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(tabs(), (QStringList{"生活費", "旅行", "趣味"}));
    EXPECT_EQ(categories("生活費").first(), "外食:99:99:0");
    // The password is checked through matches, so the stored value is not the typed text itself.
    EXPECT_TRUE(store::password::matches(auth(), "himitsu"));
}

TEST_F(SettingsTest, ALoadThatFailsSaysSoAndGivesTheMainWindowBack) {
    // A view by that name: creating the table is refused as existing, emptying it fails.
    db().executeScript("CREATE VIEW 予備１ AS SELECT 1 AS ID;");
    open();
    // Processing events lets the failed load run its failure handling and close the window; settle
    // then completes the deletion.
    QCoreApplication::processEvents();
    settle();
    EXPECT_FALSE(isOpen());
    EXPECT_TRUE(ui::MessageBox::history().front().text.startsWith("設定画面を開けませんでした。"));
    // Even after a failed load, the main window is reloaded once.
    EXPECT_EQ(host->reloads, 1);
}

// Change: names with a single quote are plain text.
TEST_F(SettingsTest, NamesWithSingleQuotesAreStoredAndFound) {
    // Quoted names go through every path: stored categories shown, a closing day of 5 selecting
    // index 5 after the blank entry, SQL text typed as a line name, and a rename confirmed with
    // Yes.
    addTab("Joe's");
    addCategory("Joe's", "O'Neil's");
    setClosingDay("Joe's", "5");
    open();
    page(2);
    showTab("Joe's");
    EXPECT_EQ(text(names::lineName(0))->text(), "O'Neil's");
    EXPECT_EQ(combo(names::kClosingDayChooser)->currentIndex(), 5);
    // The line is typed with SQL text. データ still being empty after registration shows that the
    // text was stored as a name only.
    type(names::lineName(1), "'; DROP TABLE データ; --");
    page(1);
    selectRow(1);
    type(names::kTabNameBox, "Ann's");
    ui::MessageBox::queueAnswers({ui::Answer::Yes});
    click(names::kRenameButton);
    EXPECT_EQ(ui::MessageBox::lastText(), "タブ名称を'Joe's'→'Ann's'に変更します。よろしいですか。");
    click(names::kRegisterButton);
    EXPECT_EQ(tabs(), (QStringList{"生活費", "Ann's"}));
    EXPECT_EQ(categories("Ann's"), QStringList{"O'Neil's:99:99:0"});
    EXPECT_EQ(tool("Ann's"), "5");
    // The old name Joe's keeps its stored categories after the rename.
    EXPECT_EQ(categories("Joe's"), QStringList{"O'Neil's:99:99:0"});
    EXPECT_EQ(count("データ"), 0);
}

} // namespace
