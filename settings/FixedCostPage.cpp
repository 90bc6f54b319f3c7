/*
 * Keeps a working copy of each tab's fixed-cost lines in memory and lets the user edit them.
 * showTab stores the lines on screen under the tab shown so far, then loads the next tab, either
 * from kept_ if it was shown before or from the ledger. add, change and remove only touch lines_
 * and redraw the grid through showList; nothing here writes to the ledger. edits() stores the
 * shown tab the same way and returns every tab that was shown, in the order each was first left.
 * Row 0 of the grid holds the headings, so grid row n shows lines_[n - 1].
 */
#include "settings/FixedCostPage.h"
#include "platform/ui/SpokenName.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/TextBox.h"
#include "store/Amount.h"
#include "store/Result.h"
#include "store/Session.h"
#include "store/SettingsStore.h"
#include <QItemSelectionModel>

namespace settings {

namespace {

const QStringList kHeadings = {QStringLiteral("カテゴリ"), QStringLiteral("用途"), QStringLiteral("金額"),
                               QStringLiteral("日"),      QStringLiteral("間隔"), QStringLiteral("開始"),
                               QStringLiteral("終了")};
// Column widths in twips, one per heading and in the same order; showList indexes both arrays with
// the same column number, so they must stay the same length.
const int kWidths[] = {750, 780, 720, 480, 480, 870, 870};

} // namespace

// Builds each control on form at a fixed twip position and records it in controls_, so setShown
// can show or hide the page as a whole. It then wires the signals and draws the list with only its
// heading row and one blank row.
FixedCostPage::FixedCostPage(store::Session& ledger, QWidget* form, std::function<QStringList()> tabNames, std::function<QDate()> today)
    : QObject(form), ledger_(ledger), form_(form), tabNames_(std::move(tabNames)), today_(std::move(today)) {
    // A box is named for the screen reader by the caption just before it.
    QString lastCaption;
    // lastCaption is captured by reference, so the order of the label and box calls decides each
    // box's spoken name: a caption first, then its box.
    const auto label = [&](const QString& caption, int left, int top, int width) {
        lastCaption = caption;
        auto* l = new ui::Label(form);
        l->setText(caption);
        l->setFont(ui::programFont(9, true));
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        ui::place(l, left, top, width, 255);
        controls_ << l;
        return l;
    };
    const auto box = [&](const char* name, int left, int top, int width) {
        auto* t = new ui::TextBox(form);
        t->setObjectName(QLatin1String(name));
        ui::setSpokenName(t, lastCaption);
        ui::place(t, left, top, width, 300);
        controls_ << t;
        return t;
    };
    // All three buttons share one row and one size; only the left edge differs.
    const auto button = [&](const char* name, const QString& caption, int left) {
        auto* b = new ui::CommandButton(caption, form);
        b->setObjectName(QLatin1String(name));
        ui::place(b, left, 5535, 735, 375);
        controls_ << b;
        return b;
    };
    label(QStringLiteral("タブ"), 240, 600, 465);
    tabChooser_ = new ui::ComboBox(ui::ComboBox::Style::ListOnly, form);
    tabChooser_->setObjectName(QLatin1String(names::kFixedTabChooser));
    // The combo boxes are not made through box(), so their spoken names are set here directly.
    ui::setSpokenName(tabChooser_, QStringLiteral("タブ"));
    ui::place(tabChooser_, 720, 540, 2055, 300);
    controls_ << tabChooser_;

    list_ = new ui::FlexGrid(1, int(kHeadings.size()), 1, 0, form);
    list_->setObjectName(QLatin1String(names::kFixedList));
    ui::setSpokenName(list_, QStringLiteral("固定費一覧"));
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Whole rows are selected, so the current index's row alone identifies a line.
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    ui::place(list_, 240, 960, 5055, 3135);
    controls_ << list_;

    label(QStringLiteral("カテゴリ"), 240, 4260, 735);
    category_ = new ui::ComboBox(ui::ComboBox::Style::ListOnly, form);
    category_->setObjectName(QLatin1String(names::kFixedCategory));
    ui::setSpokenName(category_, QStringLiteral("カテゴリ"));
    ui::place(category_, 975, 4215, 1695, 300);
    controls_ << category_;
    label(QStringLiteral("用途"), 2760, 4260, 495);
    purpose_ = box(names::kFixedPurpose, 3255, 4215, 2040);
    label(QStringLiteral("金額"), 240, 4680, 735);
    amount_ = box(names::kFixedAmount, 975, 4635, 1215);
    amount_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label(QStringLiteral("日"), 2280, 4680, 300);
    day_ = box(names::kFixedDay, 2580, 4635, 615);
    label(QStringLiteral("間隔"), 3285, 4680, 495);
    every_ = box(names::kFixedEvery, 3780, 4635, 495);
    label(QStringLiteral("か月ごと"), 4320, 4680, 975);
    label(QStringLiteral("開始月"), 240, 5100, 735);
    first_ = box(names::kFixedFirst, 975, 5055, 1215);
    label(QStringLiteral("終了月"), 2280, 5100, 735);
    last_ = box(names::kFixedLast, 3015, 5055, 1215);
    addButton_ = button(names::kFixedAdd, QStringLiteral("追加"), 2640);
    changeButton_ = button(names::kFixedChange, QStringLiteral("変更"), 3360);
    deleteButton_ = button(names::kFixedDelete, QStringLiteral("削除"), 4080);
    auto* note = label(QStringLiteral("日は1～31、または「月末」（月の日数より大きい日は月末）。\n"
                                      "間隔は1で毎月、12で毎年。月は 2025/04 の形。終了月は空欄で期限なし。"),
                       240, 6015, 5055);
    note->setFont(ui::programFont(9));
    note->setWordWrap(true);
    // The note is placed again, taller than label() allows, so that its two wrapped lines fit.
    ui::place(note, 240, 6015, 5055, 600);

    // The tab list is read again each time the drop-down opens, so tabs added or renamed on the
    // tab page appear here.
    connect(tabChooser_, &ui::ComboBox::aboutToShowPopup, this, &FixedCostPage::chooserOpening);
    connect(tabChooser_, &ui::ComboBox::activated, this, [this] { showTab(tabChooser_->currentText()); });
    // Grid row r shows lines_[r - 1]; choosing the heading row gives -1, which showLine ignores.
    connect(list_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& now) { showLine(now.row() - 1); });
    connect(addButton_, &QPushButton::clicked, this, &FixedCostPage::add);
    connect(changeButton_, &QPushButton::clicked, this, &FixedCostPage::change);
    connect(deleteButton_, &QPushButton::clicked, this, &FixedCostPage::remove);
    showList();
}

