/*
 * Drives the search window through its own controls against a seeded ledger. The fixture gives a
 * fake host the tab 家計, enables it, adds five entries, opens the window and activates it. Typing
 * into the text, amount and date fields or picking a tab re-runs the search; the results table and
 * the count-and-sum label are read back after each step. Enter moves focus from the text field to
 * the results, and Enter on a result opens the correction window on that entry while the host is
 * disabled. Reactivating the window after the ledger is replaced makes it search the new ledger.
 */
#include "correct/CorrectionWindow.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/TextBox.h"
#include "search/SearchWindow.h"
#include "tests/support/Controls.h"
#include "tests/support/FakeHost.h"
#include "tests/support/TempLedger.h"
#include "store/Ledger.h"
#include "store/Session.h"
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

namespace names = search::names;

class SearchWindowTest : public LedgerTest {
protected:
    void SetUp() override {
        LedgerTest::SetUp();
        host_ = std::make_unique<FakeHost>();
        host_->tab = QStringLiteral("家計");
        // The host starts enabled so the test can see the correction window disable it.
        host_->enabled = true;
        addTab("旅行");
        addEntry("20240105", "家計", "光熱費", "デンキ代", 5000);
        addEntry("20240110", "家計", "光熱費", "でんき代", 4800);
        addEntry("20240210", "家計", "光熱費", "ﾃﾞﾝｷ代", 5200);
        addEntry("20240117", "旅行", "宿", "電気代込み", 9000);
        addEntry("20240118", "家計", "食費", "パン", 300);
        form_ = SearchWindow::open(session());
        // Activation matters: reactivating the window is what makes it read a replaced ledger.
        QApplication::setActiveWindow(form_);
    }
    void TearDown() override {
        // Any correction or search window still open is scheduled for deletion. Flushing then
        // removes them before the host and the ledger they use are torn down.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<CorrectionWindow*>(w) || qobject_cast<SearchWindow*>(w)) w->deleteLater();
        flushDeferredDeletes();
        host_.reset();
        LedgerTest::TearDown();
    }
    template <class T>
    T* ctl(const char* name) { return findControl<T>(form_, QLatin1String(name)); }
    void type(const char* field, const QString& text) {
        auto* e = ctl<QLineEdit>(field);
        e->clear();
        commitInput(e, text);
        // The short wait lets the queued re-search run before the results are read.
        QTest::qWait(1);
    }
    // The results as shown: each row's cells joined by "|".
    QStringList shown() {
        // Reads the model's display text, so dates appear as 2024/01/05 and amounts with thousands
        // separators, as in the expected rows.
        QAbstractItemModel* m = ctl<QTableView>(names::kResults)->model();
        QStringList rows;
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < m->columnCount(); ++c) cells << m->index(r, c).data().toString();
            rows << cells.join('|');
        }
        return rows;
    }
    QString totals() { return ctl<QLabel>(names::kTotals)->text(); }

    std::unique_ptr<FakeHost> host_;
    // The QPointer becomes null if the window is deleted, instead of dangling.
    QPointer<SearchWindow> form_;
};

