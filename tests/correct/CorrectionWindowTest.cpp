/*
 * Tests the correction window by opening it over a FakeHost and a temporary ledger, driving its
 * controls with simulated keys, clicks and wheel turns, and checking the rows shown, the stored
 * entries, the messages raised and the host's state. The fixture finds controls by the names in
 * correct::names, so every helper that reads a control needs open() to have run first. shownIds
 * and expectedIds compare the rows against kEntriesNewestFirst read from a given position.
 * storedEntries takes a typed snapshot of every entry, so that any write at all shows up as a
 * difference. Answers to message boxes are queued with queueAnswers before the click that raises
 * them.
 */
#include "tests/support/Controls.h"
#include "correct/CorrectionWindow.h"
#include "platform/db/Transaction.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/VScrollBar.h"
#include "store/Sql.h"
#include "tests/correct/EntryOrder.h"
#include "tests/support/FakeHost.h"
#include "tests/support/Placement.h"
#include "tests/support/TempLedger.h"
#include "store/Corrections.h"
#include "store/Summary.h"
#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QPointer>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QWheelEvent>
#include <memory>

namespace {

namespace names = correct::names;

// The tab the host reports. Entries put under any other tab must never appear in the window.
const QString kTab = QStringLiteral("生活費");

class CorrectionWindowTest : public LedgerTest {
protected:
    // The tab is set on the host before any test opens a window, so each window pages kTab's
    // entries.
    void SetUp() override {
        LedgerTest::SetUp();
        host_ = std::make_unique<FakeHost>();
        host_->tab = kTab;
    }
    // form_ is a QPointer, so data() is null once the window has been destroyed, and deleting null
    // does nothing. Teardown runs in the reverse order of SetUp.
    void TearDown() override {
        delete form_.data();
        host_.reset();
        LedgerTest::TearDown();
    }

    FakeHost& host() { return *host_; }

    // Builds a fresh window on each call. Tests that reopen one first close the previous window
    // and check closed().
    CorrectionWindow* open() {
        form_ = new CorrectionWindow;
        form_->show();
        return form_;
    }
    // Deferred deletes are flushed first, so a window that was closed and scheduled for deletion
    // is really gone and the QPointer reads null. A true result means the window was destroyed,
    // not just hidden.
    bool closed() {
        flushDeferredDeletes();
        return form_.isNull();
    }

    // Looks up a control by object name inside form_. It is only meaningful while a window is
    // open.
    template <class T>
    T* control(const QString& name) { return findControl<T>(form_, name); }
    // Column 1 the date, 2 the category, 3 the purpose, 4 the amount.
    ui::TextBox* text(int column, int row) {
        // Any column other than 1, 2 or 3 falls through to the amount box.
        const QString name = column == 1   ? names::dateBox(row)
                             : column == 2 ? names::categoryBox(row)
                             : column == 3 ? names::purposeBox(row)
                                           : names::amountBox(row);
        return control<ui::TextBox>(name);
    }
    ui::VScrollBar* scrollBar() { return control<ui::VScrollBar>(names::kScrollBar); }

    // The IDs the fifteen rows hold ("" for an empty row).
    QStringList shownIds() {
        QStringList out;
        // Each row keeps its entry's ID in a hidden label. An empty label marks an empty row.
        for (int i = 0; i < CorrectionWindow::kRows; ++i) out << control<ui::Label>(names::entryId(i))->text();
        return out;
    }
    // What the rows should hold from position on, by the plain full query.
    QStringList expectedIds(int position) {
        // The rows are padded with empty strings up to kRows, so the blank rows are compared too.
        // For example, 20 entries read from position 14 give six IDs and then empty strings for
        // the rest.
        db::Recordset rs = db().query(kEntriesNewestFirst, {kTab});
        QStringList out;
        for (rs.move(position); !rs.eof() && out.size() < CorrectionWindow::kRows; rs.moveNext()) out << rs.text(0);
        while (out.size() < CorrectionWindow::kRows) out << QString();
        return out;
    }

