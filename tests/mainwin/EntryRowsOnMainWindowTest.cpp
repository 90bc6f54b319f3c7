/*
 * Tests registering entry rows on the main window. After a registration, the panel totals, the
 * stored rows, the cleared rows and the next purpose list all agree. The date is stored as the
 * selectors show it, even a day that does not exist. A field fault, or a write the engine refuses,
 * leaves the panel and the rows unchanged.
 */
#include "mainwin/EntryRows.h"
#include "mainwin/MainWindow.h"
#include "platform/ui/Clock.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/TextBox.h"
#include "tests/support/Controls.h"
#include "tests/mainwin/RegistrationOnMainWindow.h"
#include "tests/mainwin/WindowTest.h"
#include <QLineEdit>
#include <QPointer>
#include <QTest>

namespace names = mainwin::names;

namespace {

TEST_F(RegistrationOnMainWindow, PanelEntriesAndPurposeListsAgreeAfterRegistering) {
    fill(0, QStringLiteral("食費"), QStringLiteral("パン"), QStringLiteral("1,200"));
    fill(2, QStringLiteral("日用品"), QStringLiteral("洗剤"), QStringLiteral("-300"));
    fill(3, QStringLiteral("食費"), QStringLiteral("牛乳"), QStringLiteral("180"));
    pressRegister();

    EXPECT_TRUE(ui::MessageBox::history().empty()) << ui::MessageBox::lastText().toStdString();
    // 1,200 + 180 = 1,380 for 食費; 合計 is 1,380 − 300 = 1,080.
    EXPECT_EQ(total(0), "1,380");
    EXPECT_EQ(total(1), "-300");
    EXPECT_EQ(total(10), "1,080"); // 合計 over rows 0 to 9
    EXPECT_EQ(count(QStringLiteral("データ")), 3);
    // All three rows take the selectors' date, so the latest stored date is 20240310.
    EXPECT_EQ(db().query(QStringLiteral("SELECT min(日付), max(日付) FROM データ")).text(1), "20240310");
    for (int i = 0; i < EntryRows::kRows; ++i) {
        EXPECT_EQ(ctl(names::entryCategory(i))->currentText(), "");
        EXPECT_EQ(ctl(names::entryPurpose(i))->currentText(), "");
        EXPECT_EQ(ctl<ui::TextBox>(names::entryAmount(i))->text(), "");
    }

    // The next row's purpose list offers what was just registered, the lower row first.
    ui::ComboBox* category = ctl(names::entryCategory(5));
    category->showPopup();
    category->hidePopup();
    category->setCurrentIndex(category->findText(QStringLiteral("食費")));
    ui::ComboBox* purpose = ctl(names::entryPurpose(5));
    purpose->showPopup();
    purpose->hidePopup();
    // 食費 now has two purposes; 牛乳, from row 3, comes before パン, from row 0.
    ASSERT_EQ(purpose->count(), 2);
    EXPECT_EQ(purpose->itemText(0), "牛乳");
    EXPECT_EQ(purpose->itemText(1), "パン");
}

TEST_F(RegistrationOnMainWindow, DateIsStoredAsSelectedEvenWhenTheDayDoesNotExist) {
    ctl(names::dateSelector(1))->setCurrentText(QStringLiteral("02"));
    ctl(names::dateSelector(2))->setCurrentText(QStringLiteral("31"));
    fill(0, QStringLiteral("食費"), QStringLiteral("パン"), QStringLiteral("100"));
    pressRegister();
    // The selectors' text is stored as is: February 31 becomes 20240231.
    EXPECT_EQ(db().query(QStringLiteral("SELECT 日付 FROM データ")).text(0), "20240231");
    // The purpose's code also begins with the selected date 20240231.
    EXPECT_EQ(db().query(QStringLiteral("SELECT コード FROM 用途")).text(0), "2024023109050700");
    // The selectors keep the date for the next registration.
    EXPECT_EQ(ctl(names::dateSelector(2))->currentText(), "31");
}

TEST_F(RegistrationOnMainWindow, FaultOrEngineFailureLeavesPanelAndRowsAsTheyWere) {
    // Row 1's purpose, 爆弾, matches the condition passed to refuseWrites, so its insert is refused
    // once the amount is valid.
    refuseWrites("データ", "INSERT", "NEW.用途 = '爆弾'");
    fill(0, QStringLiteral("食費"), QStringLiteral("パン"), QStringLiteral("100"));
    fill(1, QStringLiteral("日用品"), QStringLiteral("爆弾"), QStringLiteral("二百"));
    pressRegister();
    // The first press stops at row 2's non-numeric amount, before anything is written.
    EXPECT_EQ(ui::MessageBox::lastText(), "金額が数値以外です（2行目）。");

    // Ctrl+A selects the old amount so that 200 replaces it.
    QTest::keyClick(ctl<ui::TextBox>(names::entryAmount(1)), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(ctl<ui::TextBox>(names::entryAmount(1)), QStringLiteral("200"));
    pressRegister();
    // The second press fails in the engine. Row 0 is not kept either: no rows are stored, total 0,
    // and every row keeps its input.
    EXPECT_TRUE(ui::MessageBox::lastText().startsWith(QStringLiteral("登録に失敗しました。")));
    EXPECT_EQ(ui::MessageBox::history().size(), 2u);
    EXPECT_EQ(count(QStringLiteral("データ")), 0);
    EXPECT_EQ(total(0), "0");
    EXPECT_EQ(ctl(names::entryCategory(0))->currentText(), "食費");
    EXPECT_EQ(ctl(names::entryPurpose(1))->currentText(), "爆弾");
    EXPECT_EQ(ctl<ui::TextBox>(names::entryAmount(1))->text(), "200");
}

} // namespace
