/*
 * Exercises the list window's outputs built from extracted data: PDF files, printing through a
 * queued print dialog answer, the month summary's CSV, and the grid itself. The fixture adds
 * helpers that pick a given period, queue a save path and read the resulting PDF back as per-page
 * words. Each test fills the ledger, opens the window, picks a tab and options, and calls
 * extract() before asking for output. Dialog and message box answers are queued before the click
 * that raises them.
 */
#include "tests/support/Controls.h"
#include "platform/db/Transaction.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/OptionButton.h"
#include "platform/ui/PagePrint.h"
#include "platform/ui/PrintDialog.h"
#include "platform/ui/SaveDialog.h"
#include "platform/ui/TextBox.h"
#include "store/Cp932.h"
#include "tests/listwin/ListWindowTest.h"
#include "tests/support/PdfText.h"
#include <QAbstractButton>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QProgressDialog>
#include <QTest>
#include <QTimer>

namespace {

// Page sizes in points, as PdfText reports them.
const QString kA4Portrait = "595 x 842";
const QString kA4Landscape = "842 x 595";

class PrintTest : public ListWindowTest {
protected:
    // Files go into the ledger's temporary folder.
    QString path(const QString& name) const { return QDir(folder()).filePath(name); }
    void givenPeriod(const QString& from, const QString& to) {
        click(names::kGivenPeriod);
        control<ui::TextBox>(names::kFromDate)->setText(from);
        control<ui::TextBox>(names::kToDate)->setText(to);
    }
    // "PDF出力" into the folder's file of that name.
    PdfText pdfOutput(const QString& name) {
        // The save answer has no extension; the window adds .pdf, as the file read back shows.
        ui::SaveDialog::queueAnswer(path(name));
        click(names::kPdfButton);
        return readPdf(path(name) + ".pdf");
    }
    // A year of 家計 with 400 entries, purposes p001 to p400 in date order.
    void addYear() {
        clearBooks();
        addTab("家計");
        addCategory("家計", "食費");
        addCategory("家計", "日用品");
        // One transaction around the 400 inserts, committed once.
        db::Transaction tx(db());
        for (int i = 1; i <= 400; ++i)
            addEntry(QDate(2024, 1, 1).addDays(i * 365 / 401).toString("yyyyMMdd"), "家計", i % 2 ? "食費" : "日用品",
                     QStringLiteral("p%1").arg(i, 3, 10, QLatin1Char('0')), i * 10);
        tx.commit();
    }
};

// Every page carries the heading and its number of all; every entry is
// printed once, in order.
void expectPagesOfAYear(const PdfText& pdf) {
    ASSERT_GE(pdf.pages, 5);
    // There must be one words entry and one text entry per page.
    ASSERT_EQ(pdf.words.size(), pdf.pages);
    ASSERT_EQ(pdf.text.size(), pdf.pages);
    EXPECT_EQ(pdf.pageSize, kA4Portrait);
    // The program's Japanese font, not a fallback.
    EXPECT_EQ(pdf.fonts, QStringList({"IPAPGothic"}));
    QString all;
    for (int i = 0; i < pdf.pages; ++i) {
        const QString& page = pdf.words[i];
        EXPECT_TRUE(page.contains("一覧表示リスト形式")) << i;
        // Page words run together without spaces, hence the joined filter line.
        EXPECT_TRUE(page.contains("タブ：家計カテゴリ：すべて期間：2024.01.01～2024.12.31")) << i;
        EXPECT_TRUE(page.contains(QStringLiteral("%1/%2").arg(i + 1).arg(pdf.pages))) << i;
        EXPECT_TRUE(page.contains("日付")) << "header row on page " << i;
        all += page;
    }
    // Each purpose must be found after the previous one and exactly once, so no entry is lost,
    // repeated or reordered across page breaks.
    qsizetype at = 0;
    for (int i = 1; i <= 400; ++i) {
        const QString purpose = QStringLiteral("p%1").arg(i, 3, 10, QLatin1Char('0'));
        const qsizetype found = all.indexOf(purpose, at);
        ASSERT_GE(found, 0) << purpose.toStdString();
        at = found + 1;
        EXPECT_EQ(all.count(purpose), 1) << purpose.toStdString();
    }
    // 10 × (1 + … + 400) = 802,000, the total after the last entry.
    EXPECT_TRUE(all.contains("802,000")) << "the last running total";
}

TEST_F(PrintTest, AYearOfEntriesToPdf) {
    addYear();
    open();
    chooseTab("家計");
    givenPeriod("20240101", "20241231");
    extract();
    const PdfText pdf = pdfOutput("年間");
    expectPagesOfAYear(pdf);
    EXPECT_TRUE(ui::MessageBox::history().empty());
    EXPECT_TRUE(form) << "the window stays open";
}

TEST_F(PrintTest, PrintingGoesThroughTheDialogToThePrinterChosen) {
    addYear();
    open();
    chooseTab("家計");
    givenPeriod("20240101", "20241231");
    extract();
    // A cancelled dialog prints nothing.
    ui::PrintDialog::queueAnswer(std::nullopt);
    click(names::kPrintButton);
    // No PDF in the folder shows that nothing was printed.
    EXPECT_TRUE(QDir(folder()).entryList({"*.pdf"}).isEmpty());
    // A file path as the chosen target lets the printed pages be read back.
    ui::PrintDialog::queueAnswer(path("printer.pdf"));
    click(names::kPrintButton);
    expectPagesOfAYear(readPdf(path("printer.pdf")));
}

TEST_F(PrintTest, ColumnsWiderThanAPageGoOnFurtherPagesInOrder) {
    clearBooks();
    addTab("家計");
    QStringList names;
    for (int i = 1; i <= 20; ++i) {
        // Twenty categories, 費目01 to 費目20, are too many columns for one landscape page.
        names << QStringLiteral("費目%1").arg(i, 2, 10, QLatin1Char('0'));
        addCategory("家計", names.last());
    }
    addEntry("20240305", "家計", "費目01", "最初", 100);
    addEntry("20240306", "家計", "費目20", "最後", 2000);
    open();
    chooseTab("家計");
    click(names::kTableFormat);
    extract();
    const PdfText pdf = pdfOutput("表");
    ASSERT_GE(pdf.pages, 2);
    EXPECT_EQ(pdf.pageSize, kA4Landscape);
    // Each category heads one column on one page, in order; the date column
    // and the entries' dates repeat on every page.
    QString all;
    for (int i = 0; i < pdf.pages; ++i) {
        const QString& page = pdf.words[i];
        EXPECT_TRUE(page.contains("一覧表示表形式")) << i;
        EXPECT_TRUE(page.contains("期間：2024.03.01～2024.03.31")) << i;
        EXPECT_TRUE(page.contains(QStringLiteral("%1/%2").arg(i + 1).arg(pdf.pages))) << i;
        EXPECT_TRUE(page.contains("日付") && page.contains("2024.03.05") && page.contains("2024.03.06")) << i;
        all += page;
    }
    EXPECT_TRUE(pdf.words.first().contains("費目01") && pdf.words.first().contains("最初"));
    EXPECT_FALSE(pdf.words.first().contains("費目20"));
    // The last page carries the last column and 累計 at 100 + 2000 = 2,100.
    EXPECT_TRUE(pdf.words.last().contains("費目20") && pdf.words.last().contains("累計") && pdf.words.last().contains("2,100"));
    qsizetype at = 0;
    for (const QString& n : names) {
        EXPECT_EQ(all.count(n), 1) << n.toStdString();
        const qsizetype found = all.indexOf(n, at);
        EXPECT_GE(found, at) << n.toStdString();
        // at stays on the match rather than past it; the count of one per name keeps the order
        // check strict.
        at = found;
    }
}

TEST_F(PrintTest, CancelLeavesNoFileAndAnOlderOneAsItWas) {
    addYear();
    open();
    chooseTab("家計");
    givenPeriod("20240101", "20241231");
    extract();
    // An older file with the target name, to show that a cancelled output leaves it untouched.
    QFile older(path("年間.pdf"));
    ASSERT_TRUE(older.open(QIODevice::WriteOnly));
    older.write("older");
    older.close();
    bool cancelled = false;
    // The user presses キャンセル as soon as the progress window can hear it.
    QTimer::singleShot(0, form, [&] {
        auto* progress = form->findChild<QProgressDialog*>(ui::kPrintProgressName);
        ASSERT_NE(progress, nullptr);
        for (auto* b : progress->findChildren<QAbstractButton*>())
            if (b->text() == "キャンセル") {
                b->click();
                cancelled = true;
            }
    });
    // Both answers are queued before the click that raises the question and then the save dialog.
    ui::MessageBox::queueAnswers({ui::Answer::Yes}); // replace the older file
    ui::SaveDialog::queueAnswer(path("年間"));
    click(names::kPdfButton);
    EXPECT_TRUE(cancelled);
    QFile kept(path("年間.pdf"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "older");
    // Exactly one .pdf in the folder, so no partial file is left beside the older one.
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files).filter(".pdf").size(), 1);
    EXPECT_EQ(ui::MessageBox::history().size(), 1u) << "only the question about the older file";
}