    // The user's keys on the scroll bar: Down/Up one entry, PageDown/PageUp
    // fourteen, End/Home to either end.
    void scroll(Qt::Key key) { QTest::keyClick(scrollBar(), key); }
    void click(const QString& button) { QTest::mouseClick(control<ui::CommandButton>(button), Qt::LeftButton); }
    // Space toggles the box, so ticking the same row twice clears the tick again.
    void tick(int row) { QTest::keyClick(control<ui::CheckBox>(names::deleteTick(row)), Qt::Key_Space); }
    // Ctrl+A and Delete empty the box first, so the typed text replaces what was shown rather than
    // adding to it.
    void typeInto(ui::TextBox* box, const QString& s) {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Delete);
        // The whole string goes in one key event carrying the text, so full-width and Japanese
        // characters arrive as they are. An empty s leaves the box emptied.
        if (!s.isEmpty()) QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, s, Qt::NoModifier);
    }

    // Every stored entry, exactly (types included), to tell "nothing written".
    QStringList storedEntries() {
        // quote() shows the storage type: text in single quotes, numbers bare and NULL as NULL. A
        // value rewritten with the same characters but a different type therefore still counts as
        // a change.
        db::Recordset rs = db().query(QStringLiteral(
            "SELECT quote(ID)||'|'||quote(日付)||'|'||quote(タブ)||'|'||quote(カテゴリ)||'|'||quote(用途)||'|'||"
            "quote(金額) FROM データ ORDER BY ID"));
        QStringList out;
        for (; !rs.eof(); rs.moveNext()) out << rs.text(0);
        return out;
    }
    QString stored(const QString& id, const QString& column) {
        // Column names come from the tests.
        return db().query(QStringLiteral("SELECT quote(%1) FROM データ WHERE ID = ?").arg(column), {id}).text(0);
    }

    bool exists(const QString& id) {
        // True only when a row with this ID is still stored.
        return !db().query(QStringLiteral("SELECT ID FROM データ WHERE ID = ?"), {id}).eof();
    }

    // Twenty entries of the tab, in dates out of ID order, two pairs sharing
    // a date; and two of another tab.
    void addTwenty() {
        // Index i becomes ID i + 1 with amount 100·(i + 1). Indexes 4 and 5 share day 7 (IDs 5 and
        // 6), and indexes 11 and 16 share day 16 (IDs 12 and 17). Day 20, at index 8, gives ID 9
        // with amount 900.
        const int days[20] = {5, 19, 2, 11, 7, 7, 14, 1, 20, 9, 3, 16, 12, 18, 4, 10, 16, 6, 15, 8};
        for (int i = 0; i < 20; ++i)
            addEntry(QStringLiteral("202405%1").arg(days[i], 2, 10, QLatin1Char('0')), kTab, QStringLiteral("食費"),
                     QStringLiteral("用途%1").arg(i + 1), 100 * (i + 1));
        // The other tab's two entries lie after and before every May date of kTab. If they leaked
        // into the window, they would head or end the list.
        addEntry(QStringLiteral("20240530"), QStringLiteral("別帳"), QStringLiteral("食費"), QString(), 1);
        addEntry(QStringLiteral("20240101"), QStringLiteral("別帳"), QStringLiteral("食費"), QString(), 1);
    }

    // A key as the user presses it: to the focused control, or to an open pop-up's.
    static void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // With a null widget, QTest delivers the key to the active pop-up or the focused widget.
        // That only works once the window is active, which is why these tests call activate()
        // first.
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key(key), modifiers);
    }
    // One notch of the wheel over a control, delivered as the system delivers it.
    static void turnWheel(QWidget* over, int notches) {
        // One notch is an angle delta of 120, aimed at the control's centre. A positive count
        // turns the wheel away from the user.
        const QPointF at(over->width() / 2.0, over->height() / 2.0);
        QWheelEvent e(at, over->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        // The event is marked spontaneous so that it is handled like one coming from the system
        // rather than from the program.
        QSpontaneKeyEvent::setSpontaneous(&e);
        QApplication::sendEvent(over, &e);
    }
    void activate() {
        form_->activateWindow();
        // An ASSERT here returns only from this helper, not from the test that called it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form_));
    }

    std::unique_ptr<FakeHost> host_;
    // Becomes null by itself when the window is destroyed, which is what closed() and TearDown
    // rely on.
    QPointer<CorrectionWindow> form_;
};

