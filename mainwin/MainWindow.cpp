/*
 * Builds and runs the main window: date selectors, a tab strip, a twenty-row totals panel with an
 * optional budget column, the entry rows and the command buttons, all placed in twips. The
 * constructor creates the controls, records each direct child's place, then loads: it opens the
 * ledger if needed, fills the dates, may hide behind the sign-in window, restores the saved
 * position, names the tabs, then builds the totals and connects tab and date changes.
 * rebuildTotals leads to refreshBudgets and showPanel, and showPanel also sizes the budget column
 * and updates the history buttons. The buttons open child windows with this one disabled, while
 * closing, reloading and quitting save the window's position.
 */
#include "mainwin/MainWindow.h"
#include "mainwin/EntryRows.h"
#include "mainwin/HistoryButtons.h"
#include "mainwin/TotalsQuery.h"
#include "importwin/FixedCostOffer.h"
#include "store/Budgets.h"
#include "platform/ui/Clock.h"
#include "platform/ui/ScreenFit.h"
#include "platform/ui/SpokenName.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Program.h"
#include "platform/ui/TabStrip.h"
#include "platform/ui/TextBox.h"
#include "correct/CorrectionWindow.h"
#include "importwin/StatementImportWindow.h"
#include "listwin/ListWindow.h"
#include "search/SearchWindow.h"
#include "settings/SettingsWindow.h"
#include "signin/SignInWindow.h"
#include "store/Ledger.h"
#include "store/Result.h"
#include "store/Session.h"
#include "store/Amount.h"
#include "store/WindowParameters.h"
#include "store/SignIn.h"
#include "store/AccountingPeriod.h"
#include "store/Tabs.h"
#include "store/Session.h"
#include <QCloseEvent>
#include <QDir>
#include <QFrame>
#include <QGuiApplication>
#include <QScreen>
#include <QShortcut>

namespace names = mainwin::names;

namespace {

// Key of the saved horizontal position; restorePosition reads it as twips.
const QString kPosX = QStringLiteral("帳簿位置x");

// The panel's rows begin below a line that says which period they sum.
constexpr int kPanelTop = 1365;
// The window is one line taller than designed, for the status line.
constexpr int kStatusLineHeight = 300;
const QString kPosY = QStringLiteral("帳簿位置y");

// An empty name leaves the object unnamed; vertical centring is always added to align.
ui::Label* makeLabel(QWidget* parent, const QString& name, const QString& text, double points, bool bold,
                     int left, int top, int width, int height, Qt::Alignment align = Qt::AlignLeft) {
    auto* l = new ui::Label(parent);
    if (!name.isEmpty()) l->setObjectName(name);
    l->setText(text);
    l->setFont(ui::programFont(points, bold));
    l->setAlignment(align | Qt::AlignVCenter);
    ui::place(l, left, top, width, height);
    return l;
}

ui::CommandButton* makeButton(QWidget* parent, const QString& name, const QString& caption,
                              int left, int top, int width, int height) {
    auto* b = new ui::CommandButton(caption, parent);
    b->setObjectName(name);
    ui::place(b, left, top, width, height);
    return b;
}

} // namespace

// createControls must run before basePlaces_ is taken, and the snapshot before load, since
// showBudgetColumn shifts widgets from those recorded places.
MainWindow::MainWindow(store::Session& ledger) : ledger_(ledger) {
    setObjectName(QLatin1String(names::kWindow));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("記帳録 Ver1.20"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    // Height is 6855 + 300 = 7155 twips; the width grows later only when the budget column shows.
    setFixedSize(ui::toPx(8535), ui::toPx(6855 + kStatusLineHeight));
    // Where a new window goes before the saved position is applied; the
    // sign-in window takes this place.
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    // A place saved with another screen or scale is pulled back onto this one.
    ui::keepOnScreen(this);
    createControls();
    for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) basePlaces_.insert(w, w->geometry());
    load();
}

