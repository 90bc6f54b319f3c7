/*
 * Search window over the open ledger. Condition fields and two combo boxes fill
 * store::SearchConditions, and the results go to a SearchResults table with a count and a total
 * below it. Each edit restarts a zero-interval single-shot timer, so a burst of signals gives one
 * search once waiting events are handled. ready() rebuilds the EntrySearch and the tab list
 * whenever the ledger generation changes. The window searches again on activation when the
 * generation or the write count differs from what the last search recorded, and again when a
 * correction window it opened is destroyed.
 */
#include "search/SearchWindow.h"
#include "correct/CorrectionWindow.h"
#include "platform/ui/MainHost.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Twips.h"
#include "search/SearchResults.h"
#include "store/Amount.h"
#include "store/EntrySearch.h"
#include "store/Result.h"
#include "store/Session.h"
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

namespace names = search::names;

// The first item of each combo box means "no restriction"; the code tests for index 0, not for
// this text.
const QString kEveryTab = QStringLiteral("（すべてのタブ）");
const QString kEveryCategory = QStringLiteral("（すべてのカテゴリ）");

// A date bound as typed: 8 digits a day, 6 a month, 4 a year (separators
// allowed); the start or the end of that month or year. Nothing when empty;
// false in ok when it reads as none of these.
QString dateBound(const QString& typed, bool end, bool* ok) {
    QString d = typed;
    // Separators go first, so 2024/01/05, 2024-01-05 and 2024.01.05 all become 20240105.
    d.remove(QRegularExpression(QStringLiteral("[/.\\-\\s]")));
    // NFKC turns full-width digits into ASCII, so full-width input passes the digit check.
    d = d.normalized(QString::NormalizationForm_KC);
    static const QRegularExpression digits(QStringLiteral("^[0-9]*$"));
    *ok = digits.match(d).hasMatch() && (d.isEmpty() || d.size() == 4 || d.size() == 6 || d.size() == 8);
    if (!*ok) return {};
    // A year of 2024 gives 20240101 as a start and 20241231 as an end.
    if (d.size() == 4) return d + (end ? QStringLiteral("1231") : QStringLiteral("0101"));
    // Every month end gets day 31, for example 202402 gives 20240231; only digits and length are
    // checked, not the calendar.
    if (d.size() == 6) return d + (end ? QStringLiteral("31") : QStringLiteral("01"));
    return d;
}

// Fixed-width line edit with a placeholder hint; the width is given in twips.
QLineEdit* makeField(QWidget* parent, const char* name, const QString& hint, int widthTwips) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setPlaceholderText(hint);
    e->setFixedWidth(ui::toPx(widthTwips));
    e->setClearButtonEnabled(false);
    return e;
}

} // namespace

SearchWindow* SearchWindow::open(store::Session& ledger) {
    SearchWindow* w = nullptr;
    // An existing search window is reused; if several are listed, the last one wins.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* open = qobject_cast<SearchWindow*>(top)) w = open;
    // A new window opens 40 pixels right of and below the main window's frame, when there is a
    // main window.
    if (!w) {
        w = new SearchWindow(ledger);
        if (ui::MainHost* host = ui::MainHost::current())
            w->move(ui::toPx(host->left()) + 40, ui::toPx(host->top()) + 40);
    }
    w->show();
    w->raise();
    w->activateWindow();
    // Focus goes to the text field with its text selected, so typing replaces the last condition.
    w->text_->setFocus();
    w->text_->selectAll();
    return w;
}

SearchWindow::SearchWindow(store::Session& ledger, QWidget* parent) : QWidget(parent, Qt::Window), ledger_(ledger) {
    setObjectName(QLatin1String(names::kWindow));
    // Deleted on close, so the next open() finds none and builds a fresh window.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("検索"));
    setFont(ui::programFont(9));
    buildControls();
    // A first search runs at construction with the conditions still empty.
    search();
}