TEST_F(CorrectionWindowTest, OpensAtTheMainWindowWithEveryControlInPlace) {
    // The host's position is given in the host's units. The window must take it over unchanged,
    // while its size of 5655 is converted to pixels.
    host().leftTw = 2010;
    host().topTw = 1800;
    open();
    EXPECT_EQ(form_->windowTitle(), "修正");
    EXPECT_EQ(form_->left(), 2010);
    EXPECT_EQ(form_->top(), 1800);
    EXPECT_EQ(form_->width(), ui::toPx(5655));
    EXPECT_EQ(form_->height(), ui::toPx(5655));
    // Equal minimum and maximum sizes mean the window cannot be resized.
    EXPECT_EQ(form_->minimumSize(), form_->maximumSize());
    EXPECT_FALSE(form_->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));

    // Samples the first, a middle and the last row, the scroll bar, both buttons and two headers.
    // Each entry gives a name, then left, top, width and height.
    expectPlaces(form_, {
        {qPrintable(names::deleteTick(0)), 120, 360, 255, 300},
        {qPrintable(names::dateBox(0)), 360, 360, 975, 300},
        {qPrintable(names::categoryBox(1)), 1320, 675, 975, 300},
        {qPrintable(names::purposeBox(7)), 2280, 2535, 2055, 300},
        {qPrintable(names::amountBox(14)), 4320, 4695, 855, 300},
        {qPrintable(names::deleteTick(14)), 120, 4695, 255, 300},
        {names::kScrollBar, 5280, 360, 255, 4575},
        {names::kCorrectButton, 3240, 5160, 1095, 375},
        {names::kCloseButton, 4440, 5160, 1095, 375},
        {qPrintable(names::header(0)), 360, 120, 975, 240},
        {qPrintable(names::header(4)), 120, 120, 255, 240},
    });
    const QStringList headers = {"日付", "カテゴリ", "用途", "金額", "削"};
    for (int h = 0; h < 5; ++h) {
        auto* l = control<ui::Label>(names::header(h));
        EXPECT_EQ(l->text(), headers[h]);
        EXPECT_TRUE(l->bold());
        EXPECT_EQ(l->alignment(), Qt::AlignCenter);
    }
    for (int i = 0; i < CorrectionWindow::kRows; ++i) {
        EXPECT_FALSE(control<ui::Label>(names::entryId(i))->isVisible());
        // Date and amount texts are right aligned in every row.
        EXPECT_TRUE(text(1, i)->alignment() & Qt::AlignRight);
        EXPECT_TRUE(text(4, i)->alignment() & Qt::AlignRight);
    }
    EXPECT_EQ(control<ui::CommandButton>(names::kCorrectButton)->text(), "修正");
    EXPECT_EQ(control<ui::CommandButton>(names::kCloseButton)->text(), "閉じる");
    EXPECT_EQ(scrollBar()->singleStep(), 1);
    // A page moves fourteen rows, one fewer than the rows shown, so the bottom row of one page
    // becomes the top row of the next.
    EXPECT_EQ(scrollBar()->pageStep(), 14);
}

// The tab has no entries, so scrolling stays at 0. Even so, pressing 修正 still ends as a success:
// the totals are rebuilt once, the host is enabled and the window closes, with no message shown.
TEST_F(CorrectionWindowTest, AnEmptyTabShowsEmptyRowsScrollsNowhereAndWritesNothing) {
    addEntry(QStringLiteral("20240501"), QStringLiteral("別帳"), QStringLiteral("食費"), QString(), 1);
    const QStringList before = storedEntries();
    open();
    EXPECT_EQ(shownIds(), QStringList(CorrectionWindow::kRows, QString()));
    for (Qt::Key k : {Qt::Key_Down, Qt::Key_PageDown, Qt::Key_End}) scroll(k);
    EXPECT_EQ(scrollBar()->value(), 0);
    for (int i = 0; i < CorrectionWindow::kRows; ++i) EXPECT_TRUE(text(1, i)->text().isEmpty());

    tick(0);
    click(names::kCorrectButton);
    EXPECT_EQ(storedEntries(), before);
    EXPECT_TRUE(ui::MessageBox::history().empty());
    EXPECT_EQ(host().totalsRebuilds, 1);
    EXPECT_TRUE(host().enabled);
    EXPECT_TRUE(closed());
}

TEST_F(CorrectionWindowTest, TwentyEntriesPageNewestFirst) {
    addTwenty();
    open();
    // The maximum is the count less one: at 19, only the oldest of the 20 entries is shown.
    EXPECT_EQ(scrollBar()->maximum(), 19);
    EXPECT_EQ(scrollBar()->value(), 0);
    EXPECT_EQ(shownIds(), expectedIds(0));
    // Newest first, across IDs: 20 May (ID 9) heads the list.
    EXPECT_EQ(shownIds()[0], "9");
    EXPECT_EQ(text(1, 0)->text(), "20240520");
    EXPECT_EQ(text(2, 0)->text(), "食費");
    EXPECT_EQ(text(3, 0)->text(), "用途9");
    EXPECT_EQ(text(4, 0)->text(), "900");

    scroll(Qt::Key_Down);
    EXPECT_EQ(scrollBar()->value(), 1);
    EXPECT_EQ(shownIds(), expectedIds(1));
    scroll(Qt::Key_Up);
    // Up returns to 0 first, so PageDown lands on exactly 14.
    scroll(Qt::Key_PageDown);
    EXPECT_EQ(scrollBar()->value(), 14);
    EXPECT_EQ(shownIds(), expectedIds(14));
    // From position 14 only six entries remain (positions 14 to 19), so rows 6 to 14 must be blank
    // in every text.
    for (int i = 6; i < CorrectionWindow::kRows; ++i) {
        EXPECT_TRUE(shownIds()[i].isEmpty()) << i;
        for (int c = 1; c <= 4; ++c) EXPECT_TRUE(text(c, i)->text().isEmpty()) << c << "," << i;
    }
    // A page that would pass the end stops there: the oldest entry alone.
    scroll(Qt::Key_PageDown);
    EXPECT_EQ(scrollBar()->value(), 19);
    EXPECT_EQ(shownIds(), expectedIds(19));
    EXPECT_EQ(text(1, 0)->text(), "20240501");
    EXPECT_TRUE(shownIds()[1].isEmpty());
    scroll(Qt::Key_Home);
    // Home then End has to come back to the same last page that the clamped PageDown reached.
    scroll(Qt::Key_End);
    EXPECT_EQ(shownIds(), expectedIds(19));
}