TEST_F(PrintTest, TabGoesDownTheButtonsAsTheyStand) {
    open();
    QWidget* output = control(names::kOutputButton);
    output->setFocus();
    QStringList order;
    // Four Tabs from the output button must visit the buttons below it from top to bottom.
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(order, QStringList({names::kPrintButton, names::kPdfButton, names::kCloseButton, names::kChartButton}));
}

TEST_F(PrintTest, AFileThatCannotBeWrittenIsToldAndTheWindowStays) {
    addChartSample();
    open();
    chooseTab("家計");
    extract();
    // A path inside a folder that does not exist, so writing fails.
    ui::SaveDialog::queueAnswer(path("no such folder/月"));
    click(names::kPdfButton);
    ASSERT_EQ(ui::MessageBox::history().size(), 1u);
    EXPECT_TRUE(ui::MessageBox::lastText().contains("書き込めませんでした")) << ui::MessageBox::lastText().toStdString();
    EXPECT_TRUE(ui::MessageBox::lastText().contains("保存先のフォルダがありません"));
    EXPECT_TRUE(form);
}

TEST_F(PrintTest, MonthSummaryInTheGridItsCsvAndItsPdf) {
    addChartSample();
    open();
    chooseTab("家計");
    click(names::kMonthSummaryFormat);
    givenPeriod("20240101", "20240331");
    extract();
    // 小計 is 食費 plus 日用品, and 合計 adds 雑費 and 返金 to it. For March: 300 + 0 + 0 − 1,200 = −900.
    EXPECT_EQ(header(), QStringList({"月", "食費", "日用品", "小計", "雑費", "返金", "合計"}));
    EXPECT_EQ(gridRow(1), QStringList({"2024.01", "3,500", "800", "4,300", "0", "0", "4,300"}));
    EXPECT_EQ(gridRow(2), QStringList({"2024.02", "0", "0", "0", "0", "0", "0"}));
    EXPECT_EQ(gridRow(3), QStringList({"2024.03", "300", "0", "300", "0", "-1,200", "-900"}));
    EXPECT_EQ(gridRow(4), QStringList({"合計", "3,800", "800", "4,600", "0", "-1,200", "3,400"}));
    // Averages over the three months, rounded: 3,800 / 3 = 1,266.7 gives 1,267, 4,600 / 3 gives
    // 1,533, and −1,200 / 3 gives −400.
    EXPECT_EQ(gridRow(5), QStringList({"月平均", "1,267", "267", "1,533", "0", "-400", "1,133"}));
    EXPECT_EQ(grid()->rowCount(), 6);

    const PdfText pdf = pdfOutput("月別");
    ASSERT_EQ(pdf.pages, 1);
    EXPECT_TRUE(pdf.words[0].contains("一覧表示月別集計")) << pdf.words[0].toStdString();
    EXPECT_TRUE(pdf.words[0].contains("1/1"));
    EXPECT_TRUE(pdf.words[0].contains("月平均"));

    ui::SaveDialog::queueAnswer(path("月別"));
    click(names::kOutputButton);
    QFile csv(path("月別.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    // CP932 text split on CRLF: six lines plus the empty piece after the final line break make
    // seven. Every line ends with a comma, and numbers carry no thousands separators.
    const QStringList lines = store::fromCp932(csv.readAll()).split("\r\n");
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines[0], "月,食費,日用品,小計,雑費,返金,合計,");
    EXPECT_EQ(lines[3], "2024.03,300,0,300,0,-1200,-900,");
    EXPECT_EQ(lines[5], "月平均,1267,267,1533,0,-400,1133,");
}

TEST_F(PrintTest, MonthSummaryOfAChosenCategory) {
    addChartSample();
    open();
    chooseTab("家計");
    // Choosing 小計 narrows the summary to that column and the total; row 4 is the 合計 row.
    chooseCategory("小計");
    click(names::kMonthSummaryFormat);
    givenPeriod("20240101", "20240331");
    extract();
    EXPECT_EQ(header(), QStringList({"月", "小計", "合計"}));
    EXPECT_EQ(gridRow(4), QStringList({"合計", "4,600", "4,600"}));
}

} // namespace