// Cleared only if it still points here, so a window that has since made itself current keeps that
// place.
MainWindow::~MainWindow() {
    if (ui::MainHost::current() == this) ui::MainHost::setCurrent(nullptr);
}

// A window whose load failed is deleted later and nullptr returned; one waiting for sign-in is
// returned but left hidden.
MainWindow* MainWindow::open(store::Session& ledger) {
    auto* f = new MainWindow(ledger);
    if (f->failed_) {
        f->deleteLater();
        return nullptr;
    }
    if (f->readyToShow()) f->show();
    return f;
}

void MainWindow::createControls() {
    // The strip goes first so that every other control lies above it; the
    // frame under its tabs outlines the page that every tab shares.
    auto* page = new QFrame(this);
    page->setFrameShape(QFrame::StyledPanel);
    tabs_ = new ui::TabStrip(this);
    tabs_->setObjectName(QLatin1String(names::kTabStrip));
    tabs_->setFont(ui::programFont(9));
    tabs_->setDrawBase(false);
    // The strip is 6255 + 300 twips tall, as tall as the page it frames down to the status line.
    ui::place(tabs_, 120, 480, 8295, 6255 + kStatusLineHeight);
    ui::setSpokenName(tabs_, QStringLiteral("タブ"));
    const int tabHeight = tabs_->sizeHint().height();
    // The frame starts one pixel above the tab row's bottom, so its top edge meets the tabs.
    page->setGeometry(tabs_->x(), tabs_->y() + tabHeight - 1, tabs_->width(), tabs_->height() - tabHeight + 1);

    currentTabLabel_ = makeLabel(this, QLatin1String(names::kCurrentTabLabel), QString(), 18, true, 120, 60, 3735, 375);

    // Year, month and day, left to right; the year box is the wider.
    const int dateLeft[3] = {4800, 6240, 7320};
    const int dateWidth[3] = {1095, 735, 735};
    for (int i = 0; i < 3; ++i) {
        auto* c = new ui::ComboBox(ui::ComboBox::Style::ListOnly, this);
        c->setObjectName(names::dateSelector(i));
        c->setFont(ui::programFont(14.25));
        // "7" picks the 7th as "07" does.
        c->setNumberTyping(i > 0);
        ui::place(c, dateLeft[i], 60, dateWidth[i], 405);
        dateSelectors_[size_t(i)] = c;
        ui::setSpokenName(c, QStringList{QStringLiteral("年"), QStringLiteral("月"), QStringLiteral("日")}[i]);
    }
    makeLabel(this, QLatin1String(names::kYearLabel), QStringLiteral("年"), 12, true, 5940, 180, 255, 255);
    makeLabel(this, QLatin1String(names::kMonthLabel), QStringLiteral("月"), 12, true, 7020, 180, 255, 255);
    makeLabel(this, QLatin1String(names::kDayLabel), QStringLiteral("日"), 12, true, 8100, 180, 255, 255);

    makeLabel(this, names::heading(3), QStringLiteral("カテゴリ別 累計金額"), 11.25, true,
              360, 840, 2655, 255, Qt::AlignHCenter);
    makeLabel(this, names::heading(0), QStringLiteral("カテゴリ"), 11.25, true,
              3120, 840, 1335, 255, Qt::AlignHCenter);
    makeLabel(this, names::heading(1), QStringLiteral("利用用途"), 11.25, true,
              4440, 840, 2895, 255, Qt::AlignHCenter);
    makeLabel(this, names::heading(2), QStringLiteral("金額"), 11.25, true,
              7200, 840, 1215, 255, Qt::AlignHCenter);
    periodCaption_ = makeLabel(this, QLatin1String(names::kPeriodCaption), QString(), 9, false,
                               1605, 1110, 1335, 240, Qt::AlignHCenter);
    statusLine_ = makeLabel(this, QLatin1String(names::kStatusLine), QString(), 10.5, false,
                            240, 6780, 8055, 255);

    createPanel();
    // Built after createPanel so the panel already exists when EntryRows receives panel_.
    entries_ = new EntryRows(this, ledger_, panel_);

    settingsButton_ = makeButton(this, QLatin1String(names::kSettingsButton), QStringLiteral("設定"), 3960, 5760, 975, 375);
    correctionButton_ = makeButton(this, QLatin1String(names::kCorrectionButton), QStringLiteral("修正"), 5040, 5760, 975, 375);
    registerButton_ = makeButton(this, QLatin1String(names::kRegisterButton), QStringLiteral("登録"), 6120, 5760, 2055, 375);
    registerButton_->setToolTip(QStringLiteral("入力した行を登録します（Ctrl+Enter）"));
    listButton_ = makeButton(this, QLatin1String(names::kListButton), QStringLiteral("一覧表示"), 5040, 6240, 975, 375);
    clearButton_ = makeButton(this, QLatin1String(names::kClearButton), QStringLiteral("クリア"), 6120, 6240, 735, 375);
    quitButton_ = makeButton(this, QLatin1String(names::kQuitButton), QStringLiteral("終了"), 6960, 6240, 1215, 375);
    // Below the totals panel, in 設定's row.
    statementImportButton_ = makeButton(this, QLatin1String(names::kStatementImportButton), QStringLiteral("明細取込"),
                                        2985, 5760, 915, 375);
    history_ = new HistoryButtons(ledger_, this);

    connect(clearButton_, &QPushButton::clicked, this, [this] { entries_->clearTexts(); });
    connect(registerButton_, &QPushButton::clicked, this, &MainWindow::registerRows);
    // Registers from anywhere in the window, as "登録" would when enabled.
    for (const QKeySequence& keys : {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)})
        connect(new QShortcut(keys, this), &QShortcut::activated, registerButton_, &QAbstractButton::click);
    // Any edit to a row clears the "registered" message from the status line.
    connect(entries_, &EntryRows::edited, statusLine_, &QLabel::clear);
    connect(settingsButton_, &QPushButton::clicked, this, &MainWindow::openSettings);
    connect(listButton_, &QPushButton::clicked, this, &MainWindow::openList);
    connect(correctionButton_, &QPushButton::clicked, this, &MainWindow::openCorrection);
    connect(quitButton_, &QPushButton::clicked, this, &MainWindow::quit);
    connect(statementImportButton_, &QPushButton::clicked, this, &MainWindow::openStatementImport);
    setTabOrder();
}