TEST_F(CorrectionWindowTest, OfOneDateTheHigherIdComesFirst) {
    addTwenty();
    open();
    // IDs 5 and 6 share 7 May, 12 and 17 share 16 May.
    const QStringList shown = shownIds();
    // Dates are equal here, so only the descending ID decides the order: 17 before 12, and 6
    // before 5.
    EXPECT_LT(shown.indexOf("17"), shown.indexOf("12"));
    EXPECT_EQ(shown.indexOf("17") + 1, shown.indexOf("12"));
    EXPECT_EQ(shown.indexOf("6") + 1, shown.indexOf("5"));
}

// A tick belongs to the row, not to the entry. After scrolling down one row, row 2 shows the entry
// that was at start in row 3, and that is the entry deleted.
TEST_F(CorrectionWindowTest, ATickStaysWithItsRowAndDeletesWhatTheRowShows) {
    addTwenty();
    open();
    const QStringList atStart = shownIds();
    tick(2);
    scroll(Qt::Key_Down);
    EXPECT_TRUE(control<ui::CheckBox>(names::deleteTick(2))->isChecked());
    const QStringList shown = shownIds();
    ui::MessageBox::queueAnswers({ui::Answer::Yes});
    click(names::kCorrectButton);

    EXPECT_FALSE(exists(shown[2])) << "the entry now in row 2 is deleted";
    EXPECT_TRUE(exists(atStart[2])) << "the entry first in row 2 stays";
    // 22 entries were stored in all, counting the other tab's two, and exactly one is deleted.
    EXPECT_EQ(count("データ"), 21);
    EXPECT_EQ(host().totalsRebuilds, 1);
    EXPECT_TRUE(host().enabled);
    EXPECT_TRUE(closed());
}

TEST_F(CorrectionWindowTest, EditsAreWrittenAsTypedWithTheAmountNormalised) {
    addEntry(QStringLiteral("20240501"), kTab, QStringLiteral("食費"), QStringLiteral("昼食"), 800);
    addEntry(QStringLiteral("20240502"), kTab, QStringLiteral("食費"), QStringLiteral("夕食"), 1500);
    addEntry(QStringLiteral("20240503"), kTab, QStringLiteral("交通費"), QStringLiteral("バス"), 220);
    // The three entries have different dates, so newest first puts them in ID order 3, 2, 1.
    open();
    // Row 0 is ID 3, row 1 ID 2, row 2 ID 1.
    typeInto(text(1, 0), QStringLiteral("20240410"));
    typeInto(text(2, 0), QStringLiteral("日用品"));
    // A text that looks like SQL must be stored character for character, with no effect on the
    // table.
    typeInto(text(3, 0), QStringLiteral("O'Brien's '; DROP TABLE データ; --"));
    // Full-width digits and a full-width comma are stored as the plain integer 1200. quote() shows
    // it bare, so the value was stored as a number, not as text.
    typeInto(text(4, 0), QStringLiteral("１，２００"));
    // Emptied texts; the category must stay one of the tab's.
    for (int c : {1, 3, 4}) typeInto(text(c, 1), QString());
    // A full-width minus sign is normalised as well, giving -50.
    typeInto(text(4, 2), QStringLiteral("－５０"));
    tick(5); // an empty row: ignored
    click(names::kCorrectButton);

    // Only one message appears because nothing is deleted, so no question is asked first. Three
    // entries changed: rows 0, 1 and 2.
    EXPECT_EQ(ui::MessageBox::history().size(), 1u);
    EXPECT_EQ(ui::MessageBox::lastText(), "3件を変更しました。");
    EXPECT_EQ(stored("3", "日付"), "'20240410'");
    EXPECT_EQ(stored("3", "タブ"), "'生活費'");
    EXPECT_EQ(stored("3", "カテゴリ"), "'日用品'");
    EXPECT_EQ(stored("3", "用途"), "'O''Brien''s ''; DROP TABLE データ; --'");
    EXPECT_EQ(stored("3", "金額"), "1200");
    // An emptied row is written with empty texts, not deleted.
    for (const char* column : {"日付", "用途", "金額"}) EXPECT_EQ(stored("2", column), "''") << column;
    // The category box was left alone in row 1, so the entry keeps 食費.
    EXPECT_EQ(stored("2", "カテゴリ"), "'食費'");
    EXPECT_EQ(stored("1", "金額"), "-50");
    EXPECT_EQ(stored("1", "用途"), "'昼食'");
    EXPECT_EQ(count("データ"), 3);
    EXPECT_EQ(host().totalsRebuilds, 1);
    EXPECT_TRUE(closed());
}

