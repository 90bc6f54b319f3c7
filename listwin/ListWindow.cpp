/*
 * Shows the entries of one tab over a period in a grid, as a list, as a table of categories or as
 * a monthly summary. What it shows can be written as CSV, printed or saved as PDF, and the same
 * choice can open charts. A list or table extraction leaves a RowFeeder holding the engine's read:
 * extract reads about two screens at once. A zero-interval timer then reads parts while the
 * program is idle, and scrolling near the end reads one more. CSV, print and PDF first drain the
 * feeder with completeList. The pages object kept in shownPages_ outlives the feeder and reports
 * pages the grid could not read again.
 */
#include "listwin/ListWindow.h"
#include "charts/ChartWindow.h"
#include "listwin/CsvOutput.h"
#include "listwin/EntryPages.h"
#include "listwin/Extraction.h"
#include "listwin/ListFormat.h"
#include "listwin/MonthSummaryFormat.h"
#include "listwin/TableFormat.h"
#include "platform/ui/Clock.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/GridPages.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Label.h"
#include "platform/ui/MainHost.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/OptionButton.h"
#include "platform/ui/SaveDialog.h"
#include "platform/ui/ScreenFit.h"
#include "platform/ui/SpokenName.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/WindowKeys.h"
#include "store/AccountingPeriod.h"
#include "store/Result.h"
#include "store/Session.h"
#include "store/Amount.h"
#include "store/WindowParameters.h"
#include "store/Tabs.h"
#include <QShortcut>
#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QScrollBar>
#include <QTimer>

namespace {

namespace names = listwin::names;

// The two lines of dates under "今月分" and "前月分" move what lies below them down.
constexpr int kMonthDatesShift = 450;

// Sets the object name from one of the names constants and returns the same widget, so each
// control is made, named and stored in one expression.
template <class T>
T* named(T* w, const char* name) {
    w->setObjectName(QLatin1String(name));
    return w;
}

} // namespace

