/*
 * Builds a fixed-size window of chart pages for one tab's sums over a period, and prints, exports
 * as PDF or saves as PNG the page in front. The constructor reads the sums and the year-on-year
 * months once, inside store::attempt, then builds every page from whatever was read, so a failed
 * read still gives a full window of empty charts. Each page is a chart view above a note label.
 * Printing and PDF output both go through onPaper, which hides the chart's background only while
 * the output runs. The paper heading joins the current tab's title to the details text fixed at
 * construction.
 */
#include "charts/ChartWindow.h"
#include "charts/BudgetChart.h"
#include "charts/ChartBuilder.h"
#include "charts/PngOutput.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ViewPage.h"
#include "platform/ui/SaveDialog.h"
#include "platform/ui/ScreenFit.h"
#include "platform/ui/SpokenName.h"
#include "platform/ui/WindowKeys.h"
#include "store/Result.h"
#include "store/Session.h"
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

namespace names = charts::names;

// A bound as the list shows dates: "2024.03.05"; typed text as it is.
QString shownDate(const QString& d) {
    // Any eight-character text is split 4-2-2, e.g. "20240305" becomes "2024.03.05"; an empty
    // bound or "2024/3" passes through unchanged.
    if (d.size() != 8) return d;
    return d.left(4) + QLatin1Char('.') + d.mid(4, 2) + QLatin1Char('.') + d.mid(6, 2);
}

} // namespace

ChartWindow::ChartWindow(store::Session& ledger, const QString& tab, const QString& category, const QString& from,
                         const QString& to, QWidget* parent)
    : ui::Twipsed<QWidget>(parent), ledger_(ledger) {
    // Closing frees the window and its pages, so nothing may keep a pointer to it after close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setObjectName(QLatin1String(names::kWindow));
    QString title = QStringLiteral("グラフ　") + tab;
    if (!category.isEmpty()) title += QStringLiteral("・") + category;
    setWindowTitle(title + QStringLiteral("　") + shownDate(from) + QStringLiteral("～") + shownDate(to));
    // Kept for heading(), so printed pages carry the same period the window was opened with; an
    // empty category reads "すべて".
    details_ = QStringLiteral("タブ：%1　カテゴリ：%2　期間：%3～%4")
                   .arg(tab, category.isEmpty() ? QStringLiteral("すべて") : category, shownDate(from), shownDate(to));

    // The failure text is kept and shown only at the end, after the pages and the size exist, so
    // the message opens over a finished window.
    QString failure;
    // If chartSums throws, both members keep their default values; if only yearOnYear throws,
    // sums_ is already filled and the first three charts still show data.
    const store::Result<void> read = store::attempt([&] {
        sums_ = store::chartSums(ledger_.connection(), tab, category, from, to);
        yearOnYear_ = charts::yearOnYear(ledger_, tab, category, from, to);
    });
    if (!read) failure = ui::MessageBox::failureText(QStringLiteral("グラフのデータを読み込めませんでした。"), read.reason());

    pages_ = new QTabWidget(this);
    pages_->setObjectName(QLatin1String(names::kPages));
    // Geometry here is in the units ui::toPx converts, the same as setFixedSize below.
    ui::place(pages_, 120, 120, 11460, 8040);
    // The order of these calls is the order of the tabs; the views and notes get the object names
    // the tests look them up by.
    addPage(QStringLiteral("カテゴリ別合計"), charts::totalsChart(sums_), charts::emptyNote(sums_), names::kTotalsView,
            names::kTotalsNote);
    addPage(charts::trendTitle(sums_), charts::trendChart(sums_), charts::emptyNote(sums_), names::kTrendView,
            names::kTrendNote);
    addPage(QStringLiteral("構成比"), charts::shareChart(sums_), charts::shareNote(sums_), names::kShareView,
            names::kShareNote);
    addPage(QStringLiteral("前年比較"), charts::yearOnYearChart(yearOnYear_), charts::yearOnYearNote(yearOnYear_),
            names::kYearOnYearView, names::kYearOnYearNote);
    // The budget page is appended by addBudgetPage itself and is always the last tab.
    charts::addBudgetPage(pages_, ledger_, tab, from);

    saveButton_ = new ui::CommandButton(QStringLiteral("画像保存"), this);
    saveButton_->setObjectName(QLatin1String(names::kSaveButton));
    ui::place(saveButton_, 8820, 8280, 1335, 375);
    closeButton_ = new ui::CommandButton(QStringLiteral("閉じる"), this);
    closeButton_->setObjectName(QLatin1String(names::kCloseButton));
    ui::place(closeButton_, 10245, 8280, 1335, 375);
    printButton_ = new ui::CommandButton(QStringLiteral("印刷"), this);
    printButton_->setObjectName(QLatin1String(names::kPrintButton));
    ui::place(printButton_, 5970, 8280, 1335, 375);
    pdfButton_ = new ui::CommandButton(QStringLiteral("PDF出力"), this);
    pdfButton_->setObjectName(QLatin1String(names::kPdfButton));
    ui::place(pdfButton_, 7395, 8280, 1335, 375);
    // The buttons were created in the order save, close, print, PDF; these calls make Tab follow
    // their left-to-right places (5970, 7395, 8820, 10245) instead.
    setTabOrder(pages_, printButton_);
    setTabOrder(printButton_, pdfButton_);
    setTabOrder(pdfButton_, saveButton_);
    setTabOrder(saveButton_, closeButton_);
    connect(printButton_, &QPushButton::clicked, this, &ChartWindow::printChart);
    connect(pdfButton_, &QPushButton::clicked, this, &ChartWindow::saveChartPdf);
    connect(saveButton_, &QPushButton::clicked, this, &ChartWindow::saveImage);
    connect(closeButton_, &QPushButton::clicked, this, &QWidget::close);
    // Escape presses "閉じる", so it closes the window the same way.
    ui::pressOnEscape(this, closeButton_);
    ui::keepOnScreen(this);
    ui::setSpokenName(pages_->tabBar(), QStringLiteral("グラフの種類"));

    setFixedSize(ui::toPx(11700), ui::toPx(8775));
    // The notice opens only after the window has its size and pages.
    if (!failure.isEmpty()) ui::MessageBox::notice(this, failure);
}