// Returns whether search_ may be used. The cached EntrySearch is kept while the ledger generation
// stays the same. Otherwise a new search and tab list are built on the current connection, and
// false is returned when the ledger is closed or the build fails.
bool SearchWindow::ready() {
    if (!ledger_.isOpen()) return false;
    if (search_ && generation_ == ledger_.generation()) return true;
    // The model lets go of the old search before search_ destroys it, so it never holds a dangling
    // pointer.
    results_->reset(nullptr);
    search_.reset();
    generation_ = ledger_.generation();
    const store::Result<void> made = store::attempt([&] {
        search_ = std::make_unique<store::EntrySearch>(ledger_.connection());
        // Signals are blocked so that refilling the list fires no currentIndexChanged, which would
        // refill categories and queue another search.
        const QSignalBlocker quiet(tab_);
        const QString chosen = tab_->currentText();
        tab_->clear();
        tab_->addItem(kEveryTab);
        tab_->addItems(store::searchTabs(ledger_.connection()));
        // The earlier tab is chosen again by its text; when it is gone, findText gives -1 and qMax
        // picks the all-tabs item.
        tab_->setCurrentIndex(qMax(0, tab_->findText(chosen)));
    });
    if (!made) {
        // A failure goes to the status line in red and leaves the table empty.
        say(ui::MessageBox::failureText(QStringLiteral("検索できませんでした。"), made.reason()), true);
        return false;
    }
    fillCategories();
    return true;
}

SearchWindow::~SearchWindow() {
    // The model reads from the search: it lets go first.
    results_->reset(nullptr);
}

