/*
 * Tests the entry rows: fifteen rows of a category drop-down, a purpose drop-down and an amount
 * box, built on a bare form rather than a full main window. The fixture gives the rows a
 * TotalsPanel that it refills in place, then calls reset() so the next opening of a list sees the
 * new panel. A category list is filled when it opens and a purpose list is filled again on every
 * opening, so every helper opens a list before it picks from it. Registration stores only complete
 * rows and empties them; a fault or a refused write stores nothing and keeps every text.
 */
#include "mainwin/EntryRows.h"
#include "mainwin/MainWindow.h"
#include "platform/ui/Clock.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/TextBox.h"
#include "store/Registration.h"
#include "tests/support/Controls.h"
#include "tests/support/TempLedger.h"
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <memory>

namespace names = mainwin::names;

namespace {

// Item texts in list order, the leading empty item included, so a whole list can be compared in
// one check.
QStringList items(const ui::ComboBox* c) {
    QStringList out;
    for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
    return out;
}

// The rows on a bare window with its current-tab label and a panel the test fills.
class EntryRowsTest : public LedgerTest {
protected:
    void SetUp() override {
        LedgerTest::SetUp();
        // The ledger must know the tab before any entry can be registered under it.
        addTab(tab);
        form = std::make_unique<QWidget>();
        form->resize(600, 500);
        auto* label = new ui::Label(form.get());
        // Named as the main window's current-tab label, so code that looks the label up by name
        // finds 家計 here too.
        label->setObjectName(names::kCurrentTabLabel);
        label->setText(tab);
        // The rows are children of form and go with it; panel stays the fixture's own, and the
        // rows see what setPanel writes into it.
        rows = new EntryRows(form.get(), panel);
        // Row 3 (小計) is bold, so category lists offer only the three rows above it.
        setPanel({"食費", "日用品", "子供's", "小計", "娯楽費"}, {3});
    }
    void TearDown() override {
        // The rows go with the form before the ledger is closed under them.
        form.reset();
        LedgerTest::TearDown();
    }

    // What a rebuild of the panel leaves: these categories, the given rows bold.
    void setPanel(const QStringList& names, const QList<int>& bold = {}) {
        panel = TotalsPanel{};
        for (int r = 0; r < 20; ++r) {
            // Rows past the given names are blank, so the panel always has exactly twenty rows.
            panel[size_t(r)].name = r < names.size() ? names[r] : QString();
            panel[size_t(r)].bold = bold.contains(r);
            // With no names at all, all twenty blank rows stay visible, as on a tab without
            // categories; otherwise only the named rows show.
            panel[size_t(r)].visible = names.isEmpty() || r < names.size();
        }
        // Marks the lists for refilling, as a rebuild of the panel does; without it the lists keep
        // what they were filled with.
        rows->reset();
    }

    ui::ComboBox* find(const QString& name) const { return findControl<ui::ComboBox>(form.get(), name); }
    ui::TextBox* amountBox(int i) const { return findControl<ui::TextBox>(form.get(), names::entryAmount(i)); }

    // Opens and closes a drop-down as a click on its arrow does.
    static void open(ui::ComboBox* c) {
        // Showing the popup fills the list; hiding it at once leaves the box closed with its items
        // in place.
        c->showPopup();
        c->hidePopup();
    }
    void fill(int i, const QString& category, const QString& purpose, const QString& amount) {
        // An empty category skips the drop-down, which leaves the row without one.
        if (!category.isEmpty()) {
            open(find(names::entryCategory(i)));
            // The category list is empty until it opens, so it is opened before findText looks for
            // the text; the assert stops the test if the name was not offered.
            find(names::entryCategory(i))->setCurrentIndex(find(names::entryCategory(i))->findText(category));
            ASSERT_EQ(find(names::entryCategory(i))->currentText(), category);
        }
        // Purpose and amount are committed even when empty, which clears any earlier text.
        commitInput(find(names::entryPurpose(i))->lineEdit(), purpose);
        commitInput(amountBox(i), amount);
    }
    qlonglong entries() { return count(QStringLiteral("データ")); }

