/*
 * Corrects or deletes a tab's entries, showing them fifteen rows at a time from a pager whose
 * position is the scroll bar's value. load reads the pager and the category list for the main
 * window's current tab; showEntriesFrom fills the rows and keeps a copy in shown_, against which
 * writeCorrections counts deletions and changes and passes each row's category as it was shown.
 * Wheel turns and drop-down keys from the row controls reach eventFilter. openOnEntry disables the
 * main window, and closing by any route enables it again.
 */
#include "correct/CorrectionWindow.h"
#include "platform/db/DbError.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Label.h"
#include "platform/ui/MainHost.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ScreenFit.h"
#include "platform/ui/SpokenName.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/VScrollBar.h"
#include "platform/ui/WindowKeys.h"
#include "store/Corrections.h"
#include "store/Module1.h"
#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QCompleter>
#include <QDate>
#include <QKeyEvent>
#include <QShortcut>
#include <QSignalBlocker>
#include <QList>
#include <QRegularExpression>
#include <QStringListModel>
#include <QWheelEvent>
#include <climits>
#include <vector>

namespace {

namespace names = correct::names;

// One top per row, in the units ui::place takes; with a height of 300 the rows are about 315
// apart, leaving small gaps.
constexpr int kRowTops[CorrectionWindow::kRows] = {360,  675,  975,  1290, 1605, 1905, 2220, 2535,
                                                   2835, 3150, 3465, 3765, 4080, 4395, 4695};
constexpr int kRowHeight = 300;

// A date as typed into "日付へ移動": 20260301, or 2026/3/1 with "/", "-" or
// "." between year, month and day. Eight digits, or nothing when it is no
// such date.
std::optional<QString> typedDate(const QString& typed) {
    // Static, so each pattern is compiled once and reused on every jump.
    static const QRegularExpression digits(QStringLiteral("^\\d{8}$"));
    static const QRegularExpression parts(QStringLiteral("^(\\d{4})[/.-](\\d{1,2})[/.-](\\d{1,2})$"));
    const QString t = typed.trimmed();
    QDate d;
    if (digits.match(t).hasMatch()) {
        // fromString rejects impossible dates such as "20261301", leaving d invalid.
        d = QDate::fromString(t, QStringLiteral("yyyyMMdd"));
    } else if (const QRegularExpressionMatch m = parts.match(t); m.hasMatch()) {
        // Out-of-range parts such as "2026/2/30" give an invalid QDate and so no result;
        // "2026-3-1" comes out as "20260301".
        d = QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    }
    if (!d.isValid()) return std::nullopt;
    return d.toString(QStringLiteral("yyyyMMdd"));
}

} // namespace

CorrectionWindow::CorrectionWindow(QWidget* parent) : ui::Twipsed<QWidget>(parent, Qt::Window) {
    setObjectName(QLatin1String(names::kWindow));
    setAttribute(Qt::WA_DeleteOnClose);
    // Fixed border, close box only.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(QStringLiteral("修正"));
    setFont(ui::programFont(9));
    setFixedSize(ui::toPx(5655), ui::toPx(5655));
    // load fills the boxes buildControls creates, so the two must run in this order.
    buildControls();
    load();
}

CorrectionWindow::~CorrectionWindow() = default;

