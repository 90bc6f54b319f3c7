/*
 * Exercises the statement import window the way a user would. The window is opened from the main
 * window's button, and files are picked by queuing an answer for the open dialog and clicking 参照.
 * Categories are chosen by keyboard in the preview table's drop-down editor, and 登録 writes the
 * ticked rows. Each test starts from a main window opened at a fixed time. It checks the preview
 * model's cells and ticks, the last message shown, the データ and 用途 tables, and the main window's
 * panel totals. The fixtures cover a two-holder card statement, a headerless file, a damaged file,
 * a file without dates, this program's own CSV and a bank statement with a preamble.
 */
#include "importwin/StatementImportWindow.h"
#include "importwin/StatementPreviewModel.h"
#include "mainwin/MainWindow.h"
#include "platform/ui/Clock.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/OpenDialog.h"
#include "tests/mainwin/WindowTest.h"
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

namespace names = importwin::names;

namespace {

// Fixture paths are the compile-time KICHOROKU_FIXTURES folder plus statements/ and the file name.
QString fixture(const QString& name) { return QStringLiteral(KICHOROKU_FIXTURES "/statements/") + name; }

class StatementImportWindowTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // The fixed clock makes anything the window derives from the current time the same on
        // every run.
        ui::Clock::set(QDateTime(QDate(2026, 11, 30), QTime(9, 5, 7)));
        main_ = MainWindow::open();
        ASSERT_NE(main_, nullptr);
    }

    // Opens the window from the main window's button, as the user does.
    StatementImportWindow* openImport() {
        QTest::mouseClick(control<QPushButton>(main_, QLatin1String(mainwin::names::kStatementImportButton)), Qt::LeftButton);
        // Found by object name, so it reads back as nullptr once the window has closed.
        auto* w = window<StatementImportWindow>(QLatin1String(names::kWindow));
        EXPECT_NE(w, nullptr);
        return w;
    }
    // Picks the file through 参照.
    void browse(StatementImportWindow* w, const QString& file) {
        // The answer is queued before the click so the dialog opened by 参照 returns it at once
        // instead of waiting for a user.
        ui::OpenDialog::queueAnswer(fixture(file));
        QTest::mouseClick(control<QPushButton>(w, QLatin1String(names::kBrowseButton)), Qt::LeftButton);
    }
    static QString cell(StatementImportWindow* w, int row, int column) {
        // Display text, so amounts read with separators, such as "3,480", and negative amounts
        // with a minus sign.
        return w->model()->index(row, column).data().toString();
    }
    static bool ticked(StatementImportWindow* w, int row) {
        return w->model()->index(row, StatementPreviewModel::Tick).data(Qt::CheckStateRole).toInt() == Qt::Checked;
    }
    // The cell editor open in the table (one that closed may linger hidden).
    static QComboBox* openEditor(QTableView* table) {
        for (QComboBox* box : table->viewport()->findChildren<QComboBox*>())
            if (box->isVisible()) return box;
        return nullptr;
    }
    // Chooses a category in a row's cell by keyboard: F2 opens the drop-down editor.
    void chooseCategory(StatementImportWindow* w, int row, const QString& category) {
        auto* table = control<QTableView>(w, QLatin1String(names::kPreview));
        table->setFocus();
        table->setCurrentIndex(w->model()->index(row, StatementPreviewModel::Category));
        QTest::keyClick(table, Qt::Key_F2);
        QComboBox* editor = openEditor(table);
        ASSERT_NE(editor, nullptr);
        const int target = editor->findText(category);
        ASSERT_GE(target, 0);
        while (editor->currentIndex() < target) QTest::keyClick(editor, Qt::Key_Down);
        QTest::keyClick(editor, Qt::Key_Return);
        // The delegate commits at the next turn of the event loop.
        QCoreApplication::processEvents();
    }
    void clickRegister(StatementImportWindow* w) {
        QTest::mouseClick(control<QPushButton>(w, QLatin1String(names::kRegisterButton)), Qt::LeftButton);
    }
    // Text of the main window's total label for the given panel row, with separators as shown.
    QString panelTotal(int row) { return control<ui::Label>(main_, mainwin::names::panelTotal(row))->text(); }

    MainWindow* main_ = nullptr;
};

