#include "platform/ui/MessageBox.h"
#include "store/Registration.h"
#include "tests/mainwin/RegistrationOnMainWindow.h"
#include <QAbstractItemView>
#include <QCompleter>

// Entering an evening's expenses by keyboard on the main window of a new
// ledger (tab 生活費: 食費, 日用品, 住居費, 水道光熱費, 通信費, 交通費,
// 医療費, 教育費, 娯楽費, 被服費, then 合計).
namespace names = mainwin::names;

namespace {

class DailyEntry : public RegistrationOnMainWindow {
protected:
    void SetUp() override {
        RegistrationOnMainWindow::SetUp();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    }
    ui::TextBox* amountBox(int i) const { return ctl<ui::TextBox>(names::entryAmount(i)); }
    QString status() const { return ctl<ui::Label>(names::kStatusLine)->text(); }
    static void ctrlEnter(QWidget* w, Qt::Key key = Qt::Key_Return) { QTest::keyClick(w, key, Qt::ControlModifier); }
    // Keys that carry text one by one, as a keyboard without an input method types them.
    static void typeKeys(QWidget* w, const QString& text) {
        for (QChar c : text) QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    // Lets digits typed after this start a number of their own.
    static void pause() { QTest::qWait(QApplication::keyboardInputInterval() + 100); }
};

TEST_F(DailyEntry, CtrlEnterRegistersFromAnyRowAndALineSaysWhatWasStored) {
    EXPECT_TRUE(control<ui::CommandButton>(form, names::kRegisterButton)->toolTip().contains("Ctrl+Enter"));
    fill(0, "食費", "パン", "1,200");
    fill(1, "日用品", "洗剤", "340");
    fill(4, "交通費", "定期券", "10800");
    amountBox(4)->setFocus();
    ctrlEnter(amountBox(4));
    EXPECT_TRUE(ui::MessageBox::history().empty()) << ui::MessageBox::lastText().toStdString();
    EXPECT_EQ(count("データ"), 3);
    EXPECT_EQ(status(), "3件を登録しました（合計 12,340円）");
    // The next expense starts at the first row's category.
    EXPECT_TRUE(ctl(names::entryCategory(0))->hasFocus());

    // The line stays until the next edit.
    ctl(names::entryCategory(0))->setFocus();
    QTest::keyClick(ctl(names::entryCategory(0)), Qt::Key_1);
    EXPECT_EQ(status(), "");
    QTest::mouseClick(control<ui::CommandButton>(form, names::kClearButton), Qt::LeftButton);

    // From wherever the cursor is: a category, a purpose, a date selector;
    // the keypad's Enter as well.
    struct Start { QWidget* at; Qt::Key key; };
    const Start starts[] = {{ctl(names::entryCategory(7)), Qt::Key_Return},
                            {ctl(names::entryPurpose(7))->lineEdit(), Qt::Key_Enter},
                            {ctl(names::dateSelector(2)), Qt::Key_Return}};
    int stored = 3;
    for (const Start& s : starts) {
        fill(7, "医療費", "薬局", "-500");
        s.at->setFocus();
        ctrlEnter(s.at, s.key);
        EXPECT_EQ(count("データ"), ++stored) << s.at->objectName().toStdString();
        EXPECT_EQ(status(), "1件を登録しました（合計 -500円）");
    }
    EXPECT_TRUE(ui::MessageBox::history().empty()) << ui::MessageBox::lastText().toStdString();
}

TEST_F(DailyEntry, CtrlEnterDoesNothingWhereThereIsNothingToRegisterInto) {
    clearBooks();
    addTab("空");
    form->reload(true);
    flush();
    auto* fresh = window<MainWindow>(names::kWindow);
    ASSERT_NE(fresh, nullptr);
    form = fresh;
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    amountBox(0)->setText("100");
    amountBox(0)->setFocus();
    ctrlEnter(amountBox(0));
    EXPECT_TRUE(ui::MessageBox::history().empty());
    EXPECT_EQ(status(), "");
}

TEST_F(DailyEntry, AFaultPutsTheCursorOnItsField) {
    struct Row { int row; const char* category; const char* purpose; const char* amount; };
    struct Case { QList<Row> rows; const char* message; const char* field; };
    const Case cases[] = {
        {{{0, "食費", "パン", "100"}, {2, "日用品", "", "300"}}, "利用用途が未入力です（3行目）。", "Combo3(2)"},
        {{{3, "食費", "パン", ""}}, "金額が未入力です（4行目）。", "Text1(3)"},
        {{{1, "", "メモ", "50"}}, "カテゴリが未入力です（2行目）。", "Combo2(1)"},
        {{{4, "食費", "パン", "百円"}}, "金額が数値以外です（5行目）。", "Text1(4)"},
        {{}, "入力項目が全て未入力です。", "Combo2(0)"},
    };
    for (const Case& c : cases) {
        QTest::mouseClick(control<ui::CommandButton>(form, names::kClearButton), Qt::LeftButton);
        ui::MessageBox::clearHistory();
        for (const Row& r : c.rows) {
            if (*r.category)
                fill(r.row, r.category, r.purpose, r.amount);
            else
                commitInput(amountBox(r.row), r.amount);
        }
        amountBox(14)->setFocus();
        ctrlEnter(amountBox(14));
        EXPECT_EQ(ui::MessageBox::lastText(), QString::fromUtf8(c.message));
        QWidget* field = control<QWidget>(form, QString::fromUtf8(c.field));
        EXPECT_TRUE(field->hasFocus()) << c.message << " focus on "
                                       << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
    }
    EXPECT_EQ(count("データ"), 0);
}

TEST_F(DailyEntry, WrongAmountIsSelectedToBeTypedOver) {
    fill(4, "食費", "パン", "百円");
    QTest::mouseClick(control<ui::CommandButton>(form, names::kRegisterButton), Qt::LeftButton);
    EXPECT_TRUE(amountBox(4)->hasFocus());
    QTest::keyClicks(amountBox(4), "100");
    EXPECT_EQ(amountBox(4)->text(), "100");
}

TEST_F(DailyEntry, PurposesCompleteAsTypedMostRecentFirst) {
    const QString tab = QStringLiteral("生活費");
    int second = 0;
    for (const char* p : {"コンビニ", "スーパー", "すし屋", "スーパー銭湯"})
        ASSERT_FALSE(store::registerEntryRows(db(), "20240301", tab, QTime(9, 0, second++), {{"食費", p, "1"}}));
    ASSERT_FALSE(store::registerEntryRows(db(), "20240301", tab, QTime(9, 1), {{"日用品", "スーパーの袋", "1"}}));
    form->rebuildTotals(); // as after a registration

    QLineEdit* typed = ctl(names::entryPurpose(0))->lineEdit();
    QCompleter* completer = form->entries()->completer(0);
    auto offered = [&] {
        QStringList out;
        if (!completer->popup()->isVisible()) return out;
        for (int r = 0; r < completer->completionModel()->rowCount(); ++r)
            out << completer->completionModel()->index(r, 0).data().toString();
        return out;
    };

    // Without a category there is nothing to offer.
    commitInput(typed, "す");
    EXPECT_EQ(offered(), QStringList());
    typed->clear();

    fill(0, "食費", "", "");
    // Hiragana, katakana and half-width forms alike, as an input method commits them.
    commitInput(typed, "す");
    EXPECT_EQ(offered(), QStringList({"スーパー銭湯", "すし屋", "スーパー"}));
    commitInput(typed, "ｰ");
    EXPECT_EQ(typed->text(), "すｰ");
    EXPECT_EQ(offered(), QStringList({"スーパー銭湯", "スーパー"}));
    // Down goes into the list, Enter takes the one chosen.
    QTest::keyClick(completer->popup(), Qt::Key_Down);
    QTest::keyClick(completer->popup(), Qt::Key_Down);
    QTest::keyClick(completer->popup(), Qt::Key_Return);
    EXPECT_EQ(typed->text(), "スーパー");
    EXPECT_FALSE(completer->popup()->isVisible());

    // Enter without going into the list keeps what was typed.
    typed->clear();
    commitInput(typed, "ｺﾝ");
    EXPECT_EQ(offered(), QStringList({"コンビニ"}));
    QTest::keyClick(completer->popup(), Qt::Key_Return);
    EXPECT_EQ(typed->text(), "ｺﾝ");
    EXPECT_FALSE(completer->popup()->isVisible());

    // Escape closes the list and leaves the text; a finished purpose offers nothing more.
    typed->clear();
    commitInput(typed, "スーパー");
    EXPECT_EQ(offered(), QStringList({"スーパー銭湯", "スーパー"}));
    QTest::keyClick(completer->popup(), Qt::Key_Escape);
    EXPECT_FALSE(completer->popup()->isVisible());
    EXPECT_EQ(typed->text(), "スーパー");
    commitInput(typed, "銭湯");
    EXPECT_EQ(offered(), QStringList());

    // Keys typed one by one complete too.
    typed->clear();
    typed->setFocus();
    typeKeys(typed, "ｽｼ");
    EXPECT_EQ(offered(), QStringList({"すし屋"}));
}

TEST_F(DailyEntry, CategoriesArePickedByTyping) {
    ui::ComboBox* category = ctl(names::entryCategory(0));
    category->setFocus();
    EXPECT_TRUE(category->testAttribute(Qt::WA_InputMethodEnabled));
    // The list has not been opened yet: a digit picks that row of it.
    QTest::keyClick(category, Qt::Key_9);
    EXPECT_EQ(category->currentText(), "娯楽費");
    QTest::keyClick(category, Qt::Key_1);
    EXPECT_EQ(category->currentText(), "食費");
    QTest::sendKeyEvent(QTest::Click, category, Qt::Key_unknown, QStringLiteral("３"), Qt::NoModifier);
    EXPECT_EQ(category->currentText(), "住居費");

    // Text committed by an input method picks the first category starting with it.
    commitInput(category, "交通");
    EXPECT_EQ(category->currentText(), "交通費");
    commitInput(category, "水");
    commitInput(category, "道");
    EXPECT_EQ(category->currentText(), "水道光熱費");
    commitInput(category, "医");
    EXPECT_EQ(category->currentText(), "医療費");
    commitInput(category, "ないもの");
    EXPECT_EQ(category->currentText(), "医療費");

    // In the open list a digit takes that row and closes it.
    category->showPopup();
    QTest::keyClick(category->view(), Qt::Key_2);
    EXPECT_EQ(category->currentText(), "日用品");
    EXPECT_FALSE(category->view()->isVisible());
}

TEST_F(DailyEntry, MonthAndDayTakeOneDigitOrTwo) {
    ui::ComboBox* month = ctl(names::dateSelector(1));
    ui::ComboBox* day = ctl(names::dateSelector(2));
    struct Case { ui::ComboBox* box; const char* keys; const char* picked; };
    const Case cases[] = {
        {day, "7", "07"}, {day, "07", "07"}, {day, "12", "12"}, {day, "31", "31"}, {day, "45", "05"},
        {month, "3", "03"}, {month, "09", "09"}, {month, "1", "01"}, {month, "11", "11"}, {month, "13", "03"},
    };
    for (const Case& c : cases) {
        pause();
        c.box->setFocus();
        QTest::keyClicks(c.box, c.keys);
        EXPECT_EQ(c.box->currentText(), c.picked) << c.keys;
    }
    // The date registered is the one picked.
    fill(0, "食費", "パン", "100");
    QTest::mouseClick(control<ui::CommandButton>(form, names::kRegisterButton), Qt::LeftButton);
    EXPECT_EQ(db().query("SELECT 日付 FROM データ").text(0), "20240305");
}

} // namespace
