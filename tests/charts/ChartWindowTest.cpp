/*
 * Drives the chart window over the ledger's chart sample and checks what each page shows: category
 * totals, the monthly or daily trend, the share pie and spent against budget. It also checks
 * saving the shown chart as PNG and closing the window. The fixture opens one window per test on
 * tab 家計 for a date range and finds controls by their object names. It deletes the window in
 * teardown. Saves answer the file dialog through a queued answer before the save button is
 * clicked. The pie-size function is also tested on its own against its arithmetic.
 */
#include "tests/support/Controls.h"
#include "charts/BudgetChart.h"
#include "charts/ChartBuilder.h"
#include "charts/ChartWindow.h"
#include "store/SettingsStore.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/SaveDialog.h"
#include "tests/support/Outcome.h"
#include "tests/support/TempLedger.h"
#include <QAbstractButton>
#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QFontMetricsF>
#include <QFile>
#include <QHorizontalBarSeries>
#include <QImage>
#include <QLabel>
#include <QPieSeries>
#include <QPieSlice>
#include <QPointer>
#include <QStackedBarSeries>
#include <QTabWidget>
#include <QTest>

namespace {

namespace names = charts::names;

// The chart sample (see LedgerTest::addChartSample).
class ChartWindowTest : public LedgerTest {
protected:
    void SetUp() override {
        LedgerTest::SetUp();
        addChartSample();
    }
    // window is a QPointer: if a test already closed and deleted the window, data() is null and
    // the delete does nothing.
    void TearDown() override {
        delete window.data();
        LedgerTest::TearDown();
    }
    // Opens with no category chosen, on the first quarter of 2024 unless told otherwise, and waits
    // until the window is exposed before the test reads its charts.
    ChartWindow* open(const QString& from = "20240101", const QString& to = "20240331") {
        window = new ChartWindow(session(), "家計", QString(), from, to);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        return window;
    }
    template <class T = QWidget>
    T* control(const char* name) const { return findControl<T>(window, QLatin1String(name)); }
    QChart* chart(const char* view) const { return control<QChartView>(view)->chart(); }
    QString path(const QString& name) const { return QDir(folder()).filePath(name); }
    // The answer is queued first because the click opens the save dialog straight away;
    // std::nullopt answers as a cancel.
    void save(const std::optional<QString>& answer) {
        ui::SaveDialog::queueAnswer(answer);
        QTest::mouseClick(control<QAbstractButton>(names::kSaveButton), Qt::LeftButton);
    }
    QPointer<ChartWindow> window;
};

QList<qreal> values(const QBarSet* set) {
    QList<qreal> out;
    for (int i = 0; i < set->count(); ++i) out << set->at(i);
    return out;
}

TEST_F(ChartWindowTest, SeriesMatchTheSums) {
    open();
    auto* pages = control<QTabWidget>(names::kPages);
    ASSERT_EQ(pages->count(), 5);
    EXPECT_EQ(pages->tabText(0), "カテゴリ別合計");
    EXPECT_EQ(pages->tabText(1), "月別推移");
    EXPECT_EQ(pages->tabText(2), "構成比");
    EXPECT_EQ(pages->tabText(3), "前年比較");
    EXPECT_EQ(pages->tabText(4), "予算対比");

    // Totals: sorted by amount, drawn from the bottom, amounts with separators.
    QChart* totals = chart(names::kTotalsView);
    ASSERT_EQ(totals->series().size(), 1);
    auto* bars = qobject_cast<QHorizontalBarSeries*>(totals->series().at(0));
    ASSERT_NE(bars, nullptr);
    // Totals ascend from -1200 because the horizontal bars are drawn from the bottom, so the
    // largest ends on top.
    EXPECT_EQ(values(bars->barSets().at(0)), QList<qreal>({-1200, 800, 3800, 5700}));
    auto* names = qobject_cast<QBarCategoryAxis*>(totals->axes(Qt::Vertical).at(0));
    EXPECT_EQ(names->categories(), QStringList({"返金　-1,200", "日用品　800", "食費　3,800", "雑費　5,700"}));

    // Months stacked by category, the empty February included.
    QChart* trend = chart(names::kTrendView);
    auto* stacked = qobject_cast<QStackedBarSeries*>(trend->series().at(0));
    ASSERT_NE(stacked, nullptr);
    QStringList labels;
    QList<QList<qreal>> sets;
    for (const QBarSet* s : stacked->barSets()) {
        labels << s->label();
        sets << values(s);
    }
    EXPECT_EQ(labels, QStringList({"食費", "日用品", "雑費", "返金"}));
    // One set per category and one value per month. February has no entries, so each set holds 0
    // there. Each set adds up to its total above, e.g. 食費 3500 + 300 = 3800.
    EXPECT_EQ(sets, QList<QList<qreal>>({{3500, 0, 300}, {800, 0, 0}, {5000, 0, 700}, {0, 0, -1200}}));
    EXPECT_EQ(qobject_cast<QBarCategoryAxis*>(trend->axes(Qt::Horizontal).at(0))->categories(),
              QStringList({"2024.01", "2024.02", "2024.03"}));
    EXPECT_TRUE(trend->legend()->isVisible());

    // The share: positive totals only, the negative one named under it.
    auto* pie = qobject_cast<QPieSeries*>(chart(names::kShareView)->series().at(0));
    ASSERT_NE(pie, nullptr);
    QList<qreal> shares;
    for (const QPieSlice* s : pie->slices()) shares << s->value();
    EXPECT_EQ(shares, QList<qreal>({3800, 800, 5700}));
    // 返金 is left out because its total is negative. 食費's share is 3800 / (3800 + 800 + 5700) =
    // 36.9%.
    EXPECT_EQ(pie->slices().at(0)->label(), "食費 36.9%");
    auto* note = control<QLabel>(names::kShareNote);
    EXPECT_FALSE(note->isHidden());
    EXPECT_EQ(note->text(), "合計がマイナスのため円グラフに含めていないカテゴリ：返金（-1,200）");
    EXPECT_TRUE(control<QLabel>(names::kTotalsNote)->isHidden());
    EXPECT_EQ(window->windowTitle(), "グラフ　家計　2024.01.01～2024.03.31");
}

TEST_F(ChartWindowTest, PeriodWithinAMonthGoesByDay) {
    open("20240301", "20240331");
    // A period inside one month turns the trend page into days: the tab text changes and the axis
    // has one category per day, 31 for March 2024.
    EXPECT_EQ(control<QTabWidget>(names::kPages)->tabText(1), "日別推移");
    auto* axis = qobject_cast<QBarCategoryAxis*>(chart(names::kTrendView)->axes(Qt::Horizontal).at(0));
    ASSERT_NE(axis, nullptr);
    EXPECT_EQ(axis->count(), 31);
    EXPECT_EQ(axis->titleText(), "日（2024年3月）");
}

TEST_F(ChartWindowTest, EmptyPeriodShowsEmptyChartsWithANote) {
    ui::MessageBox::clearHistory();
    open("20250101", "20250331");
    for (const char* view : {names::kTotalsView, names::kTrendView, names::kShareView})
        EXPECT_TRUE(chart(view)->series().isEmpty()) << view;
    for (const char* note : {names::kTotalsNote, names::kTrendNote, names::kShareNote}) {
        EXPECT_FALSE(control<QLabel>(note)->isHidden()) << note;
        EXPECT_EQ(control<QLabel>(note)->text(), "この期間の記帳はありません。");
    }
    // An empty period is not an error: no message box appears.
    EXPECT_TRUE(ui::MessageBox::history().empty());
}

TEST_F(ChartWindowTest, ImageIsWrittenAsPng) {
    open();
    control<QTabWidget>(names::kPages)->setCurrentIndex(2);
    save(path("chart"));
    EXPECT_EQ(ui::SaveDialog::lastFilter(), "ＰＮＧ画像(*.png)|*.png");
    QImage image(path("chart.png"));
    ASSERT_FALSE(image.isNull());
    EXPECT_GT(image.width(), 400);
    // A name without an extension gets .png added; one already ending in .PNG, in any case, keeps
    // its name unchanged.
    save(path("again.PNG"));
    EXPECT_FALSE(QImage(path("again.PNG")).isNull());
    EXPECT_FALSE(QFile::exists(path("again.PNG.png")));
    EXPECT_TRUE(window->isVisible());
}

TEST_F(ChartWindowTest, CancelOrUnwritableFolderWritesNothing) {
    open();
    QFile plain(path("plain.txt"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    // The folder's contents before the failed saves, compared at the end to show that nothing was
    // written.
    const QStringList before = QDir(folder()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);

    ui::MessageBox::clearHistory();
    save(std::nullopt);
    EXPECT_TRUE(ui::MessageBox::history().empty());

    struct Case {
        QString name, reason;
    };
    // A missing folder and a plain file standing where a folder should be each give their own
    // reason.
    const Case cases[] = {
        {path("none/chart"), "保存先のフォルダがありません。"},
        {path("plain.txt/chart"), "保存先がフォルダではありません。"},
    };
    for (const Case& c : cases) {
        // Each failure shows one message, dismissed with OK. It names the file with .png added, in
        // native separators, followed by the reason.
        ui::MessageBox::queueAnswers({ui::Answer::Ok});
        save(c.name);
        const QString shown = QDir::toNativeSeparators(c.name + ".png");
        EXPECT_EQ(ui::MessageBox::lastText(), QString("ファイル「%1」に書き込めませんでした。\n%2").arg(shown, c.reason));
        EXPECT_TRUE(window->isVisible());
    }
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot), before);
}

TEST_F(ChartWindowTest, CloseButtonAndEscapeClose) {
    open();
    QTest::mouseClick(control<QAbstractButton>(names::kCloseButton), Qt::LeftButton);
    // Closing deletes the window later, so deferred deletes are flushed before the QPointer can
    // turn null.
    flushDeferredDeletes();
    EXPECT_TRUE(window.isNull());

    open();
    QTest::keyClick(window, Qt::Key_Escape);
    flushDeferredDeletes();
    EXPECT_TRUE(window.isNull());
}

// Sizes are fractions of the area's smaller side. The radius times 1.15 (1 + the 0.15 passed in),
// plus the label width and 6, must fit in half the area's width. E.g. 800x500 with a 300-wide
// label: 2 × (400 − 306) / 1.15 / 500 ≈ 0.327. Room to spare keeps 0.75; a pie too small to see,
// or an empty area, gives 0.
TEST(PieSize, LeavesRoomForTheWidestLabel) {
    const struct {
        QRectF area;
        QSizeF label;
        double size;
    } cases[] = {
        {{0, 0, 800, 500}, {80, 16}, 0.75},                       // room to spare: the usual size
        {{0, 0, 800, 500}, {300, 16}, 2 * ((400 - 306) / 1.15) / 500},  // a wide label: a smaller pie
        {{0, 0, 400, 500}, {60, 16}, 2 * ((200 - 66) / 1.15) / 400},
        {{0, 0, 800, 500}, {360, 16}, 0},                         // no pie worth seeing: no labels
        {{0, 0, 0, 0}, {60, 16}, 0},
    };
    for (const auto& c : cases) EXPECT_NEAR(charts::pieSizeForLabels(c.area, c.label, 0.15), c.size, 1e-9);
}

// Long category names on the share page are shown whole: the pie makes room.
TEST_F(ChartWindowTest, ShareLabelsAreNeverCut) {
    const QStringList longNames = {"水道光熱費（電気・ガス）", "通信費（携帯・ネット）"};
    for (const QString& name : longNames) {
        addCategory("家計", name);
        addEntry("20240310", "家計", name, "x", 40000);
    }
    open();
    control<QTabWidget>(names::kPages)->setCurrentIndex(2);
    QCoreApplication::processEvents();
    QChart* pie = chart(names::kShareView);
    auto* series = qobject_cast<QPieSeries*>(pie->series().front());
    ASSERT_NE(series, nullptr);
    const QRectF area = pie->plotArea();
    // The radius in pixels: pieSize is a fraction of the plot area's smaller side, so it is
    // halved.
    const double radius = series->pieSize() * std::min(area.width(), area.height()) / 2;
    int labelled = 0;
    for (const QPieSlice* slice : series->slices()) {
        if (!slice->isLabelVisible()) continue;
        ++labelled;
        const double width = QFontMetricsF(slice->labelFont()).horizontalAdvance(slice->label());
        // Each label that is shown, drawn beyond its arm, must end within half the plot's width.
        EXPECT_LE(radius * (1 + slice->labelArmLengthFactor()) + width, area.width() / 2) << slice->label().toStdString();
    }
    EXPECT_GE(labelled, 2) << "plot area " << area.width() << "x" << area.height() << ", pie " << series->pieSize();
    EXPECT_LT(series->pieSize(), 0.75) << "the long labels took room from the pie";
}

} // namespace