// Builds every control at fixed twip places and wires the buttons, the idle timer and the scroll
// bar. It then sizes the window and reads what it needs from the ledger. The tab chooser's link to
// showMonths is made last of all.
ListWindow::ListWindow(store::Session& ledger, QWidget* parent) : ui::Twipsed<QWidget>(parent), ledger_(ledger) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("一覧表示"));
    setObjectName(QLatin1String(names::kWindow));
    const QFont small = ui::programFont(9.75);

    grid_ = named(new ui::FlexGrid(2, 2, 1, 1, this), names::kGrid);
    ui::place(grid_, 120, 120, 7935, 5895);

    tabLabel_ = named(new ui::Label(this), names::kTabCaption);
    tabLabel_->setText(QStringLiteral("タブ"));
    ui::place(tabLabel_, 8280, 120, 1335, 255);
    tabChooser_ = named(new ui::ComboBox(ui::ComboBox::Style::ListOnly, this), names::kTabChooser);
    ui::place(tabChooser_, 8160, 360, 1455, 300);

    categoryLabel_ = named(new ui::Label(this), names::kCategoryCaption);
    categoryLabel_->setText(QStringLiteral("カテゴリ"));
    ui::place(categoryLabel_, 8280, 720, 1335, 255);
    categoryChooser_ = named(new ui::ComboBox(ui::ComboBox::Style::ListOnly, this), names::kCategoryChooser);
    ui::place(categoryChooser_, 8160, 960, 1455, 300);

    // The frames' captions are bold; their option buttons are not.
    formatFrame_ = named(new ui::Frame(QStringLiteral("形式選択"), this), names::kFormatFrame);
    formatFrame_->setFont(ui::programFont(9.75, true));
    ui::place(formatFrame_, 8160, 1440, 1455, 1015);
    listFormat_ = named(new ui::OptionButton(QStringLiteral("リスト形式"), formatFrame_), names::kListFormat);
    ui::place(listFormat_, 120, 240, 1215, 255);
    tableFormat_ = named(new ui::OptionButton(QStringLiteral("表形式"), formatFrame_), names::kTableFormat);
    ui::place(tableFormat_, 120, 480, 1095, 255);
    monthSummaryFormat_ = named(new ui::OptionButton(QStringLiteral("月別集計"), formatFrame_), names::kMonthSummaryFormat);
    ui::place(monthSummaryFormat_, 120, 720, 1215, 255);

    // Under "今月分" and "前月分" a line each says which dates they cover.
    periodFrame_ = named(new ui::Frame(QStringLiteral("期間選択"), this), names::kPeriodFrame);
    periodFrame_->setFont(ui::programFont(9.75, true));
    ui::place(periodFrame_, 8160, 2520, 1455, 2115 + kMonthDatesShift);
    thisMonth_ = named(new ui::OptionButton(QStringLiteral("今月分"), periodFrame_), names::kThisMonth);
    ui::place(thisMonth_, 120, 240, 1215, 255);
    thisMonthDates_ = named(new ui::Label(periodFrame_), names::kThisMonthDates);
    ui::place(thisMonthDates_, 240, 480, 1155, 210);
    lastMonth_ = named(new ui::OptionButton(QStringLiteral("前月分"), periodFrame_), names::kLastMonth);
    ui::place(lastMonth_, 120, 705, 1215, 255);
    lastMonthDates_ = named(new ui::Label(periodFrame_), names::kLastMonthDates);
    ui::place(lastMonthDates_, 240, 945, 1155, 210);
    givenPeriod_ = named(new ui::OptionButton(QStringLiteral("期間指定"), periodFrame_), names::kGivenPeriod);
    ui::place(givenPeriod_, 120, 1170, 1215, 255);
    for (ui::OptionButton* o : {listFormat_, tableFormat_, monthSummaryFormat_, thisMonth_, lastMonth_, givenPeriod_})
        o->setFont(small);
    for (ui::Label* l : {thisMonthDates_, lastMonthDates_}) {
        l->setFont(ui::programFont(9));
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // Inside the frame's border: longer dates are drawn smaller, never cut.
        l->setShrinkToFit(true);
    }
    // One button is on in each frame before the first extraction, so chosenPeriod and extract
    // always find a choice.
    listFormat_->setChecked(true);
    thisMonth_->setChecked(true);

    // The date texts lie on the window over the period frame, so they come after it.
    fromCaption_ = named(new ui::TextBox(this), names::kFromCaption);
    fromCaption_->setText(QStringLiteral("開始日"));
    ui::place(fromCaption_, 8280, 3510 + kMonthDatesShift, 735, 210);
    fromDate_ = named(new ui::TextBox(this), names::kFromDate);
    ui::place(fromDate_, 8400, 3735 + kMonthDatesShift, 1095, 285);
    toCaption_ = named(new ui::TextBox(this), names::kToCaption);
    toCaption_->setText(QStringLiteral("終了日"));
    ui::place(toCaption_, 8280, 4035 + kMonthDatesShift, 735, 210);
    toDate_ = named(new ui::TextBox(this), names::kToDate);
    ui::place(toDate_, 8400, 4260 + kMonthDatesShift, 1095, 285);
    for (ui::TextBox* t : {fromCaption_, toCaption_}) {
        t->setFrame(false);
        t->setFocusPolicy(Qt::NoFocus);
    }
    for (ui::TextBox* t : {fromCaption_, fromDate_, toCaption_, toDate_}) t->setFont(small);

    extractButton_ = named(new ui::CommandButton(QStringLiteral("データ抽出"), this), names::kExtractButton);
    ui::place(extractButton_, 8280, 4560, 1335, 495);
    outputButton_ = named(new ui::CommandButton(QStringLiteral("ファイル出力"), this), names::kOutputButton);
    ui::place(outputButton_, 8280, 5160, 1335, 375);
    closeButton_ = named(new ui::CommandButton(QStringLiteral("閉じる"), this), names::kCloseButton);
    ui::place(closeButton_, 8280, 5640, 1335, 375);
    chartButton_ = named(new ui::CommandButton(QStringLiteral("グラフ"), this), names::kChartButton);
    ui::place(chartButton_, 8280, 6120, 1335, 375);
    printButton_ = named(new ui::CommandButton(QStringLiteral("印刷"), this), names::kPrintButton);
    ui::place(printButton_, 8280, 6600, 1335, 375);
    pdfButton_ = named(new ui::CommandButton(QStringLiteral("PDF出力"), this), names::kPdfButton);
    ui::place(pdfButton_, 8280, 7080, 1335, 375);

    // toggled fires for the button going off as well; acting only on true gives one call per
    // change, locking the date boxes for the month choices and freeing them for "期間指定".
    connect(givenPeriod_, &QRadioButton::toggled, this, [this](bool on) { if (on) lockDates(false); });
    connect(thisMonth_, &QRadioButton::toggled, this, [this](bool on) { if (on) lockDates(true); });
    connect(lastMonth_, &QRadioButton::toggled, this, [this](bool on) { if (on) lockDates(true); });
    // Filled just before the popup opens, so the list always belongs to the tab chosen at that
    // moment.
    connect(categoryChooser_, &ui::ComboBox::aboutToShowPopup, this, &ListWindow::fillCategories);
    connect(extractButton_, &QPushButton::clicked, this, &ListWindow::extract);
    connect(outputButton_, &QPushButton::clicked, this, &ListWindow::saveCsvFile);
    connect(closeButton_, &QPushButton::clicked, this, &QWidget::close);
    connect(chartButton_, &QPushButton::clicked, this, &ListWindow::showCharts);
    // Tab goes down the buttons as they stand.
    setTabOrder(outputButton_, printButton_);
    setTabOrder(printButton_, pdfButton_);
    setTabOrder(pdfButton_, closeButton_);
    connect(printButton_, &QPushButton::clicked, this, &ListWindow::printGrid);
    connect(pdfButton_, &QPushButton::clicked, this, &ListWindow::saveGridPdf);
    // The rest of an extraction is read a part at a time whenever the
    // program is idle, and at once when the user scrolls near its end.
    feedTimer_ = new QTimer(this);
    // An interval of 0 makes the timer fire whenever the event loop has nothing else waiting; it
    // runs only while a feeder exists, and stopFeeding stops it.
    feedTimer_->setInterval(0);
    connect(feedTimer_, &QTimer::timeout, this, [this] {
        // Parts for up to 10 ms, within a frame: the view then redraws once
        // for several parts, and input waits no longer than a frame.
        QElapsedTimer t;
        t.start();
        // The loop ends once feed has dropped a finished feeder, once 10 ms have passed, or when a
        // part fails.
        while (feeder_ && t.elapsed() < 10)
            if (!feed(listwin::RowFeeder::kPart)) break;
    });
    connect(grid_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        const QScrollBar* bar = grid_->verticalScrollBar();
        // Within one page of the bottom, a part is read at once instead of waiting for the timer.
        // Example: with a maximum of 5000 and a page step of 400, any value from 4600 up reads a
        // part.
        if (feeder_ && value >= bar->maximum() - bar->pageStep()) feed(listwin::RowFeeder::kPart);
    });
    // Escape does what "閉じる" does, once nothing inside the window wants it.
    ui::pressOnEscape(this, closeButton_);
    ui::keepOnScreen(this);
    // The standard find key opens the main window's search, and does nothing when there is no main
    // window.
    connect(new QShortcut(QKeySequence::Find, this), &QShortcut::activated, this, [] {
        if (ui::MainHost* host = ui::MainHost::current()) host->openSearch();
    });
    // Assistive tools name each chooser and date box after its caption's current text.
    ui::setSpokenName(grid_, QStringLiteral("抽出結果"));
    ui::setSpokenName(tabChooser_, tabLabel_->text());
    ui::setSpokenName(categoryChooser_, categoryLabel_->text());
    ui::setSpokenName(fromDate_, fromCaption_->text());
    ui::setSpokenName(toDate_, toCaption_->text());

    ui::place(this, 0, 0, 9750, 6150);
    // Runs before the tab chooser is connected below, so choosing the main window's tab there
    // reads the closing day only once, in prepareToShow's own call to showMonths.
    prepareToShow();
    // Each tab has months of its own.
    connect(tabChooser_, &QComboBox::currentIndexChanged, this, &ListWindow::showMonths);
}