TEST_F(StatementImportWindowTest, TheButtonSitsBesideSettingsAndOpensOnTheCurrentTab) {
    auto* button = control<QPushButton>(main_, QLatin1String(mainwin::names::kStatementImportButton));
    auto* settings = control<QPushButton>(main_, QLatin1String(mainwin::names::kSettingsButton));
    EXPECT_EQ(button->text(), QStringLiteral("明細取込"));
    // Same top and height as 設定 and ending left of it: the button sits on the same line, just
    // before 設定.
    EXPECT_EQ(button->y(), settings->y());
    EXPECT_EQ(button->height(), settings->height());
    EXPECT_LT(button->geometry().right(), settings->x());
    // Tab from 修正 reaches it, and the next Tab 設定.
    auto* correction = control<QPushButton>(main_, QLatin1String(mainwin::names::kCorrectionButton));
    EXPECT_EQ(correction->nextInFocusChain(), button);
    EXPECT_EQ(button->nextInFocusChain(), settings);

    StatementImportWindow* w = openImport();
    ASSERT_NE(w, nullptr);
    // The main window stays disabled while the import window is open.
    EXPECT_FALSE(main_->isEnabled());
    EXPECT_EQ(control<QLabel>(w, QLatin1String(names::kTabLabel))->text(), QStringLiteral("取込先のタブ: 生活費"));
    // Escape closes it and gives the main window back.
    w->activateWindow();
    QTest::keyClick(w, Qt::Key_Escape);
    EXPECT_EQ(window(QLatin1String(names::kWindow)), nullptr);
    EXPECT_TRUE(main_->isEnabled());
}

TEST_F(StatementImportWindowTest, ACardStatementIsRegisteredOnceAndTheTotalsFollow) {
    // An entry already in the ledger on 13 October for 薬, which row 3 of the statement matches.
    addEntry("20261013", "生活費", "日用品", "薬", 2200);
    // Totals are rebuilt so the panels count the entry added straight to the ledger.
    main_->rebuildTotals();
    ASSERT_EQ(panelTotal(0), QStringLiteral("0")); // 食費
    StatementImportWindow* w = openImport();
    browse(w, QStringLiteral("card_two_holders.csv"));
    ASSERT_EQ(w->model()->rowCount(), 5);
    EXPECT_EQ(cell(w, 0, StatementPreviewModel::Text), QStringLiteral("アマゾン マーケットプレイス"));
    EXPECT_EQ(cell(w, 0, StatementPreviewModel::Amount), QStringLiteral("3,480"));
    EXPECT_EQ(cell(w, 2, StatementPreviewModel::Amount), QStringLiteral("-980")); // a refund stays ticked
    EXPECT_TRUE(ticked(w, 2));
    // Row 3 matches the existing 10/13 entry, so it starts unticked and is not registered twice.
    EXPECT_FALSE(ticked(w, 3));
    EXPECT_EQ(cell(w, 3, StatementPreviewModel::State), QStringLiteral("記帳済み（10/13 薬）"));
    EXPECT_TRUE(ticked(w, 4));
    EXPECT_EQ(control<QListWidget>(w, QLatin1String(names::kSkipped))->count(), 5);
    EXPECT_EQ(control<QListWidget>(w, QLatin1String(names::kSkipped))->item(1)->text(), QStringLiteral("7行目: 名義の行"));

    // Without categories nothing is written.
    clickRegister(w);
    // The message names the first ticked row without a category by its line number, and nothing is
    // written: データ still holds only the entry added above.
    EXPECT_EQ(ui::MessageBox::lastText(), QStringLiteral("カテゴリが選ばれていない明細があります（3行目）。"));
    EXPECT_EQ(count("データ"), 1);

    chooseCategory(w, 0, QStringLiteral("食費"));
    chooseCategory(w, 1, QStringLiteral("食費"));
    chooseCategory(w, 2, QStringLiteral("食費"));
    chooseCategory(w, 4, QStringLiteral("日用品"));
    // The category went to the other row with the same text too.
    EXPECT_EQ(cell(w, 3, StatementPreviewModel::Category), QStringLiteral("日用品"));
    clickRegister(w);
    // Four ticked rows are registered; the message counts the one already-recorded row, no
    // imported rows and the five non-transaction lines as not registered.
    EXPECT_EQ(ui::MessageBox::lastText(),
              QStringLiteral("4件を登録しました。\n記帳済み 1件、取込済み 0件、取引でない行 5行は登録していません。"));
    // The one earlier entry plus four new ones makes five.
    EXPECT_EQ(count("データ"), 5);
    // 食費 sums rows 0 to 2, the -980 refund included; 日用品 adds row 4 to the 2,200 entered before.
    EXPECT_EQ(panelTotal(0), QStringLiteral("3,780"));
    EXPECT_EQ(panelTotal(1), QStringLiteral("4,400"));
    // The purposes are remembered as a registration of the main window does.
    EXPECT_EQ(db().query(QStringLiteral("SELECT コード FROM 用途 WHERE 用途名称 = 'アマゾン返品'")).text(0),
              QStringLiteral("2026100909050700"));

    // The same statement again: every line imported or recorded, nothing ticked.
    browse(w, QStringLiteral("card_two_holders.csv"));
    for (int r = 0; r < 5; ++r) EXPECT_FALSE(ticked(w, r)) << r;
    EXPECT_EQ(cell(w, 0, StatementPreviewModel::State), QStringLiteral("取込済み"));
    // With no ticked row left, the register button is disabled.
    EXPECT_FALSE(control<QPushButton>(w, QLatin1String(names::kRegisterButton))->isEnabled());
}