void SearchWindow::buildControls() {
    auto* grid = new QGridLayout;
    text_ = makeField(this, names::kText, QStringLiteral("用途に含む文字"), 3600);
    amountFrom_ = makeField(this, names::kAmountFrom, QString(), 1200);
    amountTo_ = makeField(this, names::kAmountTo, QString(), 1200);
    dateFrom_ = makeField(this, names::kDateFrom, QStringLiteral("例 20240101"), 1500);
    dateTo_ = makeField(this, names::kDateTo, QStringLiteral("例 20241231"), 1500);
    // Amount fields are right-aligned, matching the results' Amount column.
    for (QLineEdit* e : {amountFrom_, amountTo_}) e->setAlignment(Qt::AlignRight);
    tab_ = new QComboBox(this);
    tab_->setObjectName(QLatin1String(names::kTab));
    tab_->addItem(kEveryTab);
    category_ = new QComboBox(this);
    category_->setObjectName(QLatin1String(names::kCategory));
    for (QComboBox* c : {tab_, category_}) {
        // 1800 twips is 120 pixels.
        c->setMinimumWidth(ui::toPx(1800));
        c->setMaxVisibleItems(20);
    }

    // Each label is its field's buddy, so the & mnemonic in the caption moves focus to that field.
    const auto label = [this](const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text, this);
        l->setBuddy(buddy);
        return l;
    };
    const auto between = [this](QWidget* from, QWidget* to) {
        auto* row = new QHBoxLayout;
        row->addWidget(from);
        row->addWidget(new QLabel(QStringLiteral("〜"), this));
        row->addWidget(to);
        row->addStretch();
        return row;
    };
    grid->addWidget(label(QStringLiteral("用途(&S)"), text_), 0, 0);
    grid->addWidget(text_, 0, 1, 1, 3);
    grid->addWidget(label(QStringLiteral("金額(&A)"), amountFrom_), 1, 0);
    grid->addLayout(between(amountFrom_, amountTo_), 1, 1);
    grid->addWidget(label(QStringLiteral("日付(&D)"), dateFrom_), 2, 0);
    grid->addLayout(between(dateFrom_, dateTo_), 2, 1);
    grid->addWidget(label(QStringLiteral("タブ(&T)"), tab_), 1, 2);
    grid->addWidget(tab_, 1, 3);
    grid->addWidget(label(QStringLiteral("カテゴリ(&C)"), category_), 2, 2);
    grid->addWidget(category_, 2, 3);
    grid->setColumnStretch(1, 1);

    results_ = new SearchResults(ledger_, this);
    view_ = new QTableView(this);
    view_->setObjectName(QLatin1String(names::kResults));
    view_->setModel(results_);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setTabKeyNavigation(false);
    view_->verticalHeader()->hide();
    view_->verticalHeader()->setDefaultSectionSize(ui::toPx(300));
    view_->horizontalHeader()->setStretchLastSection(false);
    // Column widths in twips, in Column order: Date, Tab, Category, Purpose, Amount; Purpose then
    // stretches to take the spare width.
    const int widths[] = {1200, 1300, 1300, 3000, 1200};
    for (int c = 0; c < SearchResults::ColumnCount; ++c) view_->setColumnWidth(c, ui::toPx(widths[c]));
    view_->horizontalHeader()->setSectionResizeMode(SearchResults::Purpose, QHeaderView::Stretch);
    // The filter lets eventFilter turn Enter in the table into opening the entry.
    view_->installEventFilter(this);

    totals_ = new QLabel(this);
    totals_->setObjectName(QLatin1String(names::kTotals));
    closeButton_ = new QPushButton(QStringLiteral("閉じる"), this);
    closeButton_->setObjectName(QLatin1String(names::kCloseButton));
    // 1095 by 375 twips is 73 by 25 pixels.
    closeButton_->setFixedSize(ui::toPx(1095), ui::toPx(375));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(totals_, 1);
    bottom->addWidget(closeButton_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(view_, 1);
    layout->addLayout(bottom);
    // 9300 by 6600 twips is 620 by 440 pixels.
    resize(ui::toPx(9300), ui::toPx(6600));

    // Each keystroke asks again, once the events already waiting are handled.
    pending_ = new QTimer(this);
    pending_->setSingleShot(true);
    pending_->setInterval(0);
    connect(pending_, &QTimer::timeout, this, &SearchWindow::search);
    for (QLineEdit* e : {text_, amountFrom_, amountTo_, dateFrom_, dateTo_}) {
        // Restarting a running single-shot timer only re-arms it, so several changes before it
        // fires give a single search.
        connect(e, &QLineEdit::textChanged, pending_, qOverload<>(&QTimer::start));
        // Enter in a condition goes to the results.
        connect(e, &QLineEdit::returnPressed, this, [this] {
            // With no rows, Enter does nothing and focus stays in the field.
            if (results_->rowCount() == 0) return;
            view_->setFocus();
            view_->selectRow(0);
        });
    }
    // The category list depends on the tab, so it is refilled before the search is queued.
    connect(tab_, &QComboBox::currentIndexChanged, this, [this] {
        fillCategories();
        pending_->start();
    });
    connect(category_, &QComboBox::currentIndexChanged, pending_, qOverload<>(&QTimer::start));
    connect(view_, &QAbstractItemView::doubleClicked, this, &SearchWindow::openCurrent);
    connect(closeButton_, &QPushButton::clicked, this, &QWidget::close);
    // Escape closes the window through a shortcut on the window.
    connect(new QShortcut(Qt::Key_Escape, this), &QShortcut::activated, this, &QWidget::close);
    // The platform's Find key returns focus to the text field with its text selected.
    connect(new QShortcut(QKeySequence::Find, this), &QShortcut::activated, this, [this] {
        text_->setFocus();
        text_->selectAll();
    });
    // Tab order runs through the text and the range fields, then the combo boxes, the results and
    // the close button.
    QWidget::setTabOrder(text_, amountFrom_);
    QWidget::setTabOrder(amountFrom_, amountTo_);
    QWidget::setTabOrder(amountTo_, dateFrom_);
    QWidget::setTabOrder(dateFrom_, dateTo_);
    QWidget::setTabOrder(dateTo_, tab_);
    QWidget::setTabOrder(tab_, category_);
    QWidget::setTabOrder(category_, view_);
    QWidget::setTabOrder(view_, closeButton_);
}

// Lists the chosen tab's categories, or those of all tabs when the first item is chosen. The
// previous choice is kept by its text and falls back to the all-categories item.
void SearchWindow::fillCategories() {
    const QString chosen = category_->currentText();
    // Blocked so clearing and refilling do not queue searches; callers start the search
    // themselves.
    const QSignalBlocker quiet(category_);
    category_->clear();
    category_->addItem(kEveryCategory);
    const store::Result<QStringList> categories = store::attempt(
        [&] { return store::searchCategories(ledger_.connection(), tab_->currentIndex() > 0 ? tab_->currentText() : QString()); });
    // On a failure the search itself says what fails.
    if (categories) category_->addItems(*categories);
    category_->setCurrentIndex(qMax(0, category_->findText(chosen)));
}