ListWindow::~ListWindow() = default;

// Positions the window at the main window's corner and shades the captions and date boxes
// read-only. It then reads the saved size and the tab names in one attempt; a failure shows one
// message and keeps what was set before it. Finally it chooses the main window's tab, or empty
// text when there is none, and fills the month lines.
void ListWindow::prepareToShow() {
    if (ui::MainHost* host = ui::MainHost::current()) {
        setLeft(host->left());
        setTop(host->top());
    }
    fromCaption_->setReadOnlyShaded(true);
    toCaption_->setReadOnlyShaded(true);
    lockDates(true);
    const store::Result<void> prepared = store::attempt([this] {
        openHeight_ = store::windowParameter(ledger_.connection(), QStringLiteral("一覧位置h")).toDouble();
        openWidth_ = store::windowParameter(ledger_.connection(), QStringLiteral("一覧位置w")).toDouble();
        setTwipsHeight(openHeight_);
        setTwipsWidth(openWidth_);
        tabChooser_->addItems(store::tabNames(ledger_.connection()));
    });
    if (!prepared) ui::MessageBox::failure(this, QStringLiteral("一覧表示の準備に失敗しました。"), prepared.reason());
    // The tab the main window shows is chosen at first.
    tabChooser_->setCurrentText(ui::MainHost::current() ? ui::MainHost::current()->currentTab() : QString());
    showMonths();
}