TEST_F(CorrectionWindowTest, TheFirstFaultyRowStopsTheWriteWithItsMessage) {
    struct Case { int row, column; QString typed; QString message; };
    // The row in each message counts from 1, so row index 2 is reported as 3行目. Full-width digits
    // are refused in a date, although they were accepted in an amount above. A lone space is
    // refused as an amount, whereas an emptied amount is written as ''.
    const Case cases[] = {
        {2, 1, "2024051", "日付が正しくありません（3行目）。\n日付は8桁の数字で入力してください（例：20241231）。"},
        {0, 1, "2024/5/1", "日付が正しくありません（1行目）。\n日付は8桁の数字で入力してください（例：20241231）。"},
        {4, 1, "２０２４０５０１", "日付が正しくありません（5行目）。\n日付は8桁の数字で入力してください（例：20241231）。"},
        {1, 4, "12a", "金額が数値以外です（2行目）。"},
        {6, 4, "1,20", "金額が数値以外です（7行目）。"},
        {3, 4, " ", "金額が数値以外です（4行目）。"},
    };
    // Ten entries dated 20240510 to 20240519, so row 8, which is given a bad date below, really
    // exists.
    for (int i = 0; i < 10; ++i)
        addEntry(QStringLiteral("202405%1").arg(10 + i), kTab, QStringLiteral("食費"), QStringLiteral("x"), i);
    const QStringList before = storedEntries();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        ui::MessageBox::clearHistory();
        open();
        typeInto(text(3, 0), QStringLiteral("変えた")); // a good row above the faulty one
        typeInto(text(c.column, c.row), c.typed);
        typeInto(text(1, 8), QStringLiteral("bad")); // a later fault is not reported
        click(names::kCorrectButton);
        // The ASSERT stops this case before front() would be read from an empty history.
        ASSERT_EQ(ui::MessageBox::history().size(), 1u);
        EXPECT_EQ(ui::MessageBox::history().front().text, c.message);
        EXPECT_EQ(ui::MessageBox::history().front().title, "メッセージ");
        EXPECT_EQ(storedEntries(), before);
        // Any faulty row leaves the data unchanged, including the good edit in row 0 above it. The
        // totals are not rebuilt and the window stays open.
        EXPECT_EQ(host().totalsRebuilds, 0);
        EXPECT_FALSE(closed());
        EXPECT_EQ(text(c.column, c.row)->text(), c.typed) << "the user's edits stay";
        // Each case closes its window and checks that it is gone, so the next open() does not
        // leave an earlier window behind.
        form_->close();
        EXPECT_TRUE(closed());
    }
}

// A ticked row is not checked for faults. Its bad date and amount do not stop the deletion.
TEST_F(CorrectionWindowTest, ATickedRowIsDeletedWhateverItsTexts) {
    addEntry(QStringLiteral("20240501"), kTab, QStringLiteral("食費"), QStringLiteral("x"), 1);
    open();
    typeInto(text(1, 0), QStringLiteral("bad"));
    typeInto(text(4, 0), QStringLiteral("bad"));
    tick(0);
    ui::MessageBox::queueAnswers({ui::Answer::Yes});
    click(names::kCorrectButton);
    EXPECT_EQ(ui::MessageBox::history().size(), 2u) << "the question and what was done";
    EXPECT_EQ(count("データ"), 0);
}

TEST_F(CorrectionWindowTest, AnEngineFailureWritesNothingAndKeepsTheWindow) {
    addTwenty();
    open();
    const QStringList shown = shownIds();
    // The engine refuses to delete the entry in row 3; rows 0 to 2 come first.
    refuseWrites("データ", "DELETE", QStringLiteral("OLD.ID = %1").arg(shown[3].toLongLong()));
    const QStringList before = storedEntries();
    typeInto(text(3, 0), QStringLiteral("変更"));
    tick(1);
    tick(3);
    ui::MessageBox::queueAnswers({ui::Answer::Yes});
    click(names::kCorrectButton);

    ASSERT_EQ(ui::MessageBox::history().size(), 2u);
    EXPECT_TRUE(ui::MessageBox::lastText().startsWith("修正を書き込めませんでした。")) << ui::MessageBox::lastText().toStdString();
    EXPECT_EQ(ui::MessageBox::history().back().title, "メッセージ");
    EXPECT_EQ(storedEntries(), before);
    EXPECT_EQ(host().totalsRebuilds, 0);
    // The host stays disabled while the correction window is still open after the failure.
    EXPECT_FALSE(host().enabled);
    EXPECT_FALSE(closed());

    // Once the engine accepts, the same press writes everything.
    allowWrites();
    ui::MessageBox::queueAnswers({ui::Answer::Yes});
    click(names::kCorrectButton);
    // 22 entries less the two ticked rows leave 20.
    EXPECT_EQ(count("データ"), 20);
    EXPECT_EQ(stored(shown[0], "用途"), "'変更'");
    EXPECT_TRUE(closed());
}