TEST_F(SearchWindowTest, ResultsFollowEachKeystrokeWithCountAndSum) {
    EXPECT_EQ(form_->windowTitle(), "検索");
    // With no condition, all five entries show.
    EXPECT_EQ(shown().size(), 5);
    // A half-width query finds all three spellings of デンキ.
    type(names::kText, QStringLiteral("ﾃﾞﾝｷ"));
    EXPECT_EQ(shown(), (QStringList{"2024/02/10|家計|光熱費|ﾃﾞﾝｷ代|5,200", "2024/01/10|家計|光熱費|でんき代|4,800",
                                    "2024/01/05|家計|光熱費|デンキ代|5,000"}));
    EXPECT_EQ(totals(), "3件　合計 15,000円");

    // 代 matches the three 光熱費 entries and 電気代込み.
    type(names::kText, QStringLiteral("代"));
    EXPECT_EQ(shown().size(), 4);
    auto* tab = ctl<QComboBox>(names::kTab);
    tab->setCurrentIndex(tab->findText("旅行"));
    QTest::qWait(1);
    EXPECT_EQ(shown(), QStringList{"2024/01/17|旅行|宿|電気代込み|9,000"});
    // Entry 0 of the tab chooser is shown again, so only 代 and the amounts filter below.
    tab->setCurrentIndex(0);
    // With only the lower amount filled, the amount must match exactly. 5,000 and 5,200 exceed
    // 4,800, yet only the 4,800 row shows. The comma is accepted.
    type(names::kAmountFrom, QStringLiteral("4,800"));
    EXPECT_EQ(shown(), QStringList{"2024/01/10|家計|光熱費|でんき代|4,800"});
    // With both bounds, 4,800..6,000 keeps 4,800, 5,000 and 5,200: 3 entries, 15,000.
    type(names::kAmountTo, QStringLiteral("6000"));
    EXPECT_EQ(totals(), "3件　合計 15,000円");
    // A year and month alone counts as a start date, leaving only 2024/02/10.
    type(names::kDateFrom, QStringLiteral("202402"));
    EXPECT_EQ(totals(), "1件　合計 5,200円");
    // Text that is not a date fills the totals label with a message starting 日付は and empties the
    // results.
    type(names::kDateTo, QStringLiteral("2月末"));
    EXPECT_TRUE(totals().startsWith("日付は")) << totals().toStdString();
    EXPECT_TRUE(shown().isEmpty());
}

// Enter on a result opens the correction window on that entry, in its own
// tab; what the correction writes, the results show.
TEST_F(SearchWindowTest, EnterOpensTheCorrectionWindowOnTheEntryAndResultsFollow) {
    // Kanji are matched as typed, so only entry 4 (電気代込み) is found.
    type(names::kText, QStringLiteral("電気"));
    auto* view = ctl<QTableView>(names::kResults);
    QTest::keyClick(ctl<QLineEdit>(names::kText), Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), view);
    QTest::keyClick(view, Qt::Key_Return);
    CorrectionWindow* fix = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* c = qobject_cast<CorrectionWindow*>(w)) fix = c;
    ASSERT_NE(fix, nullptr);
    // The host stays disabled while the correction window is open.
    EXPECT_FALSE(host_->enabled);
    EXPECT_EQ(findControl<ui::Label>(fix, correct::names::entryId(0))->text(), "4");
    EXPECT_EQ(findControl<ui::TextBox>(fix, correct::names::purposeBox(0))->text(), "電気代込み");

    auto* amount = findControl<ui::TextBox>(fix, correct::names::amountBox(0));
    amount->setText("9500");
    QTest::mouseClick(findControl<ui::CommandButton>(fix, QLatin1String(correct::names::kCorrectButton)), Qt::LeftButton);
    // Flushing and waiting let the correction window close and the search window re-read before
    // the checks.
    flushDeferredDeletes();
    QTest::qWait(1);
    // The correction ran in the entry's own tab 旅行, not the host's 家計, so the tab is unchanged.
    EXPECT_EQ(db().query("SELECT タブ FROM データ WHERE ID = 4").text(0), "旅行");
    EXPECT_EQ(shown(), QStringList{"2024/01/17|旅行|宿|電気代込み|9,500"});
    EXPECT_EQ(totals(), "1件　合計 9,500円");
}

// A restore replaces the open ledger: the window then reads the new one.
TEST_F(SearchWindowTest, ReplacedLedgerIsSearchedAnew) {
    type(names::kText, QStringLiteral("でんき"));
    ASSERT_EQ(shown().size(), 3);
    // Closing and reopening the ledger file, as a restore does, gives the session a new
    // connection.
    session().replace(nullptr);
    session().replace(store::openLedger(ledgerPath()));
    db().execute("DELETE FROM データ WHERE ID = 1");
    // Deactivating and reactivating the window makes it search again on the new connection.
    QApplication::setActiveWindow(nullptr);
    QApplication::setActiveWindow(form_);
    QTest::qWait(1);
    EXPECT_EQ(shown().size(), 2);
    // Entry 1 is deleted, leaving 4800 + 5200 = 10000.
    EXPECT_EQ(totals(), "2件　合計 10,000円");
}

} // namespace