void ListWindow::showMonths() {
    // The previous tab's closing day is dropped first, so an empty tab or a failed read leaves
    // none and monthBounds works without one.
    closingDay_.reset();
    if (!tabChooser_->currentText().isEmpty()) {
        const store::Result<std::optional<int>> day =
            store::attempt([this] { return store::monthlyClosingDay(ledger_.connection(), tabChooser_->currentText()); });
        if (day) closingDay_ = *day;
        else ui::MessageBox::failure(this, QStringLiteral("タブの締め日を読み込めませんでした。"), day.reason());
    }
    const QDate today = ui::Clock::today();
    // Both month lines are recomputed from today's date and the current closing day on every call.
    for (auto [label, choice] : {std::pair{thisMonthDates_, listwin::PeriodChoice::ThisMonth},
                                 std::pair{lastMonthDates_, listwin::PeriodChoice::LastMonth}}) {
        const listwin::Period p = listwin::monthBounds(choice, today, closingDay_);
        label->setText(store::periodCaption(p.from, p.to));
    }
}

// True when a tab is chosen. Otherwise it explains why, moves focus to the tab chooser and returns
// false, so each caller only needs to return.
bool ListWindow::tabChosen() {
    if (!tabChooser_->currentText().isEmpty()) return true;
    ui::MessageBox::notice(this, QStringLiteral("タブが選ばれていません。\n「タブ」の欄で一覧にするタブを選んでください。"));
    tabChooser_->setFocus();
    return false;
}

void ListWindow::lockDates(bool locked) {
    fromDate_->setReadOnlyShaded(locked);
    toDate_->setReadOnlyShaded(locked);
}

void ListWindow::fillCategories() {
    categoryChooser_->clearAll();
    categoryChooser_->addItem(QString()); // all categories
    const store::Result<QStringList> names =
        store::attempt([this] { return store::categoryNames(ledger_.connection(), tabChooser_->currentText()); });
    if (names) categoryChooser_->addItems(*names);
    else ui::MessageBox::failure(this, QStringLiteral("カテゴリの読み込みに失敗しました。"), names.reason());
}