void CorrectionWindow::buildControls() {
    const QStringList headers = {QStringLiteral("日付"), QStringLiteral("カテゴリ"), QStringLiteral("用途"),
                                 QStringLiteral("金額"), QStringLiteral("削")};
    // The last header, "削", stands at left 120 over the delete ticks; the others line up with the
    // row boxes below.
    const int headerLeft[] = {360, 1320, 2280, 4320, 120};
    const int headerWidth[] = {975, 975, 2055, 855, 255};
    for (int h = 0; h < 5; ++h) {
        auto* l = new ui::Label(this);
        l->setObjectName(names::header(h));
        l->setText(headers[h]);
        l->setFont(ui::programFont(9, true));
        l->setAlignment(Qt::AlignCenter);
        ui::place(l, headerLeft[h], 120, headerWidth[h], 240);
    }

    auto makeText = [this](const QString& name, int i, int left, int width, Qt::Alignment align) {
        auto* t = new ui::TextBox(this);
        t->setObjectName(name);
        t->setAlignment(align | Qt::AlignVCenter);
        ui::place(t, left, kRowTops[i], width, kRowHeight);
        return t;
    };
    for (int i = 0; i < kRows; ++i) {
        auto* c = new ui::CheckBox(this);
        c->setObjectName(names::deleteTick(i));
        ui::place(c, 120, kRowTops[i], 255, kRowHeight);
        // Every per-row array is indexed by row number, so row i's tick, boxes and hidden ID all
        // belong together.
        deleteTicks_[size_t(i)] = c;
        dateBoxes_[size_t(i)] = makeText(names::dateBox(i), i, 360, 975, Qt::AlignRight);
        categoryBoxes_[size_t(i)] = makeText(names::categoryBox(i), i, 1320, 975, Qt::AlignLeft);
        purposeBoxes_[size_t(i)] = makeText(names::purposeBox(i), i, 2280, 2055, Qt::AlignLeft);
        amountBoxes_[size_t(i)] = makeText(names::amountBox(i), i, 4320, 855, Qt::AlignRight);
        ui::setSpokenName(c, QStringLiteral("削除"), i);
        ui::setSpokenName(dateBoxes_[size_t(i)], headers[0], i);
        ui::setSpokenName(categoryBoxes_[size_t(i)], headers[1], i);
        ui::setSpokenName(purposeBoxes_[size_t(i)], headers[2], i);
        ui::setSpokenName(amountBoxes_[size_t(i)], headers[3], i);
        // Each category box gets its own completer; its list stays empty until load fills it.
        offerCategories(categoryBoxes_[size_t(i)]);
        // The row's entry ID: data only, never shown.
        auto* id = new ui::Label(this);
        id->setObjectName(names::entryId(i));
        id->setVisible(false);
        entryIds_[size_t(i)] = id;
    }

    scrollBar_ = new ui::VScrollBar(this);
    scrollBar_->setObjectName(QLatin1String(names::kScrollBar));
    ui::place(scrollBar_, 5280, 360, 255, 4575);
    ui::setSpokenName(scrollBar_, QStringLiteral("表示する記帳の位置"));

    auto* jumpCaption = new ui::Label(this);
    jumpCaption->setObjectName(QLatin1String(names::kDateJumpCaption));
    jumpCaption->setText(QStringLiteral("日付へ移動"));
    ui::place(jumpCaption, 120, 5220, 1035, 255);
    dateJumpBox_ = new ui::TextBox(this);
    dateJumpBox_->setObjectName(QLatin1String(names::kDateJumpBox));
    dateJumpBox_->setPlaceholderText(QStringLiteral("20260301"));
    dateJumpBox_->setToolTip(QStringLiteral("日付を入力してEnter：その日（なければその前）の記帳を先頭に表示します"));
    ui::place(dateJumpBox_, 1155, 5190, 1095, 300);
    jumpCaption->setBuddy(dateJumpBox_);
    ui::setSpokenName(dateJumpBox_, QStringLiteral("日付へ移動"));

    correctButton_ = new ui::CommandButton(QStringLiteral("修正"), this);
    correctButton_->setObjectName(QLatin1String(names::kCorrectButton));
    ui::place(correctButton_, 3240, 5160, 1095, 375);
    closeButton_ = new ui::CommandButton(QStringLiteral("閉じる"), this);
    closeButton_->setObjectName(QLatin1String(names::kCloseButton));
    ui::place(closeButton_, 4440, 5160, 1095, 375);

    connect(scrollBar_, &QScrollBar::valueChanged, this, &CorrectionWindow::scrollChanged);
    connect(correctButton_, &QPushButton::clicked, this, &CorrectionWindow::writeCorrections);
    connect(closeButton_, &QPushButton::clicked, this, &QWidget::close);
    connect(dateJumpBox_, &QLineEdit::returnPressed, this, &CorrectionWindow::jumpToDate);
    // Only controls that already exist are watched, so any row control added after this line gets
    // no wheel or drop-down handling; the scroll bar keeps its own wheel.
    for (QWidget* w : findChildren<QWidget*>())
        if (w != scrollBar_ && !w->isWindow() && w->parentWidget() == this) w->installEventFilter(this);
    // Escape does what "閉じる" does (nothing is written), once nothing inside wants it.
    ui::pressOnEscape(this, closeButton_);
    ui::keepOnScreen(this);
    // Ctrl+F (the platform's Find key) opens the main window's search even while this window has
    // focus.
    connect(new QShortcut(QKeySequence::Find, this), &QShortcut::activated, this, [] {
        if (ui::MainHost* host = ui::MainHost::current()) host->openSearch();
    });
}