TEST_F(CorrectionWindowTest, ClosingWritesNothingAndGivesTheMainWindowBack) {
    for (bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "close box" : "閉じる");
        addTwenty();
        // The host is disabled beforehand, so the check after closing proves that closing is what
        // enables it again.
        host().enabled = false;
        const QStringList before = storedEntries();
        open();
        typeInto(text(3, 0), QStringLiteral("変更"));
        tick(0);
        if (closeBox)
            form_->close();
        else
            click(names::kCloseButton);
        EXPECT_TRUE(closed());
        EXPECT_EQ(storedEntries(), before);
        EXPECT_TRUE(host().enabled);
        EXPECT_EQ(host().totalsRebuilds, 0);
    }
}

// 33,000 positions pass 32767, the largest signed 16-bit value. The last entry is 329 days back
// from 31 Dec 2024 (32999 / 100), that is day 37 of the leap year, giving 20240206.
TEST_F(CorrectionWindowTest, MoreEntriesThanA16BitPositionReachAreAllReachable) {
    // 33,000 entries, 100 a day back from 20241231.
    db().execute(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 32999) "
        "INSERT INTO データ (日付,タブ,カテゴリ,用途,金額) "
        "SELECT strftime('%Y%m%d', '2024-12-31', '-' || (i / 100) || ' days'), ?, '食費', 'e' || i, i FROM n"),
                 {kTab});
    open();
    EXPECT_EQ(scrollBar()->maximum(), 32999);
    scroll(Qt::Key_End);
    EXPECT_EQ(shownIds(), expectedIds(32999));
    EXPECT_EQ(text(1, 0)->text(), "20240206");
    scroll(Qt::Key_Up);
    EXPECT_EQ(shownIds(), expectedIds(32998));
    // 32768 is the first position beyond the 16-bit range.
    scrollBar()->setValue(32768);
    EXPECT_EQ(shownIds(), expectedIds(32768));
}

// Deleting cannot be undone: 修正 with ticked rows asks first, naming how
// many go and how many change, and says what it did after.
TEST_F(CorrectionWindowTest, DeletionsAreAskedAboutFirstAndToldAfter) {
    addTwenty();
    open();
    const QStringList ids = shownIds();
    tick(0);
    tick(4);
    typeInto(text(3, 2), QStringLiteral("変えた"));
    typeInto(text(4, 3), text(4, 3)->text()); // typed again as it was: no change
    const QStringList before = storedEntries();

    ui::MessageBox::queueAnswers({ui::Answer::No});
    click(names::kCorrectButton);
    ASSERT_EQ(ui::MessageBox::history().size(), 1u);
    // Rows 0 and 4 are ticked and row 2 is changed. Row 3 was typed again with its own text, so it
    // does not count: 2 to delete, 1 to change.
    EXPECT_EQ(ui::MessageBox::history()[0].text, "2件を削除し、1件を変更します。よろしいですか。");
    EXPECT_EQ(ui::MessageBox::history()[0].buttons, ui::Buttons::YesNo);
    EXPECT_EQ(storedEntries(), before);
    EXPECT_FALSE(closed());

    ui::MessageBox::queueAnswers({ui::Answer::Yes});
    click(names::kCorrectButton);
    // Three messages now: the refused question, the question answered Yes, and the report of what
    // was done.
    ASSERT_EQ(ui::MessageBox::history().size(), 3u);
    EXPECT_EQ(ui::MessageBox::lastText(), "2件を削除し、1件を変更しました。");
    EXPECT_FALSE(exists(ids[0]));
    EXPECT_FALSE(exists(ids[4]));
    EXPECT_EQ(stored(ids[2], "用途"), "'変えた'");
    EXPECT_TRUE(closed());
}