void FixedCostPage::setShown(bool shown) {
    // Every control made in the constructor, the note and the captions included, follows the
    // page's visibility.
    for (QWidget* w : controls_) w->setVisible(shown);
}

// Refills the chooser while keeping the current choice. If that tab is no longer listed, findText
// gives -1 and the chooser shows nothing, but shownTab_ stays as it was until another tab is
// chosen.
void FixedCostPage::chooserOpening() {
    const QString chosen = tabChooser_->currentText();
    tabChooser_->clearAll();
    tabChooser_->addItems(tabNames_());
    tabChooser_->setCurrentIndex(tabChooser_->findText(chosen));
}

void FixedCostPage::showTab(const QString& tab) {
    if (!shownTab_.isEmpty()) {
        // order_ records each tab once, when it is first left, and edits() returns the tabs in
        // that order.
        if (!kept_.contains(shownTab_)) order_ << shownTab_;
        kept_.insert(shownTab_, lines_);
    }
    shownTab_ = tab;
    lines_.clear();
    category_->clearAll();
    if (!tab.isEmpty()) {
        const store::Result<void> read = store::attempt([&] {
            db::Connection& c = ledger_.connection();
            // A tab shown before comes back with its unregistered edits from kept_, not from the
            // ledger. The category list takes only categories whose start is store::kNoRange and
            // whose name is not empty; the blank first item lets a line have no category.
            lines_ = kept_.contains(tab) ? kept_.value(tab) : store::storedFixedCosts(c, tab);
            category_->addItem(QString());
            for (const store::CategoryLine& line : store::readTabCategories(c, tab).lines)
                if (line.start == store::kNoRange && !line.name.isEmpty()) category_->addItem(line.name);
        });
        // On failure shownTab_ is cleared, so this tab is neither kept nor returned by edits(),
        // and accept() refuses add and change until a tab loads.
        if (!read) {
            ui::MessageBox::failure(form_, QStringLiteral("固定費を読み込めませんでした。"), read.reason());
            shownTab_.clear();
        }
    }
    category_->setCurrentIndex(-1);
    showList();
    clearFields();
}

void FixedCostPage::showList() {
    // There is always at least one data row below the headings: 0 lines give 2 rows, and 3 lines
    // give 4.
    list_->setRowCount(1 + int(qMax<qsizetype>(lines_.size(), 1)));
    list_->clear();
    // The headings and widths are written again after clear() on every redraw.
    for (int c = 0; c < kHeadings.size(); ++c) {
        list_->setTwipsColumnWidth(c, kWidths[c]);
        list_->setText(0, c, kHeadings[c]);
    }
    for (int i = 0; i < lines_.size(); ++i) {
        const store::FixedCostLine& l = lines_[i];
        // Cells show the line's text as it is, except the amount, which store::groupDigits formats
        // for display.
        const QStringList cells = {l.category, l.purpose, store::groupDigits(l.amount), l.day, l.every, l.first, l.last};
        for (int c = 0; c < cells.size(); ++c) list_->setText(i + 1, c, cells[c]);
    }
}

