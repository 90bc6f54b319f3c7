/*
 * Registers a row through the main window and takes it back or does it again, both by shortcut
 * keys and by the undo and redo buttons. Every confirmation is answered from a queue set just
 * before the key or click, and MessageBox::history records what was shown. Undo and redo buttons
 * are enabled only when there is something to take back or do again. A change that kept no
 * history, or a refused write, leaves the ledger as it was and is reported. Teardown deletes every
 * parentless top-level window, including search windows opened during a test.
 */
#include "mainwin/HistoryButtons.h"
#include "mainwin/MainWindow.h"
#include "platform/ui/Clock.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/TextBox.h"
#include "search/SearchWindow.h"
#include "tests/mainwin/WindowTest.h"
#include "tests/support/Controls.h"
#include "tests/support/LedgerFaults.h"
#include <QPointer>
#include <QTest>

// Taking a registration back and doing it again from the main window, by
// keys and by buttons; the search window opened from it.
namespace names = mainwin::names;

namespace {

class HistoryOnMainWindow : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // The fixed date appears in the confirmation texts as 2024/03/10.
        ui::Clock::set(QDateTime(QDate(2024, 3, 10), QTime(9, 5, 7)));
        form = MainWindow::open();
        ASSERT_NE(form, nullptr);
        // Shortcuts reach the window only while it is active.
        QApplication::setActiveWindow(form);
    }
    void TearDown() override {
        // Pending events run before the windows are deleted.
        flush();
        // QPointer turns null if deleting an earlier window takes this one with it, so no window
        // is deleted twice.
        QList<QPointer<QWidget>> windows;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!w->parentWidget()) windows << w;
        for (const QPointer<QWidget>& w : windows) delete w.data();
        WindowTest::TearDown();
    }
    template <class C = ui::CommandButton>
    C* ctl(const QString& name) const { return control<C>(form, name); }
    // Totals are shown with thousands separators, so 1200 reads "1,200".
    QString total(int row) const { return ctl<ui::Label>(names::panelTotal(row))->text(); }

    void registerRow(const QString& purpose, const QString& amount) {
        auto* c = ctl<ui::ComboBox>(names::entryCategory(0));
        // Opening the category list fills it, so findText can find 食費.
        c->showPopup();
        c->hidePopup();
        c->setCurrentIndex(c->findText(QStringLiteral("食費")));
        commitInput(ctl<ui::ComboBox>(names::entryPurpose(0))->lineEdit(), purpose);
        commitInput(ctl<ui::TextBox>(names::entryAmount(0)), amount);
        QTest::mouseClick(ctl(names::kRegisterButton), Qt::LeftButton);
        // Any message here means the registration failed.
        ASSERT_TRUE(ui::MessageBox::history().empty()) << ui::MessageBox::lastText().toStdString();
    }
    // A key pressed on the main window with its focus on a button (a text
    // box takes Ctrl+Z for its own typing first).
    void press(Qt::Key key, Qt::KeyboardModifiers mods) {
        ctl(names::kRegisterButton)->setFocus();
        QTest::keyClick(ctl(names::kRegisterButton), key, mods);
    }

    MainWindow* form = nullptr;
};