// For a month choice, returns that month's bounds from today and the current closing day. For
// "期間指定" it returns the dates givenPeriod accepted. On a fault it shows the fault, focuses the box
// it lies in and selects its text for retyping, then returns nothing.
std::optional<listwin::Period> ListWindow::chosenPeriod() {
    if (!givenPeriod_->isChecked()) {
        // Today and the closing day as they are now: the window may stay open past midnight.
        showMonths();
        const auto choice = thisMonth_->isChecked() ? listwin::PeriodChoice::ThisMonth : listwin::PeriodChoice::LastMonth;
        return listwin::monthBounds(choice, ui::Clock::today(), closingDay_);
    }
    const listwin::GivenPeriod given = listwin::givenPeriod(fromDate_->text(), toDate_->text());
    if (given.fault.isEmpty()) return given.period;
    ui::MessageBox::notice(this, given.fault);
    ui::TextBox* wrong = given.faultInTo ? toDate_ : fromDate_;
    wrong->setFocus();
    wrong->selectAll();
    return std::nullopt;
}

// The feeder returned replaces feeder_; extract has already stopped the earlier one.
void ListWindow::showList(const listwin::Period& period) {
    feeder_ = listwin::startList(*grid_, ledger_, tabChooser_->currentText(), categoryChooser_->currentText(), period);
}

void ListWindow::showTable(const listwin::Period& period) {
    feeder_ = listwin::startTable(*grid_, ledger_, tabChooser_->currentText(), period);
}

void ListWindow::extract() {
    // A refused choice leaves the grid as it was.
    if (!tabChosen()) return;
    const std::optional<listwin::Period> period = chosenPeriod();
    if (!period) return;
    // Stopped before the grid is emptied, so no part of the earlier extraction reaches the new
    // grid.
    stopFeeding();
    grid_->hide();
    // The previous rows go before their texts are cleared: no work for rows about to go.
    grid_->setRowCount(1);
    grid_->clear();
    // The earlier extraction's pages are forgotten, so their read failures are never reported for
    // the new grid.
    shownPages_.reset();
    const store::Result<void> extracted = store::attempt([&] {
        // The monthly summary is filled at once and leaves feeder_ empty; otherwise the list is
        // used for any chosen category or "リスト形式", and the table for the rest.
        if (monthSummaryFormat_->isChecked()) {
            noteShown(QStringLiteral("月別集計"), *period);
            listwin::showMonthSummary(*grid_, ledger_, tabChooser_->currentText(), categoryChooser_->currentText(), *period);
        } else if (!categoryChooser_->currentText().isEmpty() || listFormat_->isChecked()) {
            noteShown(QStringLiteral("リスト形式"), *period);
            showList(*period);
        } else {
            noteShown(QStringLiteral("表形式"), *period);
            showTable(*period);
        }
        // The pages are kept apart from the feeder, which is dropped once every row is read,
        // because printing, PDF and CSV still need them afterwards.
        if (feeder_) {
            shownPages_ = feeder_->pages();
            feeder_->feed(firstScreenRows());
        }
    });
    QString error;
    if (!extracted) error = ui::MessageBox::failureText(QStringLiteral("データの抽出に失敗しました。"), extracted.reason());
    // When the first read already reached the end, the feeder is dropped at once and no timer
    // starts.
    if (feeder_ && feeder_->done()) feeder_.reset();
    if (feeder_) feedTimer_->start();
    grid_->show();
    // A failure drops the feeder so no more parts are read, and its message appears only after the
    // grid is shown again.
    if (!error.isEmpty()) {
        feeder_.reset();
        ui::MessageBox::notice(this, error);
    }
}

// Example: 20-pixel rows in a 400-pixel viewport give 2 × (20 + 1) = 42, raised to 64; a
// 1000-pixel viewport gives 2 × 51 = 102. A row size of 0 counts as 1.
int ListWindow::firstScreenRows() const {
    // Two screens, so that the first steps down need no read; at least a
    // screenful of a large window when the grid's size is not known yet.
    const int rowPx = qMax(1, grid_->verticalHeader()->defaultSectionSize());
    return qMax(64, 2 * (grid_->viewport()->height() / rowPx + 1));
}

// Reads up to n more rows; with no feeder there is nothing left, and that counts as success. The
// feeder is stopped once done, whether this read failed or not. A failure shows the engine's
// reason and returns false, so the loops that call it stop.
bool ListWindow::feed(int n) {
    if (!feeder_) return true;
    const store::Result<void> fed = store::attempt([&] { feeder_->feed(n); });
    if (feeder_->done()) stopFeeding();
    if (fed) return true;
    ui::MessageBox::notice(this, ui::MessageBox::failureText(QStringLiteral("データの抽出に失敗しました。"), fed.reason()));
    return false;
}