// Resets the fields for a new line: interval 1, the first month set to the current month through
// store::shownMonth, and everything else empty.
void FixedCostPage::clearFields() {
    category_->setCurrentIndex(-1);
    for (ui::TextBox* t : {purpose_, amount_, day_, last_}) t->setText(QString());
    every_->setText(QStringLiteral("1"));
    first_->setText(store::shownMonth(today_().toString(QStringLiteral("yyyyMM"))));
}

void FixedCostPage::showLine(int row) {
    // row is an index into lines_; the heading row, or the blank row of an empty list, leaves the
    // fields as they are.
    if (row < 0 || row >= lines_.size()) return;
    const store::FixedCostLine& l = lines_[row];
    category_->setCurrentIndex(category_->findText(l.category));
    // A category no longer on the tab still shows what is stored.
    if (category_->currentIndex() < 0 && !l.category.isEmpty()) {
        // The added item stays in the chooser until the next showTab clears it.
        category_->addItem(l.category);
        category_->setCurrentIndex(category_->count() - 1);
    }
    purpose_->setText(l.purpose);
    amount_->setText(l.amount);
    day_->setText(l.day);
    every_->setText(l.every);
    first_->setText(l.first);
    last_->setText(l.last);
}

int FixedCostPage::chosenRow() const {
    // The result is -1 when nothing is current (row -1 becomes -2), when the heading is chosen, or
    // when the blank row is chosen.
    const int row = list_->currentIndex().row() - 1;
    return row >= 0 && row < lines_.size() ? row : -1;
}

store::FixedCostLine FixedCostPage::fields() const {
    store::FixedCostLine l;
    l.category = category_->currentText();
    l.purpose = purpose_->text().trimmed();
    l.amount = amount_->text().trimmed();
    l.day = day_->text().trimmed();
    l.every = every_->text().trimmed();
    l.first = first_->text().trimmed();
    l.last = last_->text().trimmed();
    // Kept as the ledger will read them back.
    if (const auto a = store::readWholeAmount(l.amount); a && !a->tooLarge && !a->fraction) l.amount = QString::number(a->value);
    if (const auto m = store::readMonth(l.first)) l.first = store::shownMonth(*m);
    if (const auto m = store::readMonth(l.last)) l.last = store::shownMonth(*m);
    return l;
}

bool FixedCostPage::accept(const store::FixedCostLine& line, int row) {
    if (shownTab_.isEmpty()) {
        ui::MessageBox::notice(form_, QStringLiteral("タブを選んでください。"));
        return false;
    }
    if (const std::optional<QString> fault = store::fixedCostFault(line)) {
        // row is zero-based and the message shows it one-based: a new line on a tab with 3 lines
        // is reported as row 4.
        ui::MessageBox::notice(form_, QStringLiteral("%1（%2行目）。").arg(*fault).arg(row + 1));
        return false;
    }
    return true;
}

void FixedCostPage::add() {
    const store::FixedCostLine line = fields();
    if (!accept(line, int(lines_.size()))) return;
    // The line is appended in memory only; the ledger is written at registration.
    lines_.append(line);
    showList();
    clearFields();
}

void FixedCostPage::change() {
    const int row = chosenRow();
    if (row < 0) return;
    store::FixedCostLine line = fields();
    // fields() leaves id at its default, so the chosen line's id is copied in before the line
    // replaces it. The fields keep showing the changed line.
    line.id = lines_[row].id;
    if (!accept(line, row)) return;
    lines_[row] = line;
    showList();
}

void FixedCostPage::remove() {
    const int row = chosenRow();
    if (row < 0) return;
    // The line is removed from the in-memory list only, and the fields are cleared because the
    // line they showed is gone.
    lines_.removeAt(row);
    showList();
    clearFields();
}

QList<store::FixedCostPageEdit> FixedCostPage::edits() {
    // The shown tab is stored as showTab does; the contains check keeps order_ free of repeats, so
    // a second call returns the same list.
    if (!shownTab_.isEmpty()) {
        if (!kept_.contains(shownTab_)) order_ << shownTab_;
        kept_.insert(shownTab_, lines_);
    }
    QList<store::FixedCostPageEdit> out;
    for (const QString& tab : order_) out.append({tab, kept_.value(tab)});
    return out;
}

} // namespace settings