TEST_F(HistoryOnMainWindow, RegistrationIsTakenBackAndDoneAgainByKeysAndButtons) {
    // Before any registration there is nothing to take back.
    EXPECT_FALSE(ctl(names::kUndoButton)->isEnabled());
    registerRow(QStringLiteral("パン"), QStringLiteral("1,200"));
    EXPECT_EQ(total(0), "1,200");
    ASSERT_TRUE(ctl(names::kUndoButton)->isEnabled());
    EXPECT_FALSE(ctl(names::kRedoButton)->isEnabled());

    // いいえ changes nothing.
    ui::MessageBox::queueAnswers({ui::Answer::No});
    press(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(ui::MessageBox::history().size(), 1u);
    EXPECT_EQ(ui::MessageBox::lastText(), "「2024/03/10 の登録 1件」を元に戻しますか。");
    // With いいえ the entry is still there.
    EXPECT_EQ(count("データ"), 1);

    ui::MessageBox::queueAnswers({ui::Answer::Yes});
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(count("データ"), 0);
    EXPECT_EQ(total(0), "0");
    EXPECT_FALSE(ctl(names::kUndoButton)->isEnabled());
    ASSERT_TRUE(ctl(names::kRedoButton)->isEnabled());

    // Both redo shortcuts are tried; after each, the undo button takes the entry back again so the
    // next one has something to redo.
    for (const auto& [key, mods] : {std::pair{Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier},
                                    std::pair{Qt::Key_Y, Qt::KeyboardModifiers(Qt::ControlModifier)}}) {
        ui::MessageBox::queueAnswers({ui::Answer::Yes});
        press(key, mods);
        EXPECT_EQ(ui::MessageBox::lastText(), "「2024/03/10 の登録 1件」をやり直しますか。");
        EXPECT_EQ(count("データ"), 1);
        EXPECT_EQ(total(0), "1,200");
        ui::MessageBox::queueAnswers({ui::Answer::Yes});
        QTest::mouseClick(ctl(names::kUndoButton), Qt::LeftButton);
        EXPECT_EQ(count("データ"), 0);
    }
    ui::MessageBox::clearHistory();
    press(Qt::Key_Z, Qt::ControlModifier);
    // The last step was an undo, so nothing is left to take back; the message needs no answer.
    EXPECT_EQ(ui::MessageBox::lastText(), "元に戻せる操作はありません。");
}

// An entry changed since by something that kept no history: the undo says
// so and changes nothing.
TEST_F(HistoryOnMainWindow, ConflictIsSaidAndNothingChanges) {
    registerRow(QStringLiteral("パン"), QStringLiteral("300"));
    // This change keeps no history, so the registration no longer matches the stored entry.
    db().execute("UPDATE データ SET 金額 = 350");
    ui::MessageBox::queueAnswers({ui::Answer::Yes});
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(ui::MessageBox::lastText().startsWith("「2024/03/10 の登録 1件」の後に、その記録が別の方法で変更されています。"))
        << ui::MessageBox::lastText().toStdString();
    EXPECT_TRUE(ui::MessageBox::lastText().endsWith("台帳は変更されていません。"));
    // The outside change survives the refused undo.
    EXPECT_EQ(db().query("SELECT 金額 FROM データ").text(0), "350");
}

// A failing write during the undo is reported; the ledger stays as after the action.
TEST_F(HistoryOnMainWindow, FailingUndoIsReportedAndChangesNothing) {
    registerRow(QStringLiteral("パン"), QStringLiteral("300"));
    // Only deletes from データ are refused, which is what taking a registration back needs.
    refuseWrites("データ", "DELETE");
    ui::MessageBox::queueAnswers({ui::Answer::Yes});
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(ui::MessageBox::lastText().startsWith("元に戻せませんでした。台帳は変更されていません。\n"))
        << ui::MessageBox::lastText().toStdString();
    EXPECT_EQ(count("データ"), 1);
    EXPECT_EQ(total(0), "300");
}

// "検索" and Ctrl+F open one search window; the buttons sit in the row of
// "一覧表示", left of it.
TEST_F(HistoryOnMainWindow, SearchOpensOnceFromButtonAndKey) {
    const QWidget* list = ctl(names::kListButton);
    for (const char* name : {names::kSearchButton, names::kUndoButton, names::kRedoButton}) {
        const QWidget* b = ctl(QLatin1String(name));
        // Same row and height as 一覧表示, ending left of it.
        EXPECT_EQ(b->y(), list->y()) << name;
        EXPECT_EQ(b->height(), list->height()) << name;
        EXPECT_LT(b->x() + b->width(), list->x()) << name;
    }
    QTest::mouseClick(ctl(names::kSearchButton), Qt::LeftButton);
    QPointer<QWidget> first = window(search::names::kWindow);
    ASSERT_NE(first, nullptr);
    // The search window took the activation; the main window must be active again for Ctrl+F.
    QApplication::setActiveWindow(form);
    press(Qt::Key_F, Qt::ControlModifier);
    // The shortcut brings back the window already open instead of opening another.
    EXPECT_EQ(window(search::names::kWindow), first.data());
    int open = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) open += w->objectName() == search::names::kWindow;
    EXPECT_EQ(open, 1);
}

} // namespace