// Reads part after part until feed drops the finished feeder; returns false at the first failed
// part, whose message feed has already shown.
bool ListWindow::completeList() {
    while (feeder_)
        if (!feed(listwin::RowFeeder::kPart)) return false;
    return true;
}

void ListWindow::stopFeeding() {
    feedTimer_->stop();
    // The cursor closes with its feeder; rows read so far stay.
    feeder_.reset();
}

// Before any extraction shownPeriod_ is empty, and a default Period is used for the suggested
// name.
void ListWindow::saveCsvFile() {
    // The name tells the period the grid shows, not one chosen since.
    const listwin::Period p = shownPeriod_.value_or(listwin::Period{});
    // ".csv" is added unless the name ends in it already.
    const std::optional<QString> target = ui::SaveDialog::askTarget(
        this, QStringLiteral("ＣＳＶファイル(*.CSV)|csv"), listwin::csvPath,
        listwin::suggestedCsvName(tabChooser_->currentText(), p.from, p.to));
    if (!target) return;
    const QString& path = *target;
    // Every row of the extraction goes to the file, also those not yet seen.
    if (!completeList()) return;
    // The writer reads the grid's cells, not its view: no need to hide it.
    const listwin::CsvSaveResult saved = listwin::saveCsv(*grid_->gridModel(), path, [this] {
        return shownPages_ ? shownPages_->failure() : QString();
    });
    const QString shown = QDir::toNativeSeparators(path);
    if (!saved.ok) {
        ui::MessageBox::notice(this, QStringLiteral("ファイル「%1」に書き込めませんでした。\n%2").arg(shown, saved.reason));
        return;
    }
    QString done = QStringLiteral("ファイル「%1」を書き込みました。").arg(shown);
    // The file's name is always reported, with a second line when characters had no Shift_JIS
    // form; the window then closes.
    if (saved.replaced > 0)
        done += QStringLiteral("\nShift_JISで表せない%1文字を「?」に置き換えました。").arg(saved.replaced);
    ui::MessageBox::notice(this, done);
    close();
}

// Remembers what the grid is about to show, for the CSV name and the print title. Example:
// "20240305" becomes "2024.03.05", while dates of any other length stay as they are; an empty
// category reads "すべて".
void ListWindow::noteShown(const QString& format, const listwin::Period& p) {
    shownPeriod_ = p;
    auto shown = [](const QString& d) { return d.size() == 8 ? listwin::dateText(d.toStdString()) : d; };
    const QString category = categoryChooser_->currentText();
    shownTitle_ = QStringLiteral("一覧表示　") + format;
    shownDetails_ = QStringLiteral("タブ：%1　カテゴリ：%2　期間：%3～%4")
                        .arg(tabChooser_->currentText(), category.isEmpty() ? QStringLiteral("すべて") : category,
                             shown(p.from), shown(p.to));
}

// Every row is read first so the pages cover the whole extraction; before any extraction the
// window's title stands in as the heading. pagesRead then reports any rows the ledger could not
// supply again.
void ListWindow::printGrid() {
    if (!completeList()) return;
    ui::GridPages pages(*grid_);
    ui::printPages(this, pages, {shownTitle_.isEmpty() ? windowTitle() : shownTitle_, shownDetails_});
    pagesRead();
}

void ListWindow::saveGridPdf() {
    if (!completeList()) return;
    ui::GridPages pages(*grid_);
    ui::savePdfPages(this, pages, {shownTitle_.isEmpty() ? windowTitle() : shownTitle_, shownDetails_});
    pagesRead();
}

// True when no pages are kept or every page could be read again; otherwise it shows the reason and
// returns false.
bool ListWindow::pagesRead() {
    if (!shownPages_ || shownPages_->failure().isEmpty()) return true;
    ui::MessageBox::failure(this, QStringLiteral("一覧の行を台帳から読み直せなかったため、空欄のまま出力された行があります。"),
                            shownPages_->failure());
    return false;
}