// One status line holds both totals and errors; a fault is drawn dark red, and the colour is
// cleared otherwise.
void SearchWindow::say(const QString& text, bool fault) {
    totals_->setText(text);
    totals_->setStyleSheet(fault ? QStringLiteral("color: #b00000;") : QString());
}

void SearchWindow::search() {
    // Stopped first so that a direct call, at construction or after a correction closes, also
    // cancels a search already queued.
    pending_->stop();
    // When the search cannot be made ready, the table and the status line are left as they are.
    if (!ready()) return;
    store::SearchConditions c;
    c.text = text_->text();
    if (tab_->currentIndex() > 0) c.tab = tab_->currentText();
    if (category_->currentIndex() > 0) c.category = category_->currentText();
    // Both start true; dateBound clears them, and either one false brings the date message.
    bool fromOk = true, toOk = true;
    c.dateFrom = dateBound(dateFrom_->text(), false, &fromOk);
    c.dateTo = dateBound(dateTo_->text(), true, &toOk);
    QString fault;
    if (!fromOk || !toOk) fault = QStringLiteral("日付は 20240105 のように8桁（年月だけなら6桁、年だけなら4桁）で入力してください。");
    // An amount that normaliseAmount rejects sets the message and counts as absent. It is checked
    // after the dates, so an amount message replaces a date message.
    const auto amount = [&fault](QLineEdit* e) -> std::optional<double> {
        if (e->text().trimmed().isEmpty()) return std::nullopt;
        const std::optional<QString> n = store::normaliseAmount(e->text().trimmed());
        if (!n) {
            fault = QStringLiteral("金額は数値で入力してください。");
            return std::nullopt;
        }
        return n->toDouble();
    };
    c.amountFrom = amount(amountFrom_);
    c.amountTo = amount(amountTo_);
    // One amount alone asks for exactly that amount; the upper alone, up to it.
    if (c.amountFrom && amountTo_->text().trimmed().isEmpty()) c.amountTo = c.amountFrom;
    // Any bad field empties the table, so results of older conditions are not left showing.
    if (!fault.isEmpty()) {
        results_->reset(nullptr);
        say(fault, true);
        return;
    }
    // Starting, the model reset, the totals and the write mark share one attempt, so a failure at
    // any step is reported the same way.
    const store::Result<void> searched = store::attempt([&] {
        search_->start(c);
        results_->reset(search_.get());
        const store::SearchTotals t = search_->totals();
        say(QStringLiteral("%1件　合計 %2円")
                .arg(store::groupDigits(QString::number(t.count)),
                     store::groupDigits(t.sum.isNull() ? QStringLiteral("0") : t.sum.toString())),
            false);
        // event() compares this write count on activation to notice writes made elsewhere.
        readAt_ = store::writesSoFar(ledger_.connection());
    });
    if (!searched) {
        // On failure the table is emptied so no partial results stay.
        results_->reset(nullptr);
        say(ui::MessageBox::failureText(QStringLiteral("検索できませんでした。"), searched.reason()), true);
    }
}

void SearchWindow::openCurrent() {
    const QModelIndex at = view_->currentIndex();
    if (!at.isValid()) return;
    // Copied, because the search that follows a correction resets the rows this would refer to.
    const store::FoundEntry e = results_->entry(at.row());
    // Qt::UniqueConnection below makes a window returned here a second time connect only once, so
    // its closing starts one search.
    CorrectionWindow* w = CorrectionWindow::openOnEntry(e.tab, e.id);
    // The results follow what the correction wrote.
    connect(w, &QObject::destroyed, this, &SearchWindow::search, Qt::UniqueConnection);
}

bool SearchWindow::event(QEvent* e) {
    // Back from another window: a write meanwhile (an undo, a registration) is shown.
    if (e->type() == QEvent::WindowActivate && ledger_.isOpen() &&
        (generation_ != ledger_.generation() || readAt_ != store::writesSoFar(ledger_.connection())))
        pending_->start();
    // The event is always passed on; the check above only queues a search.
    return QWidget::event(e);
}

bool SearchWindow::eventFilter(QObject* watched, QEvent* e) {
    if (watched == view_ && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        // Enter on the table opens the current row and is consumed, so it does not reach the
        // window.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            openCurrent();
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}