// Changes alone are not asked about, only told.
TEST_F(CorrectionWindowTest, ChangesAloneAreToldAfterwards) {
    addTwenty();
    open();
    typeInto(text(4, 1), QStringLiteral("1"));
    // With no ticks there is no question, only the report afterwards.
    click(names::kCorrectButton);
    ASSERT_EQ(ui::MessageBox::history().size(), 1u);
    EXPECT_EQ(ui::MessageBox::lastText(), "1件を変更しました。");
    EXPECT_TRUE(closed());
}

// A category the tab does not have would take the entry out of every total:
// refused by row like a bad date. The clear marker and a category the entry
// already had pass.
TEST_F(CorrectionWindowTest, ACategoryOutsideTheTabIsRefusedByRow) {
    addEntry(QStringLiteral("20240501"), kTab, QStringLiteral("医療費"), QStringLiteral("薬"), 980);
    addEntry(QStringLiteral("20240502"), kTab, QStringLiteral("旧分類"), QStringLiteral("x"), 5);
    addEntry(QStringLiteral("20240503"), kTab, QStringLiteral("食費"), QStringLiteral("x"), 7);
    // Newest first: row 0 is ID 3 (食費), row 1 ID 2 (旧分類) and row 2 ID 1 (医療費).
    open();
    const QStringList before = storedEntries();
    // Row 2 shows 医療費.
    typeInto(text(2, 2), QStringLiteral("食ひ"));
    click(names::kCorrectButton);
    ASSERT_EQ(ui::MessageBox::history().size(), 1u);
    EXPECT_EQ(ui::MessageBox::lastText(), "カテゴリが正しくありません（3行目）。\nこのタブのカテゴリか「クリア」を選んでください。");
    EXPECT_EQ(storedEntries(), before);
    EXPECT_FALSE(closed());

    typeInto(text(2, 2), QStringLiteral("クリア"));
    // Row 1 keeps the category it already had, which the test's opening comment says passes even
    // though it is outside the tab's categories.
    typeInto(text(4, 1), QStringLiteral("6")); // 旧分類 kept as it was
    click(names::kCorrectButton);
    EXPECT_EQ(stored("1", "カテゴリ"), "'クリア'");
    EXPECT_EQ(stored("2", "カテゴリ"), "'旧分類'");
    EXPECT_EQ(stored("2", "金額"), "6");
    EXPECT_TRUE(closed());
}

// The category box offers the tab's categories and the clear marker: Down
// opens the whole list, typing narrows it. Escape and Enter act on the open
// list, not on the window.
TEST_F(CorrectionWindowTest, TheCategoryBoxOffersTheTabsCategories) {
    addEntry(QStringLiteral("20240501"), kTab, QStringLiteral("食費"), QStringLiteral("x"), 1);
    open();
    activate();
    ui::TextBox* box = text(2, 0);
    box->setFocus();
    press(Qt::Key_Down);
    // The list is the box's completer pop-up. Its rows must equal the store's list for the tab,
    // with クリア last.
    QAbstractItemView* list = box->completer()->popup();
    ASSERT_TRUE(list->isVisible());
    QStringList offered;
    for (int i = 0; i < list->model()->rowCount(); ++i) offered << list->model()->index(i, 0).data().toString();
    EXPECT_EQ(offered, store::correctionCategories(db(), kTab));
    EXPECT_EQ(offered.last(), "クリア");

    // Escape closes only the open list and leaves the box's text as it was.
    press(Qt::Key_Escape);
    EXPECT_FALSE(list->isVisible());
    EXPECT_FALSE(closed()) << "Escape closed the list, not the window";
    EXPECT_EQ(box->text(), "食費");

    typeInto(box, QStringLiteral("日"));
    ASSERT_TRUE(list->isVisible());
    press(Qt::Key_Down);
    // Return picks the highlighted match into the box. It neither presses 修正 nor writes anything.
    press(Qt::Key_Return);
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(box->text(), "日用品");
    EXPECT_FALSE(closed());
    EXPECT_TRUE(ui::MessageBox::history().empty());
    EXPECT_EQ(stored("1", "カテゴリ"), "'食費'") << "Enter in the list wrote nothing";

    // The window is activated again so that keys sent without a target reach the box.
    activate();
    box->setFocus();
    press(Qt::Key_Escape);
    EXPECT_TRUE(closed()) << "with nothing open, Escape closes the window";
    EXPECT_EQ(stored("1", "カテゴリ"), "'食費'");
}