void CorrectionWindow::offerCategories(ui::TextBox* box) {
    // The model and the completer are both children of the box and are freed with it.
    auto* completer = new QCompleter(new QStringListModel(box), box);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    completer->setMaxVisibleItems(21);
    box->setCompleter(completer);
    // Down (or Alt+Down, F4) opens the whole list, as on a drop-down (the
    // window watches every row control's keys and wheel).
}

bool CorrectionWindow::eventFilter(QObject* watched, QEvent* event) {
    // The rows' controls take no wheel turn of their own.
    if (event->type() == QEvent::Wheel && watched != scrollBar_) {
        turnWheel(static_cast<QWheelEvent*>(event));
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        auto* box = dynamic_cast<ui::TextBox*>(watched);
        const auto* key = static_cast<QKeyEvent*>(event);
        // F4, or Down with no modifier other than Alt, opens the list; Shift+Down or Ctrl+Down
        // does not.
        const bool opens = key->key() == Qt::Key_F4 ||
                           (key->key() == Qt::Key_Down && (key->modifiers() & ~Qt::AltModifier) == Qt::NoModifier);
        // Only when the popup is closed: inside an open popup, Down still moves the selection. The
        // empty prefix makes the whole list show.
        if (box && box->completer() && opens && !box->completer()->popup()->isVisible()) {
            box->completer()->setCompletionPrefix(QString());
            box->completer()->complete();
            return true;
        }
    }
    return ui::Twipsed<QWidget>::eventFilter(watched, event);
}

void CorrectionWindow::load() {
    // The window opens at the main window's top-left and takes its current tab; with no main
    // window, tab_ stays empty.
    if (ui::MainHost* host = ui::MainHost::current()) {
        move(ui::toPx(host->left()), ui::toPx(host->top()));
        tab_ = host->currentTab();
    }
    scrollBar_->setSingleStep(1);
    // One row fewer than the fifteen row positions, so a page turn keeps the old page's last row
    // at the top of the new one.
    scrollBar_->setPageStep(14);
    // Until there is something to page through, the bar cannot move.
    scrollBar_->setRange(0, 0);
    try {
        // If reading the categories fails after the pager was made, pager_ is set but the range
        // stays 0..0, so the bar cannot move.
        pager_ = std::make_unique<store::EntryPager>(Module1::db(), tab_);
        categories_ = store::correctionCategories(Module1::db(), tab_);
        for (ui::TextBox* box : categoryBoxes_)
            static_cast<QStringListModel*>(box->completer()->model())->setStringList(categories_);
    } catch (const db::DbError& e) {
        ui::MessageBox::failure(this, QStringLiteral("データを読み込めませんでした。"), e.reason());
        return;
    }
    // A tab with no entries leaves every row blank and the bar fixed.
    if (pager_->count() == 0) return;
    showEntriesFrom(0);
    // The maximum is count-1 so the last entry can be the top row; it is capped at INT_MAX because
    // the bar holds an int. Setting the range keeps the value at 0, so no second page read
    // follows.
    scrollBar_->setRange(0, int(qMin<qint64>(pager_->count() - 1, INT_MAX)));
}

CorrectionWindow* CorrectionWindow::openOnEntry(const QString& tab, qint64 id) {
    CorrectionWindow* w = nullptr;
    // An open, visible correction window is reused (the last one found), so no second window is
    // made.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* open = qobject_cast<CorrectionWindow*>(top); open && open->isVisible()) w = open;
    // The main window is disabled whether the window is new or reused; closeEvent enables it
    // again.
    if (ui::MainHost* host = ui::MainHost::current()) host->setMainEnabled(false);
    if (!w) w = new CorrectionWindow;
    // If the entry cannot be found, the window is still shown, with the rows it had before.
    w->showEntry(tab, id);
    w->show();
    w->raise();
    w->activateWindow();
    return w;
}