void ListWindow::showCharts() {
    if (!tabChosen()) return;
    const std::optional<listwin::Period> p = chosenPeriod();
    if (!p) return;
    // A window of the list's own: it closes with the list.
    auto* w = new ChartWindow(ledger_, tabChooser_->currentText(), categoryChooser_->currentText(), p->from, p->to, this);
    // Opens 30 pixels right of and below this window's frame corner.
    w->move(frameGeometry().topLeft() + QPoint(30, 30));
    w->show();
}

// Runs once; later show events keep whatever size the window has by then.
void ListWindow::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (shown_) return;
    shown_ = true;
    // The stored size is the outer one: set it again now that the frame counts.
    setTwipsHeight(openHeight_);
    setTwipsWidth(openWidth_);
}

void ListWindow::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    layout();
}

void ListWindow::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    // Restoring a minimised window changes no size, yet the layout was skipped.
    if (e->type() == QEvent::WindowStateChange) layout();
}

// Arranges at the current size first. When a side is below kMinWidth or kMinHeight, that side
// alone is raised to its minimum and the controls are arranged again at the raised size.
void ListWindow::layout() {
    // Minimised, the offsets would give the grid a negative height.
    if (isMinimized()) return;
    const int w = twipsWidth(), h = twipsHeight();
    arrange(w, h);
    if (w >= kMinWidth && h >= kMinHeight) return;
    if (w < kMinWidth) setTwipsWidth(kMinWidth);
    if (h < kMinHeight) setTwipsHeight(kMinHeight);
    arrange(qMax(w, kMinWidth), qMax(h, kMinHeight));
}

// Example: at a height of 7140 the buttons' tops are 3600, 4200, 4680, 5160, 5640 and 6120, from
// "データ抽出" down to "グラフ", the order the tab order follows. The grid is then 6375 high.
void ListWindow::arrange(int w, int h) {
    formatFrame_->setLeft(w - 1680);
    periodFrame_->setLeft(w - 1680);
    tabLabel_->setLeft(w - 1470);
    categoryLabel_->setLeft(w - 1470);
    tabChooser_->setLeft(w - 1710);
    categoryChooser_->setLeft(w - 1710);
    fromDate_->setLeft(w - 1440);
    toDate_->setLeft(w - 1440);
    fromCaption_->setLeft(w - 1560);
    toCaption_->setLeft(w - 1560);
    for (ui::CommandButton* b : {extractButton_, outputButton_, printButton_, pdfButton_, closeButton_, chartButton_})
        b->setLeft(w - 1560);
    extractButton_->setTop(h - 3540);
    outputButton_->setTop(h - 2940);
    printButton_->setTop(h - 2460);
    pdfButton_->setTop(h - 1980);
    closeButton_->setTop(h - 1500);
    chartButton_->setTop(h - 1020);
    grid_->setTwipsWidth(w - 1905);
    grid_->setTwipsHeight(h - 765);
}

void ListWindow::closeEvent(QCloseEvent* e) {
    // The extraction's read ends before the ledger is written.
    stopFeeding();
    // All four values go to the ledger in one call; a failure is only shown, and the close goes
    // on.
    const store::Result<void> saved = store::attempt([this] {
        store::setWindowParameters(ledger_.connection(), {{QStringLiteral("一覧位置x"), store::decimalText(left())},
                                                          {QStringLiteral("一覧位置y"), store::decimalText(top())},
                                                          {QStringLiteral("一覧位置h"), store::decimalText(twipsHeight())},
                                                          {QStringLiteral("一覧位置w"), store::decimalText(twipsWidth())}});
    });
    if (!saved) ui::MessageBox::failure(this, QStringLiteral("一覧表示の位置を保存できませんでした。"), saved.reason());
    // Enabled after the save attempt whether or not it succeeded, so the main window is never left
    // disabled.
    if (ui::MainHost* host = ui::MainHost::current()) host->setMainEnabled(true);
    e->accept();
}
