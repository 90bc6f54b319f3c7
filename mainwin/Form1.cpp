/*
 * Builds and runs the main window: the date choosers, a twenty-row totals panel, the entry rows,
 * the tab strip and the command buttons. load opens the ledger if needed, fills the dates and
 * tabs, and may hide this window behind the sign-in window. rebuildTotals then reads the selected
 * tab's totals into panel_; showPanel puts them on the labels, and the entry rows read them for
 * their category lists. The settings, list and correction windows open with this one disabled.
 * Closing, quitting or reloading writes the window's position to the ledger's parameters.
 */
#include "mainwin/Form1.h"
#include "mainwin/EntryRows.h"
#include "mainwin/TotalsQuery.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/Clock.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Program.h"
#include "platform/ui/TabStrip.h"
#include "platform/ui/TextBox.h"
#include "correct/Form4.h"
#include "listwin/ListWindow.h"
#include "settings/Form3.h"
#include "signin/Form6.h"
#include "store/Ledger.h"
#include "store/Module1.h"
#include "store/Sql.h"
#include <QCloseEvent>
#include <QDir>
#include <QFrame>
#include <QGuiApplication>
#include <QScreen>

namespace {

// Keys of the window's saved position among the ledger's parameters.
const QString kPosX = QStringLiteral("帳簿位置x");
const QString kPosY = QStringLiteral("帳簿位置y");

// Every label is centred vertically whatever horizontal alignment is asked for; an empty name
// leaves the object name unset.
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

Form1::Form1() {
    setObjectName(QStringLiteral("Form1"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("記帳録 Ver1.20"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    // The size is given in the units of ui::place and converted to pixels.
    setFixedSize(ui::toPx(8535), ui::toPx(6855));
    // Where a new window goes before the saved position is applied; the
    // sign-in window takes this place.
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    // Controls exist before load fills them.
    createControls();
    // load may set failed_, which open checks.
    load();
}

Form1::~Form1() {
    // Clears the current host only while it still names this window, so a newer main window stays
    // current.
    if (ui::MainHost::current() == this) ui::MainHost::setCurrent(nullptr);
}

Form1* Form1::open() {
    auto* f = new Form1;
    // A failed load has already called ui::Program::end; the window is deleted without being
    // shown.
    if (f->failed_) {
        f->deleteLater();
        return nullptr;
    }
    if (f->readyToShow()) f->show();
    return f;
}

void Form1::createControls() {
    // The strip goes first so that every other control lies above it; the
    // frame under its tabs outlines the page that every tab shares.
    auto* page = new QFrame(this);
    page->setFrameShape(QFrame::StyledPanel);
    tabs_ = new ui::TabStrip(this);
    tabs_->setObjectName(QStringLiteral("TabStrip1"));
    tabs_->setFont(ui::programFont(9));
    tabs_->setDrawBase(false);
    ui::place(tabs_, 120, 480, 8295, 6255);
    const int tabHeight = tabs_->sizeHint().height();
    // The page frame starts one pixel inside the tab row, so its top edge meets the tabs' bottom.
    page->setGeometry(tabs_->x(), tabs_->y() + tabHeight - 1, tabs_->width(), tabs_->height() - tabHeight + 1);

    // rebuildTotals writes the selected tab's name here, and registration takes the tab from it.
    label7_ = makeLabel(this, QStringLiteral("Label7"), QString(), 18, true, 120, 60, 3735, 375);

    const int dateLeft[3] = {4800, 6240, 7320};
    const int dateWidth[3] = {1095, 735, 735};
    // Year, month and day choosers stand side by side, the year one widest.
    for (int i = 0; i < 3; ++i) {
        auto* c = new ui::ComboBox(ui::ComboBox::Style::ListOnly, this);
        c->setObjectName(ui::arrayName(QStringLiteral("Combo1"), i));
        c->setFont(ui::programFont(14.25));
        ui::place(c, dateLeft[i], 60, dateWidth[i], 405);
        date_[size_t(i)] = c;
    }
    makeLabel(this, QStringLiteral("Label2"), QStringLiteral("年"), 12, true, 5940, 180, 255, 255);
    makeLabel(this, QStringLiteral("Label4"), QStringLiteral("月"), 12, true, 7020, 180, 255, 255);
    makeLabel(this, QStringLiteral("Label5"), QStringLiteral("日"), 12, true, 8100, 180, 255, 255);

    makeLabel(this, ui::arrayName(QStringLiteral("Label6"), 3), QStringLiteral("カテゴリ別 累計金額"), 11.25, true,
              360, 840, 2655, 255, Qt::AlignHCenter);
    makeLabel(this, ui::arrayName(QStringLiteral("Label6"), 0), QStringLiteral("カテゴリ"), 11.25, true,
              3120, 840, 1335, 255, Qt::AlignHCenter);
    makeLabel(this, ui::arrayName(QStringLiteral("Label6"), 1), QStringLiteral("利用用途"), 11.25, true,
              4440, 840, 2895, 255, Qt::AlignHCenter);
    makeLabel(this, ui::arrayName(QStringLiteral("Label6"), 2), QStringLiteral("金額"), 11.25, true,
              7200, 840, 1215, 255, Qt::AlignHCenter);

    createPanel();
    // EntryRows keeps a reference to panel_ and reads it whenever its category lists fill, so it
    // sees each rebuild.
    entries_ = new EntryRows(this, panel_);

    command2_ = makeButton(this, QStringLiteral("Command2"), QStringLiteral("設定"), 3960, 5760, 975, 375);
    command5_ = makeButton(this, QStringLiteral("Command5"), QStringLiteral("修正"), 5040, 5760, 975, 375);
    command3_ = makeButton(this, QStringLiteral("Command3"), QStringLiteral("登録"), 6120, 5760, 2055, 375);
    command4_ = makeButton(this, QStringLiteral("Command4"), QStringLiteral("一覧表示"), 5040, 6240, 975, 375);
    command1_ = makeButton(this, QStringLiteral("Command1"), QStringLiteral("クリア"), 6120, 6240, 735, 375);
    command7_ = makeButton(this, QStringLiteral("Command7"), QStringLiteral("終了"), 6960, 6240, 1215, 375);

    connect(command1_, &QPushButton::clicked, this, [this] { entries_->clearTexts(); });
    connect(command3_, &QPushButton::clicked, this, [this] {
        try {
            // Totals are rebuilt only when rows were stored; engine errors escaping registerRows
            // are reported here.
            if (entries_->registerRows(entryDate(), label7_->Caption())) rebuildTotals();
        } catch (const db::DbError& e) {
            ui::MessageBox::failure(this, QStringLiteral("登録できませんでした。"), e.message());
        }
    });
    connect(command2_, &QPushButton::clicked, this, &Form1::openSettings);
    connect(command4_, &QPushButton::clicked, this, &Form1::openList);
    connect(command5_, &QPushButton::clicked, this, &Form1::openCorrection);
    connect(command7_, &QPushButton::clicked, this, &Form1::quit);
    // Runs last, because the chain names every control made above.
    setTabOrder();
}

void Form1::createPanel() {
    for (int i = 0; i < 20; ++i) {
        // Panel rows stand 270 units apart from 1125, so row 19 starts at 6255.
        const int top = 1125 + 270 * i;
        auto* name = makeLabel(this, ui::arrayName(QStringLiteral("Label1"), i), QString(), 11.25, false,
                               240, top, 1335, 275, Qt::AlignRight);
        name->setBackColor(QColor(255, 255, 192));
        auto* total = makeLabel(this, ui::arrayName(QStringLiteral("Label3"), i), QStringLiteral("0"), 11.25, false,
                                1605, top, 1335, 275, Qt::AlignRight);
        total->setBackColor(QColor(192, 255, 192));
        total->setFrameShape(QFrame::Box);
        auto* range = makeLabel(this, ui::arrayName(QStringLiteral("Label8"), i), QString(), 11.25, false,
                                2955, top, 255, 275);
        // Hidden: each row's range text is kept here without being shown.
        range->setVisible(false);
        names_[size_t(i)] = name;
        totals_[size_t(i)] = total;
        ranges_[size_t(i)] = range;
    }
}

void Form1::setTabOrder() {
    // Keyboard users go from the date through the rows to "登録".
    QList<QWidget*> chain = {date_[0], date_[1], date_[2]};
    for (int i = 0; i < EntryRows::kRows; ++i)
        chain << entries_->category(i) << entries_->purpose(i) << entries_->amount(i);
    chain << command3_ << command1_ << command4_ << command5_ << command2_ << command7_ << tabs_;
    // Each widget is chained to the one before it, for example the day chooser to row 0's
    // category.
    for (int i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
}

void Form1::load() {
    // This window becomes the current host before anything else in load.
    ui::MainHost::setCurrent(this);

    // The start-up opened the ledger already; a later load keeps that connection.
    const QString path = ui::Program::ledgerPath();
    // The ledger is reopened only when none is open or the open one is another file than the
    // program's ledger path.
    if (!Module1::hasDb() || Module1::db().path() != path) {
        try {
            Module1::setDb(store::openLedger(path));
        } catch (const store::LedgerError& e) {
            ui::MessageBox::notice(this, QStringLiteral("台帳ファイルを開けません。\n%1\n%2").arg(QDir::toNativeSeparators(path), e.reason()));
            // failed_ tells open to discard this window.
            failed_ = true;
            ui::Program::end();
            return;
        }
    }

    try {
        // The first two tab captions are blanked before loadTabs refills them.
        tabs_->setCaption(0, QString());
        tabs_->setCaption(1, QString());
        fillDateSelectors();

        const db::Recordset auth = Module1::db().query(sql::kSelectAuthFlag);
        // Sign-in is asked for when the first field is not "A" and the second is "000"; this
        // window then hides and the sign-in window opens.
        if (!auth.eof() && auth.text(0) != QLatin1String("A") && auth.text(1) == QLatin1String("000")) {
            signInPending_ = true;
            hide();
            (new Form6)->show();
        }

        restorePosition();
        loadTabs();
        // An error anywhere in this block skips the steps after it and is reported, yet
        // rebuildTotals still runs below.
        Module1::db().execute(sql::kResetFlag);
    } catch (const db::DbError& e) {
        ui::MessageBox::failure(this, QStringLiteral("台帳を読み込めませんでした。"), e.message());
    }
    rebuildTotals();
    // Connected after the first rebuild, so each tab click rebuilds for the newly selected tab.
    connect(tabs_, &ui::TabStrip::Click, this, &Form1::rebuildTotals);
}

void Form1::fillDateSelectors() {
    const QDate today = ui::Clock::today();
    // Ten years are offered, from two before the current year to seven after it.
    for (int y = today.year() - 2; y <= today.year() + 7; ++y) date_[0]->AddItem(QString::number(y));
    // Months and days are zero-padded, so month 3 becomes "03" and entryDate always has fixed
    // widths.
    for (int m = 1; m <= 12; ++m) date_[1]->AddItem(QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')));
    // Every month offers 31 days; the date is stored as chosen.
    for (int d = 1; d <= 31; ++d) date_[2]->AddItem(QStringLiteral("%1").arg(d, 2, 10, QLatin1Char('0')));
    date_[0]->setTextValue(QString::number(today.year()));
    date_[1]->setTextValue(QStringLiteral("%1").arg(today.month(), 2, 10, QLatin1Char('0')));
    date_[2]->setTextValue(QStringLiteral("%1").arg(today.day(), 2, 10, QLatin1Char('0')));
}

void Form1::restorePosition() {
    // The saved position is stored as decimal text and rounded to whole units before conversion.
    const QPoint saved(qRound(Module1::paramread(kPosX).toDouble()), qRound(Module1::paramread(kPosY).toDouble()));
    QPoint px(ui::toPx(saved.x()), ui::toPx(saved.y()));
    // A position saved with a screen that is gone would leave the window
    // out of reach: show it on the primary screen instead.
    const QRect wanted(px, frameGeometry().size());
    bool reachable = false;
    // The window is reachable if its rectangle overlaps any screen, even partly.
    for (QScreen* s : QGuiApplication::screens()) reachable = reachable || s->geometry().intersects(wanted);
    QScreen* primary = QGuiApplication::primaryScreen();
    if (!reachable && primary) px = primary->availableGeometry().center() - QPoint(width() / 2, height() / 2);
    move(px);
    // Both what was read and where the window landed are kept, so savePosition can tell whether
    // the user moved it.
    savedTwips_ = saved;
    shownAt_ = pos();
}

void Form1::loadTabs() {
    db::Recordset rs = Module1::db().query(sql::kSelectTabNames);
    for (int n = 0; !rs.eof(); rs.moveNext(), ++n) {
        // The strip starts with two tabs; each name from the third on adds a tab.
        if (n >= 2) tabs_->Add();
        tabs_->setCaption(n, rs.text(0));
    }
}

void Form1::rebuildTotals() {
    // The entry rows lose their lists and texts first, since their categories come from the panel
    // being rebuilt.
    entries_->reset();
    const QString tab = tabs_->SelectedCaption();
    label7_->setCaption(tab);
    bool hasCategories = false;
    try {
        // totals::rebuild reports whether the tab has categories; on an engine error the panel is
        // emptied and the flag stays false.
        hasCategories = totals::rebuild(Module1::db(), tab, ui::Clock::today(), panel_);
    } catch (const db::DbError& e) {
        panel_ = TotalsPanel{};
        ui::MessageBox::failure(this, QStringLiteral("累計金額を読み込めませんでした。"), e.message());
    }
    // Clear, register, list and correct depend on categories; 設定 and 終了 are not touched here.
    for (ui::CommandButton* b : {command1_, command3_, command4_, command5_}) b->setEnabled(hasCategories);
    showPanel();
}

void Form1::showPanel() {
    // Every panel row is written, hidden ones too; the range labels get their text but stay
    // hidden.
    for (size_t i = 0; i < panel_.size(); ++i) {
        const TotalsRow& row = panel_[i];
        names_[i]->setCaption(row.name);
        totals_[i]->setCaption(row.total);
        ranges_[i]->setCaption(row.range);
        names_[i]->setBold(row.bold);
        totals_[i]->setBold(row.bold);
        names_[i]->setVisible(row.visible);
        totals_[i]->setVisible(row.visible);
    }
}

QString Form1::currentTab() const { return label7_->Caption(); }

// A four-digit year then two-digit month and day, joined with no separators.
QString Form1::entryDate() const { return date_[0]->Text() + date_[1]->Text() + date_[2]->Text(); }

void Form1::savePosition() {
    // Unmoved since it was placed: keep what was saved (it may name a screen
    // that is only absent for now).
    const bool unmoved = savedTwips_ && pos() == shownAt_;
    // An unmoved window writes the stored values back unchanged; a moved one writes its current
    // Left and Top.
    const double x = unmoved ? savedTwips_->x() : Left();
    const double y = unmoved ? savedTwips_->y() : Top();
    try {
        Module1::paramwrite(Module1::decimalText(x), kPosX);
        Module1::paramwrite(Module1::decimalText(y), kPosY);
    } catch (const db::DbError& e) {
        ui::MessageBox::failure(this, QStringLiteral("ウィンドウの位置を保存できませんでした。"), e.message());
    }
}

void Form1::closeEvent(QCloseEvent* e) {
    // While another window holds the main window disabled, its close box does nothing.
    if (!isEnabled() && e->spontaneous()) {
        e->ignore();
        return;
    }
    // unloaded_ keeps a window already saved by reload or quit from saving again here.
    if (!unloaded_) {
        unloaded_ = true;
        savePosition();
    }
    e->accept();
    // The main window is the last window of the run.
    ui::Program::end();
}

void Form1::reload(bool show) {
    if (!unloaded_) {
        unloaded_ = true;
        savePosition();
    }
    // The old window is hidden now and deleted after this call returns; the new one, if asked for,
    // loads and becomes current itself.
    hide();
    if (ui::MainHost::current() == this) ui::MainHost::setCurrent(nullptr);
    deleteLater();
    if (show) Form1::open();
}

void Form1::quit() {
    savePosition();
    // Set after saving, so a later closeEvent does not save again.
    unloaded_ = true;
    ui::Program::end();
}

void Form1::openSettings() {
    // The main window stays disabled while the child is open, so its close box is ignored
    // meanwhile.
    setEnabled(false);
    // No parent: its closing reloads (and so deletes) this window.
    (new Form3)->show();
}

void Form1::openList() {
    setEnabled(false);
    (new ListWindow)->show();
}

void Form1::openCorrection() {
    setEnabled(false);
    (new Form4)->show();
}