bool CorrectionWindow::showEntry(const QString& tab, qint64 id) {
    std::optional<qint64> position;
    try {
        // The new pager replaces pager_ only once the ID is found in it, so a miss or a read
        // failure leaves the old tab and rows in place.
        auto pager = std::make_unique<store::EntryPager>(Module1::db(), tab);
        position = pager->positionOf(id);
        if (!position) return false;
        pager_ = std::move(pager);
    } catch (const db::DbError& e) {
        ui::MessageBox::failure(this, QStringLiteral("データを読み込めませんでした。"), e.reason());
        return false;
    }
    tab_ = tab;
    // Another tab's rows, or the same tab's read anew: no tick carries over.
    for (ui::CheckBox* tick : deleteTicks_) tick->setChecked(false);
    // Without the blocker, setRange and setValue would emit valueChanged and read a page through
    // scrollChanged; here the page is read once, by the explicit call below.
    const QSignalBlocker quiet(scrollBar_);
    scrollBar_->setRange(0, int(qMin<qint64>(pager_->count() - 1, INT_MAX)));
    scrollBar_->setValue(int(qMin<qint64>(*position, INT_MAX)));
    showEntriesFrom(scrollBar_->value());
    return true;
}

void CorrectionWindow::showEntriesFrom(qint64 position) {
    std::vector<store::PagedEntry> rows;
    try {
        rows = pager_->page(position);
    } catch (const db::DbError& e) {
        ui::MessageBox::failure(this, QStringLiteral("データを読み込めませんでした。"), e.reason());
        return;
    }
    // Kept so writeCorrections can tell which boxes were edited and which category each row
    // showed.
    shown_ = rows;
    for (int i = 0; i < kRows; ++i) {
        const size_t r = size_t(i);
        // Rows past the end of the page are blanked, ID included, so writeCorrections counts
        // nothing for them.
        const bool filled = r < rows.size();
        entryIds_[r]->setText(filled ? QString::number(rows[r].id) : QString());
        dateBoxes_[r]->setText(filled ? rows[r].date : QString());
        categoryBoxes_[r]->setText(filled ? rows[r].category : QString());
        purposeBoxes_[r]->setText(filled ? rows[r].purpose : QString());
        amountBoxes_[r]->setText(filled ? rows[r].amount : QString());
    }
}

void CorrectionWindow::scrollChanged(int value) {
    // Guards against scrolling before a pager exists, such as after a failed load.
    if (!pager_ || pager_->count() == 0) return;
    showEntriesFrom(value);
}