TEST_F(StatementImportWindowTest, ColumnsChosenForAFileWithoutHeaderAreRememberedAtRegistration) {
    StatementImportWindow* w = openImport();
    // The file has no header line, so the columns are guessed from the contents and the mapping
    // note says so.
    browse(w, QStringLiteral("headerless_card.csv"));
    ASSERT_EQ(w->model()->rowCount(), 3);
    EXPECT_EQ(control<QLabel>(w, QLatin1String(names::kMappingNote))->text(),
              QStringLiteral("見出しがないため、列を内容から推定しました。違っていれば列を選んでください。"));
    // The user takes the fifth column (the amount billed) instead of the third.
    auto* amount = control<QComboBox>(w, QLatin1String(names::kAmountColumn));
    amount->setFocus();
    // Two presses of Down move the amount choice two items on, to column index 4 counted from
    // zero, the fifth column.
    QTest::keyClick(amount, Qt::Key_Down);
    QTest::keyClick(amount, Qt::Key_Down);
    EXPECT_EQ(amount->currentData().toInt(), 4);
    // The preview still holds three rows after the column change.
    ASSERT_EQ(w->model()->rowCount(), 3);
    for (int r = 0; r < 3; ++r) chooseCategory(w, r, QStringLiteral("食費"));
    clickRegister(w);
    EXPECT_EQ(count("データ"), 3);

    // Next month's file of the same card reads with the chosen columns.
    w->close();
    flush();
    w = openImport();
    browse(w, QStringLiteral("headerless_card.csv"));
    EXPECT_EQ(control<QLabel>(w, QLatin1String(names::kMappingNote))->text(),
              QStringLiteral("この書式で前に選んだ列の割り当てを使いました。"));
    EXPECT_EQ(control<QComboBox>(w, QLatin1String(names::kAmountColumn))->currentData().toInt(), 4);
    // Row 0 was registered above from the same file, so it now reads as 取込済み.
    EXPECT_EQ(cell(w, 0, StatementPreviewModel::State), QStringLiteral("取込済み"));
}

TEST_F(StatementImportWindowTest, ABadFileIsReportedWithItsLineAndTheWindowStaysUsable) {
    StatementImportWindow* w = openImport();
    browse(w, QStringLiteral("unbalanced.csv"));
    EXPECT_EQ(ui::MessageBox::lastText(), QStringLiteral("「unbalanced.csv」を読み込めません。\n3行目: 引用符（\"）が閉じられていません。"));
    EXPECT_EQ(w->model()->rowCount(), 0);
    EXPECT_FALSE(control<QPushButton>(w, QLatin1String(names::kRegisterButton))->isEnabled());
    // A file without a date column: the user is asked to pick the columns.
    browse(w, QStringLiteral("no_dates.csv"));
    EXPECT_EQ(ui::MessageBox::lastText(),
              QStringLiteral("「no_dates.csv」の日付と金額の列が見つかりません。\n見出しの行と列を選んでください。"));
    // The header-row chooser is filled so the user can pick the header line; this file gives it 4
    // entries.
    EXPECT_EQ(control<QComboBox>(w, QLatin1String(names::kHeaderRow))->count(), 4);
    // Then a good file reads as usual.
    browse(w, QStringLiteral("own_list.csv"));
    ASSERT_EQ(w->model()->rowCount(), 3);
    // This program's own CSV brings its categories; one the tab lacks is left to choose.
    EXPECT_EQ(cell(w, 0, StatementPreviewModel::Category), QStringLiteral("食費"));
    EXPECT_EQ(cell(w, 1, StatementPreviewModel::Category), QStringLiteral("日用品"));
    EXPECT_EQ(cell(w, 2, StatementPreviewModel::Category), QString());
    // Reading the three files wrote nothing to the ledger.
    EXPECT_EQ(count("データ"), 0);
}