    const QString tab = QStringLiteral("家計");
    TotalsPanel panel;
    std::unique_ptr<QWidget> form;
    EntryRows* rows = nullptr;
};

TEST_F(EntryRowsTest, ControlsAreTheFifteenNamedRows) {
    for (int i = 0; i < EntryRows::kRows; ++i) {
        ASSERT_NE(find(names::entryCategory(i)), nullptr);
        ASSERT_NE(find(names::entryPurpose(i)), nullptr);
        ASSERT_NE(amountBox(i), nullptr);
        EXPECT_FALSE(find(names::entryCategory(i))->isEditable());
        EXPECT_TRUE(find(names::entryPurpose(i))->isEditable());
    }
    // Rows are 300 apart from 1125, so row 14 sits at 1125 + 300 × 14 = 5325.
    EXPECT_EQ(find(names::entryCategory(14))->top(), 1125 + 300 * 14);
    // The last row's amount box ends the rows, which matters for tab order after them.
    EXPECT_EQ(rows->lastControl(), amountBox(14));
}

TEST_F(EntryRowsTest, CategoryListOffersTheRowsAboveTheFirstAggregateOncePerRebuild) {
    open(find(names::entryCategory(4)));
    // The first bold row is 小計 at index 3, so three names follow the leading empty item.
    EXPECT_EQ(items(find(names::entryCategory(4))), QStringList({"", "食費", "日用品", "子供's"}));
    open(find(names::entryCategory(4)));
    // A second opening adds nothing: still 4 items.
    EXPECT_EQ(find(names::entryCategory(4))->count(), 4);

    // Until the next rebuild the list stays as it was filled.
    panel[0].name = QStringLiteral("変更");
    open(find(names::entryCategory(4)));
    EXPECT_EQ(find(names::entryCategory(4))->itemText(1), "食費");
    // No bold rows, so both names are offered.
    setPanel({"住居費", "光熱費"});
    open(find(names::entryCategory(4)));
    EXPECT_EQ(items(find(names::entryCategory(4))), QStringList({"", "住居費", "光熱費"}));
}

TEST_F(EntryRowsTest, CategoryListEdgesOfThePanel) {
    struct Case {
        QStringList names;
        QList<int> bold;
        QStringList offered;
    };
    QStringList twenty;
    for (int r = 0; r < 20; ++r) twenty << QStringLiteral("項目%1").arg(r);
    const Case cases[] = {
        // An aggregate first category is still offered.
        {{"合計", "食費", "外食", "総計"}, {0, 3}, {"", "合計", "食費", "外食"}},
        {twenty, {}, QStringList({""}) + twenty},
        // A tab without categories: twenty visible empty rows.
        {{}, {}, QStringList(21, QString())},
    };
    for (const Case& c : cases) {
        setPanel(c.names, c.bold);
        open(find(names::entryCategory(0)));
        EXPECT_EQ(items(find(names::entryCategory(0))), c.offered) << c.names.join(u',').toStdString();
    }
}

TEST_F(EntryRowsTest, PurposeListIsFilledAnewLatestFirstAndEmptiesTheText) {
    // Twenty-two entries, one second apart, with purposes 品0 to 品21, all under 食費.
    for (int i = 0; i < 22; ++i)
        ASSERT_FALSE(store::registerEntryRows(db(), QStringLiteral("20240301"), tab, QTime(9, 0, i),
                                              {{"食費", QStringLiteral("品%1").arg(i), "1"}}));
    ui::ComboBox* purpose = find(names::entryPurpose(1));
    commitInput(purpose->lineEdit(), QStringLiteral("書きかけ"));
    open(purpose);
    // Opening the list clears the typed text even when no category is chosen.
    EXPECT_EQ(purpose->currentText(), ""); // no category: emptied and nothing offered
    EXPECT_EQ(purpose->count(), 0);

    fill(1, QStringLiteral("食費"), QStringLiteral("書きかけ"), QString());
    open(purpose);
    EXPECT_EQ(purpose->currentText(), "");
    // Only the newest twenty are offered: 品21 down to 品2, so 品0 and 品1 are left out.
    ASSERT_EQ(purpose->count(), 20);
    EXPECT_EQ(purpose->itemText(0), "品21");
    EXPECT_EQ(purpose->itemText(19), "品2");
    open(purpose);
    // The refill replaces the items rather than adding to them.
    EXPECT_EQ(purpose->count(), 20);
    // A choice from the list becomes the row's purpose.
    purpose->setCurrentIndex(3);
    // Index 3 counts down from 品21: 21 − 3 = 18.
    EXPECT_EQ(purpose->currentText(), "品18");
}

TEST_F(EntryRowsTest, RegistrationStoresTheCompleteRowsAndEmptiesThem) {
    // A fixed clock makes the stored code predictable.
    ui::Clock::set(QDateTime(QDate(2024, 3, 1), QTime(9, 5, 7)));
    // The full-width amount １，２００ is stored as 1200.
    fill(0, QStringLiteral("食費"), QStringLiteral("パン"), QStringLiteral("１，２００"));
    fill(2, QStringLiteral("子供's"), QStringLiteral("O'Neil's"), QStringLiteral("-300"));
    // Row 5 has a purpose only, so it is not complete and is left out: two records, not three.
    fill(5, QString(), QStringLiteral("メモだけ"), QString());

    ASSERT_TRUE(rows->registerRows(QStringLiteral("20240301"), tab));
    EXPECT_TRUE(ui::MessageBox::history().empty());

    const db::Recordset rs = db().query(QStringLiteral("SELECT 日付,タブ,カテゴリ,用途,金額 FROM データ ORDER BY ID"));
    ASSERT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(rs.text(0) + rs.text(1) + rs.text(2) + rs.text(3) + rs.text(4), "20240301家計食費パン1200");
    // Apostrophes in the category and the purpose come back unchanged.
    EXPECT_EQ(store::recentPurposes(db(), tab, QStringLiteral("子供's")), QStringList({"O'Neil's"}));
    const db::Recordset codes = db().query(QStringLiteral("SELECT コード FROM 用途 ORDER BY コード"));
    // The code begins with the clock's date and time, 20240301 090507.
    EXPECT_EQ(codes.text(0), "2024030109050700");

    for (int i : {0, 2}) {
        EXPECT_EQ(find(names::entryCategory(i))->currentIndex(), 0);
        EXPECT_EQ(find(names::entryCategory(i))->currentText(), "");
        EXPECT_EQ(find(names::entryPurpose(i))->currentText(), "");
        EXPECT_EQ(find(names::entryPurpose(i))->count(), 0);
        EXPECT_EQ(amountBox(i)->text(), "");
    }
    EXPECT_EQ(find(names::entryPurpose(5))->currentText(), "メモだけ"); // not registered; the rebuild empties it
}

TEST_F(EntryRowsTest, FaultShowsTheFirstRowsMessageAndKeepsEverything) {
    // Row 2 has no purpose and row 4 has a non-numeric amount; only the first fault is shown.
    fill(2, QStringLiteral("食費"), QString(), QStringLiteral("300"));
    fill(4, QStringLiteral("日用品"), QStringLiteral("電池"), QStringLiteral("abc"));

    EXPECT_FALSE(rows->registerRows(QStringLiteral("20240301"), tab));
    ASSERT_EQ(ui::MessageBox::history().size(), 1u);
    // Messages count rows from 1, so index 2 is 3行目.
    EXPECT_EQ(ui::MessageBox::history().front().text, "利用用途が未入力です（3行目）。");
    EXPECT_EQ(ui::MessageBox::history().front().title, "メッセージ");
    // Nothing is stored while any row is at fault.
    EXPECT_EQ(entries(), 0);
    EXPECT_EQ(find(names::entryCategory(2))->currentText(), "食費");
    EXPECT_EQ(amountBox(2)->text(), "300");
    EXPECT_EQ(find(names::entryPurpose(4))->currentText(), "電池");
    EXPECT_EQ(amountBox(4)->text(), "abc");

    // Pressing again after a fix moves on to the next fault.
    ui::MessageBox::clearHistory();
    commitInput(find(names::entryPurpose(2))->lineEdit(), QStringLiteral("米"));
    EXPECT_FALSE(rows->registerRows(QStringLiteral("20240301"), tab));
    EXPECT_EQ(ui::MessageBox::lastText(), "金額が数値以外です（5行目）。");
    // With every text empty, the message names no row.
    rows->clearTexts();
    EXPECT_FALSE(rows->registerRows(QStringLiteral("20240301"), tab));
    EXPECT_EQ(ui::MessageBox::lastText(), "入力項目が全て未入力です。");
}

TEST_F(EntryRowsTest, EngineFailureStoresNothingKeepsTheRowsAndSaysSo) {
    // The ledger refuses only row 1's insert, yet row 0 is not stored either: registration is all
    // or nothing.
    refuseWrites("データ", "INSERT", "NEW.用途 = '爆弾'");
    fill(0, QStringLiteral("食費"), QStringLiteral("パン"), QStringLiteral("200"));
    fill(1, QStringLiteral("日用品"), QStringLiteral("爆弾"), QStringLiteral("1"));

    EXPECT_FALSE(rows->registerRows(QStringLiteral("20240301"), tab));
    ASSERT_EQ(ui::MessageBox::history().size(), 1u);
    EXPECT_TRUE(ui::MessageBox::lastText().startsWith(QStringLiteral("登録に失敗しました。")))
        << ui::MessageBox::lastText().toStdString();
    EXPECT_EQ(ui::MessageBox::history().front().title, "メッセージ");
    EXPECT_EQ(entries(), 0);
    // The purposes table stays empty as well.
    EXPECT_EQ(count(QStringLiteral("用途")), 0);
    EXPECT_EQ(find(names::entryCategory(0))->currentText(), "食費");
    EXPECT_EQ(find(names::entryPurpose(0))->currentText(), "パン");
    EXPECT_EQ(amountBox(0)->text(), "200");
    EXPECT_EQ(find(names::entryPurpose(1))->currentText(), "爆弾");
}

TEST_F(EntryRowsTest, ClearEmptiesTheTextsAndKeepsTheLists) {
    fill(3, QStringLiteral("日用品"), QStringLiteral("洗剤"), QStringLiteral("400"));
    open(find(names::entryPurpose(3))); // empties the purpose text, as opening the list does
    commitInput(find(names::entryPurpose(3))->lineEdit(), QStringLiteral("洗剤"));
    // clearTexts empties the texts but keeps the filled lists: the category list still holds 4
    // items.
    rows->clearTexts();
    EXPECT_EQ(find(names::entryCategory(3))->currentText(), "");
    EXPECT_EQ(find(names::entryCategory(3))->count(), 4);
    EXPECT_EQ(find(names::entryPurpose(3))->currentText(), "");
    EXPECT_EQ(amountBox(3)->text(), "");
}

TEST_F(EntryRowsTest, KeyboardPicksCategoriesByFirstLettersAndTabsRowByRow) {
    // Key events need a shown, active window.
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    ui::ComboBox* category = find(names::entryCategory(0));
    category->setFocus();
    // The list has not been opened: typing fills it first. (A key that
    // carries the text; an input method's composition does not reach a
    // list-only box.)
    QTest::sendKeyEvent(QTest::Click, category, Qt::Key_unknown, QStringLiteral("日"), Qt::NoModifier);
    EXPECT_EQ(category->currentText(), "日用品");
    QTest::keyClick(category, Qt::Key_Down);
    EXPECT_EQ(category->currentText(), "子供's");

    // Tab moves category, purpose, amount, then on to the next row's category.
    QTest::keyClick(category, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), find(names::entryPurpose(0))) << QApplication::focusWidget()->objectName().toStdString();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), amountBox(0));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), find(names::entryCategory(1)));
}

} // namespace
