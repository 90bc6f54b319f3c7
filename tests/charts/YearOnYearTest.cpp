/*
 * Checks the chart window's year-on-year page. For each month of the period it shows this year's
 * sum beside the same month a year earlier, for the whole tab or for one category. A tooltip gives
 * the difference, and the page can be printed or saved as PDF. The fixture adds entries from early
 * 2023 to the chart sample, plus one just before that year. It opens the window on 2024's first
 * quarter and switches to the page by its tab text.
 */
#include "tests/support/Controls.h"
#include "charts/ChartWindow.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PrintDialog.h"
#include "platform/ui/SaveDialog.h"
#include "tests/support/PdfText.h"
#include "tests/support/TempLedger.h"
#include <QAbstractButton>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QPointer>
#include <QTabWidget>
#include <QTest>
#include <QToolTip>

namespace {

namespace names = charts::names;

// The chart sample (see LedgerTest::addChartSample) and the year before it.
class YearOnYearTest : public LedgerTest {
protected:
    void SetUp() override {
        LedgerTest::SetUp();
        addChartSample();
        addEntry("20230110", "家計", "食費", "a year earlier", 1000);
        addEntry("20230315", "家計", "日用品", "a year earlier", 500);
        // Dated one day before the year-earlier months begin, so it must appear in no bar.
        addEntry("20221231", "家計", "食費", "before the year earlier", 7777);
    }
    void TearDown() override {
        delete window.data();
        LedgerTest::TearDown();
    }
    ChartWindow* open(const QString& category = {}) {
        window = new ChartWindow(session(), "家計", category, "20240101", "20240331");
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        auto* pages = findControl<QTabWidget>(window, names::kPages);
        for (int i = 0; i < pages->count(); ++i)
            if (pages->tabText(i) == "前年比較") pages->setCurrentIndex(i);
        return window;
    }
    QBarSeries* series() const {
        QChart* chart = findControl<QChartView>(window, names::kYearOnYearView)->chart();
        return chart->series().isEmpty() ? nullptr : qobject_cast<QBarSeries*>(chart->series().at(0));
    }
    void click(const char* name) { QTest::mouseClick(findControl<QAbstractButton>(window, name), Qt::LeftButton); }
    QString path(const QString& name) const { return QDir(folder()).filePath(name); }
    QPointer<ChartWindow> window;
};

QList<qreal> values(const QBarSet* set) {
    QList<qreal> out;
    for (int i = 0; i < set->count(); ++i) out << set->at(i);
    return out;
}

TEST_F(YearOnYearTest, EachMonthBesideTheSameMonthAYearEarlier) {
    open();
    QBarSeries* bars = series();
    ASSERT_NE(bars, nullptr);
    ASSERT_EQ(bars->barSets().size(), 2);
    EXPECT_EQ(bars->barSets().at(0)->label(), "前年");
    EXPECT_EQ(bars->barSets().at(1)->label(), "今年");
    // A year earlier: January 1000 and March 500, from the entries the fixture adds; nothing in
    // February.
    EXPECT_EQ(values(bars->barSets().at(0)), QList<qreal>({1000, 0, 500}));
    EXPECT_EQ(values(bars->barSets().at(1)), QList<qreal>({4300, 0, -900}));
    auto* months = qobject_cast<QBarCategoryAxis*>(bars->attachedAxes().at(0));
    ASSERT_NE(months, nullptr);
    EXPECT_EQ(months->categories(), QStringList({"2024.01", "2024.02", "2024.03"}));

    // Hovering either bar of a month tells the difference.
    emit bars->hovered(true, 2, bars->barSets().at(1));
    // Either bar of a month gives the same text. The difference is this year less the year before,
    // signed and with separators: −900 − 500 = −1,400.
    EXPECT_EQ(QToolTip::text(), "2024.03\n今年：-900\n前年：500\n差：-1,400");
    emit bars->hovered(true, 0, bars->barSets().at(0));
    EXPECT_EQ(QToolTip::text(), "2024.01\n今年：4,300\n前年：1,000\n差：+3,300");
    // Leaving the bar is signalled too, then the tooltip is hidden outright.
    emit bars->hovered(false, 0, bars->barSets().at(0));
    QToolTip::hideText();
}

TEST_F(YearOnYearTest, ChosenCategoryAlone) {
    open("食費");
    QBarSeries* bars = series();
    ASSERT_NE(bars, nullptr);
    // Only 食費: 1000 in January 2023 against 3500, and nothing in March 2023 against 300.
    EXPECT_EQ(values(bars->barSets().at(0)), QList<qreal>({1000, 0, 0}));
    EXPECT_EQ(values(bars->barSets().at(1)), QList<qreal>({3500, 0, 300}));
}

TEST_F(YearOnYearTest, ThePrintedAndThePdfPageOfTheChartShown) {
    open();
    // Both dialogs take queued answers. The PDF save gets a name without .pdf, which gets the
    // extension added; the print dialog gets a PDF file.
    ui::SaveDialog::queueAnswer(path("前年比較"));
    click(names::kPdfButton);
    ui::PrintDialog::queueAnswer(path("printed.pdf"));
    click(names::kPrintButton);
    for (const QString& file : {path("前年比較.pdf"), path("printed.pdf")}) {
        const PdfText pdf = readPdf(file);
        ASSERT_EQ(pdf.pages, 1) << file.toStdString();
        // One A4 page in landscape, measured in points.
        EXPECT_EQ(pdf.pageSize, "842 x 595");
        const QString& page = pdf.words[0];
        EXPECT_TRUE(page.contains("グラフ前年比較")) << page.toStdString();
        // The extracted words run together without spaces, so the heading's fields appear joined.
        EXPECT_TRUE(page.contains("タブ：家計カテゴリ：すべて期間：2024.01.01～2024.03.31"));
        EXPECT_TRUE(page.contains("1/1"));
        // The chart is drawn as text and lines, not as a picture.
        EXPECT_TRUE(page.contains("今年") && page.contains("2024.02")) << page.toStdString();
    }
    EXPECT_TRUE(ui::MessageBox::history().empty());
}

} // namespace
