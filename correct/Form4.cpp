/*
 * Lists the current tab's entries fifteen rows at a time for editing or deleting. The constructor
 * builds the controls, then load opens a store::EntryPager on the tab, and the entry count sets
 * the scroll bar's range. Each scroll value goes to listups as a position, which refills the row
 * texts and the hidden ID labels. writeRows reads those rows back, checks every one, and runs all
 * deletes and updates in one transaction before rebuilding the main window's totals and closing.
 * Every close passes through closeEvent, which enables the main window again.
 */
#include "correct/Form4.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Label.h"
#include "platform/ui/MainHost.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/VScrollBar.h"
#include "store/Amount.h"
#include "store/EntryPager.h"
#include "store/Module1.h"
#include "store/Sql.h"
#include <QCloseEvent>
#include <climits>
#include <vector>

namespace {

// The top of each row, indexed by row, in the units ui::place takes; each is 300 or 315 past the
// one before, so rows of kRowHeight never overlap.
constexpr int kRowTops[Form4::kRows] = {360, 675, 975, 1290, 1605, 1905, 2220, 2535,
                                        2835, 3150, 3465, 3765, 4080, 4395, 4695};
constexpr int kRowHeight = 300;

// True only for exactly eight ASCII digits; signs, spaces, separators and full-width digits all
// fail.
bool isEightDigits(const QString& s) {
    if (s.size() != 8) return false;
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

// One statement of the write, made before anything is written.
struct RowWrite {
    // When true the row is deleted by id and the four texts are ignored.
    bool remove;
    qlonglong id;
    QString date, category, purpose, amount;
};

} // namespace

// Controls are built before load, which needs the scroll bar to set its range and fill the rows;
// WA_DeleteOnClose deletes the window, and the pager with it, once it has closed.
Form4::Form4(QWidget* parent) : ui::Twipsed<QWidget>(parent, Qt::Window) {
    setObjectName(QStringLiteral("Form4"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Fixed border, close box only.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(QStringLiteral("修正"));
    setFont(ui::programFont(9));
    setFixedSize(ui::toPx(5655), ui::toPx(5655));
    buildControls();
    load();
}

Form4::~Form4() = default;

void Form4::buildControls() {
    const QStringList headers = {QStringLiteral("日付"), QStringLiteral("カテゴリ"), QStringLiteral("用途"),
                                 QStringLiteral("金額"), QStringLiteral("削")};
    // Each header's left and width match its column below: the four text columns start at 360,
    // 1320, 2280 and 4320, and 削 at 120 sits over the tick boxes.
    const int headerLeft[] = {360, 1320, 2280, 4320, 120};
    const int headerWidth[] = {975, 975, 2055, 855, 255};
    for (int h = 0; h < 5; ++h) {
        auto* l = new ui::Label(this);
        l->setObjectName(ui::arrayName(QStringLiteral("Label2"), h));
        l->setCaption(headers[h]);
        l->setFont(ui::programFont(9, true));
        l->setAlignment(Qt::AlignCenter);
        ui::place(l, headerLeft[h], 120, headerWidth[h], 240);
    }

    // Creates one row's text box, named as element i of name, vertically centred at that row's
    // top.
    auto makeText = [this](const QString& name, int i, int left, int width, Qt::Alignment align) {
        auto* t = new ui::TextBox(this);
        t->setObjectName(ui::arrayName(name, i));
        t->setAlignment(align | Qt::AlignVCenter);
        ui::place(t, left, kRowTops[i], width, kRowHeight);
        return t;
    };
    for (int i = 0; i < kRows; ++i) {
        auto* c = new ui::CheckBox(this);
        c->setObjectName(ui::arrayName(QStringLiteral("Check1"), i));
        ui::place(c, 120, kRowTops[i], 255, kRowHeight);
        check1_[size_t(i)] = c;
        text1_[size_t(i)] = makeText(QStringLiteral("Text1"), i, 360, 975, Qt::AlignRight);
        text2_[size_t(i)] = makeText(QStringLiteral("Text2"), i, 1320, 975, Qt::AlignLeft);
        text3_[size_t(i)] = makeText(QStringLiteral("Text3"), i, 2280, 2055, Qt::AlignLeft);
        text4_[size_t(i)] = makeText(QStringLiteral("Text4"), i, 4320, 855, Qt::AlignRight);
        // The row's entry ID: data only, never shown.
        auto* id = new ui::Label(this);
        id->setObjectName(ui::arrayName(QStringLiteral("Label1"), i));
        id->setVisible(false);
        label1_[size_t(i)] = id;
    }

    vscroll1_ = new ui::VScrollBar(this);
    vscroll1_->setObjectName(QStringLiteral("VScroll1"));
    ui::place(vscroll1_, 5280, 360, 255, 4575);

    command1_ = new ui::CommandButton(QStringLiteral("修正"), this);
    command1_->setObjectName(QStringLiteral("Command1"));
    ui::place(command1_, 3240, 5160, 1095, 375);
    command2_ = new ui::CommandButton(QStringLiteral("閉じる"), this);
    command2_->setObjectName(QStringLiteral("Command2"));
    ui::place(command2_, 4440, 5160, 1095, 375);

    // Scrolling refills the rows, 修正 writes them, and 閉じる goes through closeEvent, so the main
    // window is enabled again either way.
    connect(vscroll1_, &QScrollBar::valueChanged, this, &Form4::scrollChanged);
    connect(command1_, &QPushButton::clicked, this, &Form4::writeRows);
    connect(command2_, &QPushButton::clicked, this, &QWidget::close);
}

void Form4::load() {
    // Without a main host the window keeps its opening position and tab_ keeps its default.
    if (ui::MainHost* host = ui::MainHost::current()) {
        move(ui::toPx(host->left()), ui::toPx(host->top()));
        tab_ = host->currentTab();
    }
    // With fifteen rows shown, a page step of fourteen leaves the last row of one page as the
    // first row of the next.
    vscroll1_->setSmallChange(1);
    vscroll1_->setLargeChange(14);
    // Until there is something to page through, the bar cannot move.
    vscroll1_->setMax(0);
    // If the pager cannot be opened, pager_ stays null, the bar keeps its maximum of zero and
    // scrollChanged ignores any value.
    try {
        pager_ = std::make_unique<store::EntryPager>(Module1::db(), tab_);
    } catch (const db::DbError& e) {
        ui::MessageBox::failure(this, QStringLiteral("データを読み込めませんでした。"), e.message());
        return;
    }
    // With no entries every row stays empty and the bar cannot move.
    if (pager_->count() == 0) return;
    listups(0);
    // Positions run from zero to count minus one: with 40 entries the maximum is 39, where entry
    // 40 sits on the top row and the rest are empty. Counts above INT_MAX are capped.
    vscroll1_->setMax(int(qMin<qint64>(pager_->count() - 1, INT_MAX)));
}

void Form4::listups(qint64 position) {
    // On a failed read the message is shown and every row keeps what it showed before.
    std::vector<store::PagedEntry> rows;
    try {
        rows = pager_->page(position);
    } catch (const db::DbError& e) {
        ui::MessageBox::failure(this, QStringLiteral("データを読み込めませんでした。"), e.message());
        return;
    }
    // Rows past rows.size() get an empty ID caption, which writeRows takes as a row with no entry.
    for (int i = 0; i < kRows; ++i) {
        const size_t r = size_t(i);
        const bool filled = r < rows.size();
        label1_[r]->setCaption(filled ? QString::number(rows[r].id) : QString());
        text1_[r]->setTextValue(filled ? rows[r].date : QString());
        text2_[r]->setTextValue(filled ? rows[r].category : QString());
        text3_[r]->setTextValue(filled ? rows[r].purpose : QString());
        text4_[r]->setTextValue(filled ? rows[r].amount : QString());
    }
}

void Form4::scrollChanged(int value) {
    // pager_ is null when load could not open it; with no entries there is nothing to page.
    if (!pager_ || pager_->count() == 0) return;
    listups(value);
}

// Collects one RowWrite per shown entry, checking rows in order; the first bad row stops
// everything with a notice naming its 1-based row, so index 2 reports 3行目.
void Form4::writeRows() {
    // Every row is checked before anything is written, so a fault in a lower
    // row cannot leave the rows above it written.
    std::vector<RowWrite> writes;
    for (int i = 0; i < kRows; ++i) {
        const size_t r = size_t(i);
        const QString id = label1_[r]->Caption();
        // An empty caption marks a row beyond the last entry.
        if (id.isEmpty()) continue;
        // A ticked row goes, whatever its texts say.
        if (check1_[r]->Value() == 1) {
            writes.push_back({true, id.toLongLong(), {}, {}, {}, {}});
            continue;
        }
        const QString date = text1_[r]->Text();
        // An empty date passes; any other must be exactly eight digits.
        if (!date.isEmpty() && !isEightDigits(date)) {
            ui::MessageBox::notice(this, QStringLiteral("日付が正しくありません（%1行目）。").arg(i + 1));
            return;
        }
        QString amount = text4_[r]->Text();
        if (!amount.isEmpty()) {
            // store::normaliseAmount decides what counts as a number, and its result, not the
            // typed text, is what gets written.
            const std::optional<QString> number = store::normaliseAmount(amount);
            if (!number) {
                ui::MessageBox::notice(this, QStringLiteral("金額が数値以外です（%1行目）。").arg(i + 1));
                return;
            }
            amount = *number;
        }
        // Emptied texts are written as empty texts, not as NULL.
        const auto text = [](const QString& s) { return s.isNull() ? QStringLiteral("") : s; };
        writes.push_back({false, id.toLongLong(), text(date), text(text2_[r]->Text()), text(text3_[r]->Text()),
                          text(amount)});
    }

    // With nothing to write no transaction is opened, but the totals are still rebuilt and the
    // window closes.
    if (!writes.empty()) {
        try {
            db::Connection& c = Module1::db();
            db::Transaction tx(c);
            // Statements run in row order. commit is reached only after every one has succeeded,
            // and a DbError from any of them keeps the window open with the rows as typed.
            for (const RowWrite& w : writes) {
                if (w.remove)
                    c.execute(sql::kDeleteEntry, {w.id});
                else
                    c.execute(sql::kUpdateEntry, {w.date, tab_, w.category, w.purpose, w.amount, w.id});
            }
            tx.commit();
        } catch (const db::DbError& e) {
            ui::MessageBox::failure(this, QStringLiteral("修正を書き込めませんでした。台帳は変更されていません。"), e.message());
            return;
        }
    }
    // Totals are rebuilt before close, whose closeEvent enables the main window again.
    if (ui::MainHost* host = ui::MainHost::current()) host->rebuildTotals();
    close();
}

void Form4::closeEvent(QCloseEvent* event) {
    // Unload: whatever closes the window gives the main window back.
    if (ui::MainHost* host = ui::MainHost::current()) host->setMainEnabled(true);
    event->accept();
}