void MainWindow::createPanel() {
    for (int i = 0; i < 20; ++i) {
        // Row i starts 270 twips below row i-1, e.g. row 19 at 1365 + 5130 = 6495; each is 275
        // tall, so neighbours overlap by 5.
        const int top = kPanelTop + 270 * i;
        auto* name = makeLabel(this, names::panelName(i), QString(), 11.25, false,
                               240, top, 1335, 275, Qt::AlignRight);
        name->setBackgroundColor(QColor(255, 255, 192));
        auto* total = makeLabel(this, names::panelTotal(i), QStringLiteral("0"), 11.25, false,
                                1605, top, 1335, 275, Qt::AlignRight);
        total->setBackgroundColor(QColor(192, 255, 192));
        total->setFrameShape(QFrame::Box);
        // A long total is drawn smaller rather than losing its first digits.
        total->setShrinkToFit(true);
        auto* range = makeLabel(this, names::panelRange(i), QString(), 11.25, false,
                                2955, top, 255, 275);
        // The range labels are never shown, though showPanel still writes their text.
        range->setVisible(false);
        panelNames_[size_t(i)] = name;
        panelTotals_[size_t(i)] = total;
        panelRanges_[size_t(i)] = range;
        auto* left = makeLabel(this, names::panelLeft(i), QString(), 11.25, false, 2970, top, 1215, 275, Qt::AlignRight);
        left->setBackgroundColor(QColor(255, 240, 210));
        left->setFrameShape(QFrame::Box);
        left->setShrinkToFit(true);
        // The "left" cells stay hidden until showPanel finds a budget to show in that row.
        left->setVisible(false);
        panelLeft_[size_t(i)] = left;
    }
    leftHeading_ = makeLabel(this, QLatin1String(names::kLeftHeading), QStringLiteral("残り"), 11.25, true, 2970, 840, 1215,
                             255, Qt::AlignHCenter);
    leftHeading_->setVisible(false);
}

