// Closing the settings window with edits not yet registered asks first.
#include "tests/settings/SettingsTest.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/TextBox.h"
#include "store/PasswordHash.h"
#include <QApplication>
#include <QTest>
#include <functional>

namespace {

// The exact question text; questions() counts message boxes with this text.
const QString kQuestion = QStringLiteral("変更を登録しますか。");

class CloseQuestionTest : public SettingsTest {
protected:
    // The questions asked so far.
    static int questions() {
        int n = 0;
        // Counts only this question in the message history, so other messages do not disturb the
        // count.
        for (const auto& shown : ui::MessageBox::history()) n += shown.text == kQuestion ? 1 : 0;
        return n;
    }
    // What registration would have written.
    QStringList ledger() { return tabs() + categories("生活費") + QStringList{tool("生活費"), auth()}; }
    void pressEscape() {
        form->activateWindow();
        // QTest sends a key with a null widget to the focused widget, so the form must be active
        // first for Escape to reach it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Escape);
    }
};

// Each kind of edit, and each way of closing: キャンセル stays with the edits,
// いいえ closes without them.
TEST_F(CloseQuestionTest, EveryKindOfEditIsAskedAbout) {
    const struct {
        const char* what;
        std::function<void()> make;
    } edits[] = {
        {"password", [this] { type(names::kPasswordBox, "himitsu"); }},
        {"tab added", [this] {
             page(1);
             type(names::kTabNameBox, "旅行");
             click(names::kAddButton);
         }},
        {"tab renamed", [this] {
             page(1);
             type(names::kTabNameBox, "暮らし");
             // Renaming asks a question of its own, answered はい here. This is why the count below
             // starts from `asked`.
             ui::MessageBox::queueAnswers({ui::Answer::Yes});
             click(names::kRenameButton);
         }},
        {"category renamed", [this] {
             page(2);
             showTab("生活費");
             type(names::lineName(0), "外食");
         }},
        {"monthly clearing", [this] {
             page(2);
             showTab("生活費");
             ctl<ui::CheckBox>(names::kMonthlyClosingCheck)->click();
         }},
        {"closing day", [this] {
             page(2);
             showTab("生活費");
             chooseText(names::kClosingDayChooser, "20");
         }},
    };
    // The close button, Escape and a plain close() must all ask the same question.
    const std::function<void()> closings[] = {
        [this] { click(names::kCloseButton); },
        [this] { pressEscape(); },
        [this] { form->close(); },
    };
    // Taken once, since いいえ must leave the ledger as it was after every round.
    const QStringList before = ledger();
    for (const auto& e : edits) {
        int way = 0;
        for (const auto& closeIt : closings) {
            SCOPED_TRACE(std::string(e.what) + " closing " + std::to_string(way++));
            ui::MessageBox::clearHistory();
            // Reset each round so the reload counts below refer to this round.
            host->reloads = 0;
            open();
            e.make();
            const int asked = questions();

            // The answer is queued before the close so the question returns キャンセル without a dialog
            // waiting.
            ui::MessageBox::queueAnswers({ui::Answer::Cancel});
            closeIt();
            settle();
            ASSERT_TRUE(isOpen()) << "キャンセル stays";
            EXPECT_EQ(questions(), asked + 1);
            EXPECT_EQ(ui::MessageBox::history().back().buttons, ui::Buttons::YesNoCancel);
            EXPECT_EQ(ui::MessageBox::history().back().title, "メッセージ");
            // キャンセル must not reload the host.
            EXPECT_EQ(host->reloads, 0);

            ui::MessageBox::queueAnswers({ui::Answer::No});
            closeIt();
            settle();
            EXPECT_FALSE(isOpen()) << "いいえ closes";
            EXPECT_EQ(ledger(), before) << "and discards";
            // Even いいえ reloads the host exactly once as the window closes.
            EXPECT_EQ(host->reloads, 1);
        }
    }
}

// はい registers every page's edits and closes.
TEST_F(CloseQuestionTest, YesRegistersAndCloses) {
    open();
    editEveryPage("himitsu", "趣味");
    ui::MessageBox::clearHistory();
    ui::MessageBox::queueAnswers({ui::Answer::Yes});
    pressEscape();
    settle();
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(questions(), 1);
    EXPECT_EQ(tabs(), (QStringList{"生活費", "趣味"}));
    EXPECT_EQ(categories("生活費").first(), "外食:99:99:0");
    EXPECT_TRUE(store::password::matches(auth(), "himitsu"));
    EXPECT_EQ(host->reloads, 1);
}

// Looking is not editing: pages shown, a tab's categories loaded and an edit
// typed back as it was close without a question.
TEST_F(CloseQuestionTest, NothingChangedClosesWithoutAQuestion) {
    // A second tab lets the test switch tabs, loading each one's categories.
    addTab("旅行");
    addCategory("旅行", "宿");
    open();
    page(1);
    page(2);
    showTab("生活費");
    const QString was = text(names::lineName(1))->text();
    type(names::lineName(1), "外食");
    // Typing the old text back makes the line equal to what was loaded, so it no longer counts as
    // an edit.
    type(names::lineName(1), was);
    showTab("旅行");
    showTab("生活費");
    page(3);
    ui::MessageBox::clearHistory();
    click(names::kCloseButton);
    settle();
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(questions(), 0) << ui::MessageBox::lastText().toStdString();
}

// はい when registering fails keeps the window and its edits, with the reason told.
TEST_F(CloseQuestionTest, YesThatCannotRegisterKeepsTheWindow) {
    open();
    page(1);
    type(names::kTabNameBox, "旅行");
    click(names::kAddButton);
    // Inserts into タブ now fail, so はい cannot register the added tab.
    refuseWrites("タブ", "INSERT");
    ui::MessageBox::queueAnswers({ui::Answer::Yes});
    click(names::kCloseButton);
    settle();
    ASSERT_TRUE(isOpen());
    EXPECT_TRUE(ui::MessageBox::lastText().startsWith("登録できませんでした。"));
    // The added tab is still in the grid, and the host has not reloaded.
    EXPECT_EQ(gridNames(), (QStringList{"生活費", "旅行"}));
    EXPECT_EQ(host->reloads, 0);
    // With writes allowed again, the same はい registers and closes.
    allowWrites();
    ui::MessageBox::queueAnswers({ui::Answer::Yes});
    click(names::kCloseButton);
    settle();
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(tabs(), (QStringList{"生活費", "旅行"}));
}

} // namespace