void CorrectionWindow::writeCorrections() {
    QList<store::CorrectionRow> rows;
    int deleting = 0, changing = 0;
    for (int i = 0; i < kRows; ++i) {
        const size_t r = size_t(i);
        const QString id = entryIds_[r]->text();
        // A row is built for every position, blank ones included; a blank row gets no ID and is
        // not counted.
        store::CorrectionRow row{id.isEmpty() ? std::nullopt : std::optional<qlonglong>(id.toLongLong()),
                                 deleteTicks_[r]->isChecked(), dateBoxes_[r]->text(), categoryBoxes_[r]->text(),
                                 purposeBoxes_[r]->text(), amountBoxes_[r]->text(), std::nullopt};
        // Only rows that showed an entry are counted; a ticked row counts as a deletion whatever
        // was edited in it.
        if (row.id && r < shown_.size()) {
            const store::PagedEntry& was = shown_[r];
            row.shownCategory = was.category;
            if (row.remove)
                ++deleting;
            else if (row.date != was.date || row.category != was.category || row.purpose != was.purpose ||
                     row.amount != was.amount)
                ++changing;
        }
        rows.append(row);
    }
    // E.g. two ticks and one edited row give "2件を削除し、1件を変更".
    const QString counts = QStringLiteral("%1件を削除し、%2件を変更").arg(deleting).arg(changing);
    // What goes cannot be brought back: say how much before doing it.
    if (deleting > 0 && store::checkCorrections(rows, categories_) == std::nullopt &&
        ui::MessageBox::show(this, counts + QStringLiteral("します。よろしいですか。"), ui::Buttons::YesNo,
                             QStringLiteral("メッセージ")) != ui::Answer::Yes)
        return;
    try {
        // A returned fault is shown and the window stays open, so the user can change the rows and
        // try again.
        if (const std::optional<QString> fault = store::writeCorrections(Module1::db(), tab_, rows)) {
            ui::MessageBox::notice(this, *fault);
            return;
        }
    } catch (const db::DbError& e) {
        ui::MessageBox::failure(this, QStringLiteral("修正を書き込めませんでした。台帳は変更されていません。"), e.reason());
        return;
    }
    // Totals are rebuilt after a successful write, before the message and the close.
    if (ui::MainHost* host = ui::MainHost::current()) host->rebuildTotals();
    if (deleting > 0)
        ui::MessageBox::notice(this, counts + QStringLiteral("しました。"));
    else if (changing > 0)
        ui::MessageBox::notice(this, QStringLiteral("%1件を変更しました。").arg(changing));
    // Closing deletes the window and, through closeEvent, enables the main window again.
    close();
}

void CorrectionWindow::jumpToDate() {
    const std::optional<QString> date = typedDate(dateJumpBox_->text());
    if (!date) {
        ui::MessageBox::notice(this, QStringLiteral("日付は8桁の数字で入力してください（例：20260301）。"));
        return;
    }
    if (!pager_) return;
    std::optional<qint64> position;
    try {
        // Gives the position of the entry on that date, or the last one before it; none means no
        // entry on or before that date.
        position = pager_->positionOfDate(*date);
    } catch (const db::DbError& e) {
        ui::MessageBox::failure(this, QStringLiteral("データを読み込めませんでした。"), e.reason());
        return;
    }
    if (!position) {
        ui::MessageBox::notice(this, QStringLiteral("%1以前の記帳はありません。").arg(*date));
        return;
    }
    // Clamped to the bar's maximum; the value change reaches scrollChanged, which shows the rows
    // from there.
    scrollBar_->setValue(int(qMin<qint64>(*position, scrollBar_->maximum())));
}

void CorrectionWindow::keyPressEvent(QKeyEvent* event) {
    // Keys no control took: the page keys move the rows wherever the focus is.
    if (event->key() == Qt::Key_PageDown || event->key() == Qt::Key_PageUp) {
        // Page Down and Page Up step by the page step, 14 rows, through the bar's own action, so
        // the value stays within range.
        scrollBar_->triggerAction(event->key() == Qt::Key_PageDown ? QAbstractSlider::SliderPageStepAdd
                                                                    : QAbstractSlider::SliderPageStepSub);
        return;
    }
    ui::Twipsed<QWidget>::keyPressEvent(event);
}

void CorrectionWindow::wheelEvent(QWheelEvent* event) { turnWheel(event); }

void CorrectionWindow::turnWheel(QWheelEvent* event) {
    // A turn anywhere over the rows moves them as a turn over the scroll bar does.
    wheelTurn_ += event->angleDelta().y();
    // Partial turns add up until they make a whole notch: a touchpad giving 40 three times makes
    // 120, one notch; the remainder is kept for the next turn.
    const int notches = wheelTurn_ / QWheelEvent::DefaultDeltasPerStep;
    wheelTurn_ -= notches * QWheelEvent::DefaultDeltasPerStep;
    // A turn away from the user (positive delta) moves toward earlier positions; with three lines
    // per notch and a step of 1, one notch moves three rows. setValue clamps to the range.
    scrollBar_->setValue(scrollBar_->value() - notches * QApplication::wheelScrollLines() * scrollBar_->singleStep());
    event->accept();
}

void CorrectionWindow::closeEvent(QCloseEvent* event) {
    // Unload: whatever closes the window gives the main window back.
    if (ui::MainHost* host = ui::MainHost::current()) host->setMainEnabled(true);
    event->accept();
}