void MainWindow::setTabOrder() {
    // Keyboard users go from the date through the rows to "登録".
    QList<QWidget*> chain = {dateSelectors_[0], dateSelectors_[1], dateSelectors_[2]};
    for (int i = 0; i < EntryRows::kRows; ++i)
        chain << entries_->category(i) << entries_->purpose(i) << entries_->amount(i);
    chain << registerButton_ << clearButton_ << listButton_ << correctionButton_ << statementImportButton_ << settingsButton_ << quitButton_ << tabs_;
    // Each widget is linked to the one after it, in the order the list was built.
    for (int i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
}

void MainWindow::load() {
    // Made current first, so code run during the load that looks for the host finds this window.
    ui::MainHost::setCurrent(this);

    // The start-up opened the ledger already; a later load keeps that connection.
    const QString path = ui::Program::ledgerPath();
    if (!ledger_.isOpen() || ledger_.path() != path) {
        try {
            ledger_.replace(store::openLedger(path));
        } catch (const store::LedgerError& e) {
            ui::MessageBox::notice(this, QStringLiteral("台帳ファイルを開けません。\n%1\n%2").arg(QDir::toNativeSeparators(path), e.reason()));
            // failed_ makes open() delete this window and return nullptr.
            failed_ = true;
            ui::Program::end();
            return;
        }
    }

    const store::Result<void> loaded = store::attempt([this] {
        // The first two tabs are blanked first; loadTabs renames them and adds any beyond two.
        tabs_->setTabText(0, QString());
        tabs_->setTabText(1, QString());
        fillDateSelectors();

        if (store::signInNeeded(ledger_.connection())) {
            signInPending_ = true;
            hide();
            (new SignInWindow(ledger_))->show();
        }

        restorePosition();
        loadTabs();
    });
    // On failure no totals are built and neither tab nor date changes are connected, so the window
    // stays static with its main buttons off.
    if (!loaded) {
        // One message: the totals are not tried on a ledger that could not be read.
        ui::MessageBox::failure(this, QStringLiteral("台帳を読み込めませんでした。"), loaded.reason());
        for (ui::CommandButton* b : {clearButton_, registerButton_, listButton_, correctionButton_}) b->setEnabled(false);
        return;
    }
    resetSignInFlag();
    rebuildTotals();
    // Connected only after fillDateSelectors has set today's date, so filling the selectors
    // triggers no budget refresh.
    connect(tabs_, &ui::TabStrip::currentChanged, this, &MainWindow::rebuildTotals);
    for (ui::ComboBox* c : dateSelectors_)
        connect(c, &QComboBox::currentIndexChanged, this, [this] {
            refreshBudgets();
            showPanel();
        });
    // Queued so the offer comes after open() has shown the window; offerFixedCosts checks the
    // window's state again then.
    if (!signInPending_) QMetaObject::invokeMethod(this, &MainWindow::offerFixedCosts, Qt::QueuedConnection);
}

// ReadOnly and UnfinishedWrite mark the window read-only and give one notice per ledger generation
// through the static toldFor; any other failure is reported at every load.
void MainWindow::resetSignInFlag() {
    // The first write of every run: a ledger that cannot be written is
    // still shown, and said so here once.
    const store::Result<void> reset = store::attempt([this] { store::resetSignInFlag(ledger_.connection()); });
    if (reset) return;
    using Cause = store::Failure::Cause;
    const Cause cause = reset.failure().cause;
    if (cause == Cause::ReadOnly || cause == Cause::UnfinishedWrite) {
        readOnly_ = true;
        // Said once for the ledger, not again at each reload of this window.
        static quint64 toldFor = 0;
        if (toldFor == ledger_.generation()) return;
        toldFor = ledger_.generation();
        ui::MessageBox::notice(this, QStringLiteral("台帳のファイルまたはフォルダが読み取り専用です。\n"
                                                    "台帳は表示できますが、登録、修正、設定の変更はできません。\n%1")
                                         .arg(QDir::toNativeSeparators(ledger_.path())));
    } else {
        ui::MessageBox::failure(this, QStringLiteral("台帳に書き込めませんでした。"), reset.reason());
    }
}

void MainWindow::fillDateSelectors() {
    const QDate today = ui::Clock::today();
    // Year Y offers Y-2 through Y+7, ten entries; months and days are zero-padded to two digits.
    for (int y = today.year() - 2; y <= today.year() + 7; ++y) dateSelectors_[0]->addItem(QString::number(y));
    for (int m = 1; m <= 12; ++m) dateSelectors_[1]->addItem(QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')));
    // Every month offers 31 days; the date is stored as chosen.
    for (int d = 1; d <= 31; ++d) dateSelectors_[2]->addItem(QStringLiteral("%1").arg(d, 2, 10, QLatin1Char('0')));
    dateSelectors_[0]->setCurrentText(QString::number(today.year()));
    dateSelectors_[1]->setCurrentText(QStringLiteral("%1").arg(today.month(), 2, 10, QLatin1Char('0')));
    dateSelectors_[2]->setCurrentText(QStringLiteral("%1").arg(today.day(), 2, 10, QLatin1Char('0')));
}

// Saved twips are turned into pixels; a window that would touch no screen is centred on the
// primary screen's available area.
void MainWindow::restorePosition() {
    const QPoint saved(qRound(store::windowParameter(ledger_.connection(), kPosX).toDouble()), qRound(store::windowParameter(ledger_.connection(), kPosY).toDouble()));
    QPoint px(ui::toPx(saved.x()), ui::toPx(saved.y()));
    // A position saved with a screen that is gone would leave the window
    // out of reach: show it on the primary screen instead.
    const QRect wanted(px, frameGeometry().size());
    bool reachable = false;
    // Any overlap with any screen, however small, counts as reachable.
    for (QScreen* s : QGuiApplication::screens()) reachable = reachable || s->geometry().intersects(wanted);
    QScreen* primary = QGuiApplication::primaryScreen();
    if (!reachable && primary) px = primary->availableGeometry().center() - QPoint(width() / 2, height() / 2);
    move(px);
    // Kept with shownAt_ so savePosition can tell whether the user has moved the window since.
    savedTwips_ = saved;
    shownAt_ = pos();
}

void MainWindow::loadTabs() {
    const QStringList names = store::tabNames(ledger_.connection());
    for (int n = 0; n < names.size(); ++n) {
        // Only the first two tabs exist beforehand; each further name adds a tab.
        if (n >= 2) tabs_->addTab(QString());
        tabs_->setTabText(n, names[n]);
    }
}

// The tab label is set before the totals, as refreshBudgets later reads the tab from it.
void MainWindow::rebuildTotals() {
    entries_->reset();
    const QString tab = tabs_->tabText(tabs_->currentIndex());
    currentTabLabel_->setText(tab);
    bool hasCategories = false;
    totals::Period period;
    const store::Result<bool> rebuilt =
        store::attempt([&] { return totals::rebuild(ledger_.connection(), tab, ui::Clock::today(), panel_, &period); });
    if (rebuilt) {
        hasCategories = *rebuilt;
    } else {
        // Reset so no totals from an earlier tab or date stay in the panel.
        panel_ = TotalsPanel{};
        ui::MessageBox::failure(this, QStringLiteral("累計金額を読み込めませんでした。"), rebuilt.reason());
    }
    periodCaption_->setText(hasCategories ? store::periodCaption(period) : QString());
    periodCaption_->setToolTip(hasCategories ? store::periodDescription(period) : QString());
    // Every action button follows hasCategories, so a read failure leaves them all disabled.
    for (ui::CommandButton* b : {clearButton_, registerButton_, listButton_, correctionButton_}) b->setEnabled(hasCategories);
    statementImportButton_->setEnabled(hasCategories);
    refreshBudgets();
    showPanel();
}

// An invalid year or month falls back to today; the day is clamped, e.g. 31 in month 02 of a
// non-leap year gives the 28th.
QDate MainWindow::chosenDate() const {
    const int year = dateSelectors_[0]->currentText().toInt(), month = dateSelectors_[1]->currentText().toInt();
    const QDate first(year, month, 1);
    if (!first.isValid()) return ui::Clock::today();
    // The day list offers 31 for every month: the 31st of February is its last day.
    return QDate(year, month, std::min(dateSelectors_[2]->currentText().toInt(), first.daysInMonth()));
}

void MainWindow::refreshBudgets() {
    // Cleared first so a failed read leaves no budget figures from before.
    budgets_ = {};
    daysLeft_ = 0;
    const store::Result<store::BudgetMonth> month = store::attempt(
        [&] { return store::budgetMonth(ledger_.connection(), currentTabLabel_->text(), chosenDate(), ui::Clock::today()); });
    if (!month) {
        ui::MessageBox::failure(this, QStringLiteral("予算の残りを読み込めませんでした。"), month.reason());
        return;
    }
    budgets_ = budgets::column(panel_, *month);
    daysLeft_ = month->daysLeft;
}

void MainWindow::offerFixedCosts() {
    // Gone or replaced meanwhile, or another window holds it: not now.
    if (unloaded_ || failed_ || signInPending_ || readOnly_ || !isVisible() || !isEnabled()) return;
    FixedCostOffer::offerDue(ledger_, this);
}

// Works from basePlaces_, not current geometry, so repeated calls never add shifts: a widget
// starting at or right of 2955 twips moves by the column width, and one starting left of it but
// reaching 8000 is widened, e.g. the tab strip from 120 to 8415.
void MainWindow::showBudgetColumn(bool shown) {
    const int shift = shown ? ui::toPx(kBudgetColumnTwips) : 0;
    const int panelEdge = ui::toPx(2955), rightEdge = ui::toPx(8000);
    for (auto it = basePlaces_.cbegin(); it != basePlaces_.cend(); ++it) {
        QWidget* w = it.key();
        const QRect& g = it.value();
        // The budget column and its heading already sit in their place and are not shifted.
        if (w == leftHeading_ || std::find(panelLeft_.begin(), panelLeft_.end(), w) != panelLeft_.end()) continue;
        if (g.x() >= panelEdge)
            w->move(g.x() + shift, g.y());
        else if (g.right() >= rightEdge)
            w->resize(g.width() + shift, g.height());
    }
    setFixedSize(ui::toPx(8535) + shift, ui::toPx(6855 + kStatusLineHeight));
    leftHeading_->setVisible(shown);
}

void MainWindow::showPanel() {
    int panelBottom = 0;
    // Relies on panel_ having no more rows than the twenty label triples.
    for (size_t i = 0; i < panel_.size(); ++i) {
        const TotalsRow& row = panel_[i];
        panelNames_[i]->setText(row.name);
        panelTotals_[i]->setText(row.total);
        panelRanges_[i]->setText(row.range);
        panelNames_[i]->setBold(row.bold);
        panelTotals_[i]->setBold(row.bold);
        panelNames_[i]->setVisible(row.visible);
        panelTotals_[i]->setVisible(row.visible);
        // Records the lower edge of the last visible row, e.g. i = 17 gives 1125 + 4590 + 275 =
        // 5990, which leaves room for undo and redo, while i = 18 gives 6260, which hides them.
        if (row.visible) panelBottom = 1125 + 270 * int(i) + 275;
    }
    const bool column = budgets::any(budgets_);
    showBudgetColumn(column);
    for (size_t i = 0; i < budgets_.size(); ++i) {
        const budgets::Cell& cell = budgets_[i];
        ui::Label* l = panelLeft_[i];
        l->setVisible(column && panel_[i].visible && cell.shown);
        l->setText(budgets::leftText(cell));
        l->setBold(panel_[i].bold);
        // A negative amount left is drawn in red; others in the normal text colour.
        l->setTextColor(cell.shown && cell.left < 0 ? QColor(Qt::red) : palette().color(QPalette::WindowText));
        l->setOwnToolTip(budgets::tip(cell, daysLeft_));
    }
    // Placement before refresh; refresh then decides which of the two buttons are enabled.
    history_->fitBelow(panelBottom);
    history_->refresh();
}

void MainWindow::openSearch() { SearchWindow::open(ledger_); }

QString MainWindow::currentTab() const { return currentTabLabel_->text(); }

// The raw texts joined, year then two-digit month and day, so unlike chosenDate it keeps a day
// such as 31 in a 30-day month.
QString MainWindow::entryDate() const { return dateSelectors_[0]->currentText() + dateSelectors_[1]->currentText() + dateSelectors_[2]->currentText(); }

void MainWindow::registerRows() {
    // registerRows reports its own failures; the totals rebuild, its own.
    const std::optional<EntryRows::Registered> done = entries_->registerRows(entryDate(), currentTabLabel_->text());
    // An empty result means nothing was registered or EntryRows has already reported why.
    if (!done) return;
    rebuildTotals();
    statusLine_->setText(QStringLiteral("%1件を登録しました（合計 %2円）")
                                .arg(done->rows)
                                .arg(store::groupDigits(QString::number(done->total))));
    // The next expense starts at the top.
    entries_->category(0)->setFocus();
}

void MainWindow::savePosition() {
    // Unmoved since it was placed: keep what was saved (it may name a screen
    // that is only absent for now).
    const bool unmoved = savedTwips_ && pos() == shownAt_;
    // Unmoved, the saved twips are written back unchanged rather than the primary-screen place
    // used instead.
    const double x = unmoved ? savedTwips_->x() : left();
    const double y = unmoved ? savedTwips_->y() : top();
    const store::Result<void> saved = store::attempt([&] {
        store::setWindowParameters(ledger_.connection(), {{kPosX, store::decimalText(x)}, {kPosY, store::decimalText(y)}});
    });
    if (!saved) ui::MessageBox::failure(this, QStringLiteral("ウィンドウの位置を保存できませんでした。"), saved.reason());
}

void MainWindow::closeEvent(QCloseEvent* e) {
    // While another window holds the main window disabled, its close box does nothing.
    if (!isEnabled() && e->spontaneous()) {
        e->ignore();
        return;
    }
    // unloaded_ makes the position be saved at most once across close and reload.
    if (!unloaded_) {
        unloaded_ = true;
        savePosition();
    }
    e->accept();
    // The main window is the last window of the run.
    ui::Program::end();
}

void MainWindow::reload(bool show) {
    if (!unloaded_) {
        unloaded_ = true;
        savePosition();
    }
    // The new window is opened before this one is deleted; deleteLater keeps this object alive
    // until control returns to the event loop.
    hide();
    // Cleared so the new window's load can make itself current and this destructor leaves it
    // alone.
    if (ui::MainHost::current() == this) ui::MainHost::setCurrent(nullptr);
    deleteLater();
    if (show) MainWindow::open(ledger_);
}

void MainWindow::quit() {
    // Saves unconditionally, then marks unloaded_ so a close that follows does not save again.
    savePosition();
    unloaded_ = true;
    ui::Program::end();
}

void MainWindow::openSettings() {
    // While disabled, this window's close box is ignored and offerFixedCosts does nothing.
    setEnabled(false);
    // No parent: its closing reloads (and so deletes) this window.
    (new SettingsWindow(ledger_))->show();
}

void MainWindow::openList() {
    setEnabled(false);
    (new ListWindow(ledger_))->show();
}

void MainWindow::openCorrection() {
    setEnabled(false);
    (new CorrectionWindow(ledger_))->show();
}

void MainWindow::openStatementImport() {
    setEnabled(false);
    (new StatementImportWindow(ledger_))->show();
}