TEST_F(StatementImportWindowTest, MoneyInStartsUntickedAndRegistersNegativeWhenTicked) {
    StatementImportWindow* w = openImport();
    browse(w, QStringLiteral("bank_preamble.csv"));
    ASSERT_EQ(w->model()->rowCount(), 5);
    // Money in shows as a negative amount with state 入金 and starts unticked.
    EXPECT_EQ(cell(w, 1, StatementPreviewModel::Amount), QStringLiteral("-250,000"));
    EXPECT_EQ(cell(w, 1, StatementPreviewModel::State), QStringLiteral("入金"));
    EXPECT_FALSE(ticked(w, 1));
    // Space on the row's tick, as a keyboard user does.
    auto* table = control<QTableView>(w, QLatin1String(names::kPreview));
    table->setFocus();
    table->setCurrentIndex(w->model()->index(1, StatementPreviewModel::Tick));
    QTest::keyClick(table, Qt::Key_Space);
    EXPECT_TRUE(ticked(w, 1));
    // Categories are chosen for rows 0, 1, 2 and 4; row 3 is not edited here.
    for (int r : {0, 1, 2, 4}) chooseCategory(w, r, QStringLiteral("住居費"));
    clickRegister(w);
    EXPECT_EQ(count("データ"), 5);
    // The ticked deposit is stored negative and without separators.
    EXPECT_EQ(db().query(QStringLiteral("SELECT 金額 FROM データ WHERE 用途 = '給与 ㈱髙橋製作所'")).text(0),
              QStringLiteral("-250000"));
}

TEST_F(StatementImportWindowTest, EscapeInAnOpenCategoryEditorClosesOnlyTheEditor) {
    StatementImportWindow* w = openImport();
    browse(w, QStringLiteral("own_list.csv"));
    auto* table = control<QTableView>(w, QLatin1String(names::kPreview));
    table->setFocus();
    table->setCurrentIndex(w->model()->index(2, StatementPreviewModel::Category));
    QTest::keyClick(table, Qt::Key_F2);
    QComboBox* editor = openEditor(table);
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Escape);
    flush();
    // The import window is still found by name, so the Escape did not reach it.
    EXPECT_NE(window(QLatin1String(names::kWindow)), nullptr);
    EXPECT_EQ(cell(w, 2, StatementPreviewModel::Category), QString());
}

TEST_F(StatementImportWindowTest, AFailedRegistrationWritesNothingAndSaysWhy) {
    StatementImportWindow* w = openImport();
    browse(w, QStringLiteral("own_list.csv"));
    chooseCategory(w, 2, QStringLiteral("食費"));
    // Only the insert for the 飲み会 row is refused; the rows registered alongside it must be undone
    // with it.
    refuseWrites("データ", "INSERT", "NEW.用途 = '飲み会'");
    clickRegister(w);
    EXPECT_TRUE(ui::MessageBox::lastText().startsWith(QStringLiteral("明細を登録できませんでした。何も登録していません。\n")))
        << ui::MessageBox::lastText().toStdString();
    allowWrites();
    EXPECT_EQ(count("データ"), 0);
    // 用途 is empty too: a failed registration keeps no purpose.
    EXPECT_EQ(count("用途"), 0);
    // The preview is untouched by the failure: row 0 still reads 新規 and can be registered again.
    EXPECT_EQ(cell(w, 0, StatementPreviewModel::State), QStringLiteral("新規"));
}

} // namespace