// "日付へ移動": the newest entry of the date, or of the nearest date before
// it, comes to the top row; with and without the kept summary.
TEST_F(CorrectionWindowTest, TheDateBoxMovesToTheDateOrTheNearestBefore) {
    addTwenty();
    // A malformed date sorts between 20240509 and 20240510; an undated entry last.
    addEntry(QStringLiteral("2024051"), kTab, QStringLiteral("食費"), QStringLiteral("壊れた日付"), 1);
    addEntry(QString(), kTab, QStringLiteral("食費"), QStringLiteral("日付なし"), 1);
    const struct { const char* typed; const char* date; } cases[] = {
        {"20240516", "20240516"}, // two entries that day: the later registered first
        {"20240513", "20240512"}, // none that day: the nearest before
        {"2024/5/7", "20240507"},
        {"2024-05-10", "20240510"},
        {"20240510", "20240510"},
        {"20240509", "20240509"}, // the malformed date, later than the 9th, is passed over
        {"20240601", "20240520"}, // after the newest: the top
        {"20240501", "20240501"},
    };
    // The same cases run first with the kept summary and then, once it has been dropped, on the
    // counting path. Both must land on the same position.
    for (const bool withSummary : {true, false}) {
        if (!withSummary) store::summary::drop(db());
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.typed) + (withSummary ? " summary" : " counted"));
            open();
            ui::TextBox* box = control<ui::TextBox>(QLatin1String(names::kDateJumpBox));
            typeInto(box, QString::fromUtf8(c.typed));
            QTest::keyClick(box, Qt::Key_Return);
            // The expected position is the first entry of the expected date in newest-first order,
            // which is that date's highest ID. For a date after the newest, as with 20240601, this
            // is position 0.
            int position = 0;
            for (db::Recordset rs = db().query(kEntriesNewestFirst, {kTab}); !rs.eof(); rs.moveNext(), ++position)
                if (rs.text(1) == QString::fromUtf8(c.date)) break;
            EXPECT_EQ(scrollBar()->value(), position);
            EXPECT_EQ(shownIds(), expectedIds(position));
            EXPECT_TRUE(ui::MessageBox::history().empty()) << ui::MessageBox::lastText().toStdString();
            EXPECT_FALSE(closed()) << "Enter in the box does not close or write";
            form_->close();
        }
    }
}

TEST_F(CorrectionWindowTest, TheDateBoxSaysWhatItCannotFind) {
    addTwenty();
    // 20240231 is eight digits but no real day, and it is refused just like a wrong length.
    // 20240430 is well formed but earlier than every entry.
    const struct { const char* typed; const char* message; } cases[] = {
        {"20240430", "20240430以前の記帳はありません。"},
        {"2024053", "日付は8桁の数字で入力してください（例：20260301）。"},
        {"20240231", "日付は8桁の数字で入力してください（例：20260301）。"},
        {"昨日", "日付は8桁の数字で入力してください（例：20260301）。"},
    };
    open();
    // The rows are moved off position 0 first, so that staying where they were can be told apart
    // from a reset.
    scroll(Qt::Key_PageDown);
    for (const auto& c : cases) {
        ui::MessageBox::clearHistory();
        ui::TextBox* box = control<ui::TextBox>(QLatin1String(names::kDateJumpBox));
        typeInto(box, QString::fromUtf8(c.typed));
        QTest::keyClick(box, Qt::Key_Return);
        ASSERT_EQ(ui::MessageBox::history().size(), 1u) << c.typed;
        EXPECT_EQ(ui::MessageBox::lastText(), QString::fromUtf8(c.message));
        EXPECT_EQ(scrollBar()->value(), 14) << "the rows stay where they were";
    }
}

// PageDown, PageUp and the wheel move the rows wherever the focus or the
// pointer is, not only on the scroll bar.
TEST_F(CorrectionWindowTest, PageKeysAndTheWheelPageFromAnywhere) {
    addTwenty();
    open();
    activate();
    text(3, 5)->setFocus();
    // PageDown and PageUp work from a purpose box, a tick and the date box alike, not just from
    // the scroll bar.
    press(Qt::Key_PageDown);
    EXPECT_EQ(scrollBar()->value(), 14);
    EXPECT_EQ(shownIds(), expectedIds(14));
    control<ui::CheckBox>(names::deleteTick(3))->setFocus();
    press(Qt::Key_PageUp);
    EXPECT_EQ(scrollBar()->value(), 0);
    control<QWidget>(QLatin1String(names::kDateJumpBox))->setFocus();
    press(Qt::Key_PageDown);
    EXPECT_EQ(scrollBar()->value(), 14);

    // Each notch moves wheelScrollLines entries, upward for a positive count. With 3 lines, 14
    // goes to 11, then two notches down go to 17, clamped at 19.
    turnWheel(text(1, 0), 1);
    EXPECT_EQ(scrollBar()->value(), 14 - QApplication::wheelScrollLines());
    turnWheel(control<ui::CheckBox>(names::deleteTick(7)), -2);
    EXPECT_EQ(scrollBar()->value(), qMin(19, 14 + QApplication::wheelScrollLines()));
    EXPECT_EQ(shownIds(), expectedIds(scrollBar()->value()));
    EXPECT_FALSE(closed());
}

} // namespace