// Spent against budget, what carried over included, for the month of the
// period's first day; a tab without budgets says so.
TEST_F(ChartWindowTest, TheBudgetPageSetsSpentAgainstTheBudgetOfTheMonth) {
    open("20240301", "20240331");
    EXPECT_TRUE(control<QLabel>(names::kBudgetNote)->text().startsWith("このタブには予算が設定されていません"));
    delete window.data();

    // Budgets are registered as of 1 January 2024: 食費 at 4000 marked true, and 日用品 at 1000 marked
    // false.
    store::prepareWorkTable(db());
    store::SettingsRegistration r;
    r.tabs = QStringList{"家計"};
    r.today = QDate(2024, 1, 1);
    r.budgets = {{"家計", {{"食費", "4000", true}, {"日用品", "1000", false}}}};
    ASSERT_EQ(reasonOf(store::registerSettings(db(), r)), QString());
    open("20240301", "20240331");
    const auto series = chart(names::kBudgetView)->series();
    ASSERT_EQ(series.size(), 1);
    const auto sets = static_cast<QHorizontalBarSeries*>(series[0])->barSets();
    ASSERT_EQ(sets.size(), 2);
    // The first category on top: the axis runs from the bottom.
    // 食費: two months of 4,000 less January's 3,500 carried, plus March's 4,000.
    EXPECT_EQ(values(sets[0]), (QList<qreal>{1000, 8500}));
    // Bars run from the bottom, 日用品 then 食費. The first set holds March's budget, the second what
    // March spent: 日用品 has 1000 with nothing spent. The note's 9,200 is 1000 + 8500 − 300.
    EXPECT_EQ(values(sets[1]), (QList<qreal>{0, 300}));
    EXPECT_EQ(control<QLabel>(names::kBudgetNote)->text(), "2024年3月分（2024.03.01～2024.03.31）　残りの合計 9,200円");
}