// Lays out one tab page: the chart view takes the whole stretch, and the note below takes only its
// own height.
QWidget* ChartWindow::addPage(const QString& title, QChart* chart, const QString& note, const char* viewName,
                              const char* noteName) {
    auto* page = new QWidget;
    auto* box = new QVBoxLayout(page);
    box->setContentsMargins(4, 4, 4, 4);
    // The view takes the chart over, so the chart goes away with its page.
    auto* view = new QChartView(chart, page);
    view->setObjectName(QLatin1String(viewName));
    view->setRenderHint(QPainter::Antialiasing);
    view->setFrameShape(QFrame::NoFrame);
    box->addWidget(view, 1);
    auto* label = new QLabel(note, page);
    label->setObjectName(QLatin1String(noteName));
    label->setWordWrap(true);
    // An empty note is hidden so the chart gets the whole page.
    label->setVisible(!note.isEmpty());
    box->addWidget(label);
    // addTab reparents the page to the tab widget; the returned pointer is not owned by the
    // caller.
    pages_->addTab(page, title);
    return page;
}

void ChartWindow::saveImage() {
    // The name fixer adds ".png" unless the name already ends with it in any case: "chart" becomes
    // "chart.png", while "A.PNG" stays as it is.
    const std::optional<QString> target =
        ui::SaveDialog::askTarget(this, QStringLiteral("ＰＮＧ画像(*.png)|*.png"), [](const QString& name) {
            return name.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive) ? name : name + QStringLiteral(".png");
        });
    // Cancelling the dialog writes nothing.
    if (!target) return;
    const QString& path = *target;
    // Grabs the whole current page as drawn on screen, note label included, at its on-screen size;
    // this also covers the budget page.
    const QString why = charts::savePng(pages_->currentWidget()->grab().toImage(), path);
    // savePng returns an empty text on success; anything else is its reason, shown with the path
    // in native separators.
    if (!why.isEmpty())
        ui::MessageBox::notice(this, QStringLiteral("ファイル「%1」に書き込めませんでした。\n%2")
                                         .arg(QDir::toNativeSeparators(path), why));
}

ui::PageHeading ChartWindow::heading() const {
    return {QStringLiteral("グラフ　") + pages_->tabText(pages_->currentIndex()), details_};
}

void ChartWindow::onPaper(const std::function<void(ui::PageSource&)>& output) {
    // findChild searches the whole page, so a page with no QChartView anywhere in it makes both
    // print and PDF do nothing.
    auto* view = pages_->currentWidget()->findChild<QChartView*>();
    if (!view) return;
    // On paper the chart stands on white, not on the window's grey.
    QChart* chart = view->chart();
    // The old setting is saved and put back after the output, which runs synchronously in between,
    // so the window keeps its grey.
    const bool background = chart->isBackgroundVisible();
    chart->setBackgroundVisible(false);
    // Built only after the background is hidden, so the page renders the view as it looks on
    // white.
    ui::ViewPage page(*view);
    output(page);
    chart->setBackgroundVisible(background);
}

void ChartWindow::printChart() {
    // printChart and saveChartPdf differ only in the output function they hand to onPaper.
    onPaper([this](ui::PageSource& page) { ui::printPages(this, page, heading()); });
}

void ChartWindow::saveChartPdf() {
    onPaper([this](ui::PageSource& page) { ui::savePdfPages(this, page, heading()); });
}
