/*
 * Lays out the tab chooser, the monthly-clearing controls and kLines rows of names and range
 * choosers, and moves one tab at a time between them and the store. Opening the tab chooser stores
 * the page shown with storeCategoryPage before the list is refilled. Choosing a tab clears the
 * rows and reads that tab with readTabCategories. A range is held as the index of a line above;
 * the choosers show names, rebuilt from the lines above whenever they open, and boundOf and
 * selectBound convert between the two.
 */
#include "settings/CategoryPage.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/SpokenName.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/TextBox.h"
#include "store/Result.h"
#include "store/Session.h"

namespace settings {

namespace {

ui::Label* label(QWidget* form, const QString& name, const QString& caption, int left, int top, int width,
                 int height) {
    auto* l = new ui::Label(form);
    l->setObjectName(name);
    l->setText(caption);
    l->setFont(ui::programFont(9, true));
    ui::place(l, left, top, width, height);
    return l;
}

ui::ComboBox* combo(QWidget* form, const QString& name, int left, int top, int width) {
    auto* c = new ui::ComboBox(ui::ComboBox::Style::ListOnly, form);
    c->setObjectName(name);
    ui::place(c, left, top, width, 300);
    return c;
}

// Adding to an empty list selects its first entry; the page wants the chooser's own choice.
void setItems(ui::ComboBox* c, const QStringList& items, int keep) {
    c->clearAll();
    c->addItems(items);
    // A keep outside the refilled list, -1 included, leaves nothing selected.
    c->setCurrentIndex(keep >= 0 && keep < c->count() ? keep : -1);
}

} // namespace

CategoryPage::CategoryPage(store::Session& ledger, QWidget* form, std::function<QStringList()> tabNames)
    : QObject(form), ledger_(ledger), form_(form), tabNames_(std::move(tabNames)) {
    tabCaption_ = label(form, QLatin1String(names::kTabCaption), QStringLiteral("タブ"), 240, 600, 465, 255);
    tabChooser_ = combo(form, QLatin1String(names::kTabChooser), 720, 540, 2055);
    monthlyCaption_ =
        label(form, QLatin1String(names::kMonthlyCaption), QStringLiteral("月次クリア"), 2850, 600, 975, 255);
    monthlyClosingCheck_ = new ui::CheckBox(form);
    monthlyClosingCheck_->setObjectName(QLatin1String(names::kMonthlyClosingCheck));
    ui::place(monthlyClosingCheck_, 3720, 570, 255, 255);
    everyMonthCaption_ =
        label(form, QLatin1String(names::kEveryMonthCaption), QStringLiteral("毎月"), 4080, 600, 405, 255);
    closingDayChooser_ = combo(form, QLatin1String(names::kClosingDayChooser), 4500, 540, 615);
    dayCaption_ = label(form, QLatin1String(names::kDayCaption), QStringLiteral("日"), 5130, 600, 255, 255);
    ui::setSpokenName(tabChooser_, QStringLiteral("タブ"));
    ui::setSpokenName(monthlyClosingCheck_, QStringLiteral("月次クリア"));
    ui::setSpokenName(closingDayChooser_, QStringLiteral("締め日"));

    categoryHeading_ =
        label(form, QLatin1String(names::kCategoryHeading), QStringLiteral("カテゴリ"), 240, 960, 1695, 255);
    rangeHeading_ =
        label(form, QLatin1String(names::kRangeHeading), QStringLiteral("集計範囲指定"), 2160, 960, 3135, 255);
    categoryHeading_->setAlignment(Qt::AlignCenter);
    rangeHeading_->setAlignment(Qt::AlignCenter);

    for (int i = 0; i < kLines; ++i) {
        const int top = 1200 + 300 * i;
        Line& l = lines_[size_t(i)];
        l.name = new ui::TextBox(form);
        l.name->setObjectName(names::lineName(i));
        l.name->setFont(ui::programFont(11.25));
        ui::place(l.name, 240, top, 1695, 300);
        l.start = combo(form, names::rangeStart(i), 2040, top, 1455);
        l.tilde = label(form, names::rangeTilde(i), QStringLiteral("～"), 3480, top, 375, 255);
        l.tilde->setFont(ui::programFont(11.25, true));
        l.tilde->setAlignment(Qt::AlignCenter);
        l.end = combo(form, names::rangeEnd(i), 3840, top, 1455);
        ui::setSpokenName(l.name, QStringLiteral("カテゴリ"), i);
        ui::setSpokenName(l.start, QStringLiteral("集計範囲の開始"), i);
        ui::setSpokenName(l.end, QStringLiteral("集計範囲の終了"), i);
        // Each range chooser is refilled just before its list opens, so it offers the names above
        // as they are typed now.
        connect(l.start, &ui::ComboBox::aboutToShowPopup, this, [this, i] { rebuildRange(lines_[size_t(i)].start, i); });
        connect(l.end, &ui::ComboBox::aboutToShowPopup, this, [this, i] { rebuildRange(lines_[size_t(i)].end, i); });
    }

    connect(tabChooser_, &ui::ComboBox::aboutToShowPopup, this, &CategoryPage::chooserOpening);
    connect(tabChooser_, &ui::ComboBox::activated, this, [this] { showTab(tabChooser_->currentText()); });
}

void CategoryPage::fillDays() {
    // Index 0 is the empty entry, so index d is day d: choosing "15" gives currentIndex 15, which
    // shownEdit stores as closingDay.
    QStringList days{QString()};
    for (int d = 1; d <= 31; ++d) days << QString::number(d);
    setItems(closingDayChooser_, days, -1);
}

void CategoryPage::setShown(bool shown) {
    for (QWidget* w : std::initializer_list<QWidget*>{tabCaption_, tabChooser_, monthlyCaption_, monthlyClosingCheck_,
                                                      everyMonthCaption_, closingDayChooser_, dayCaption_,
                                                      categoryHeading_, rangeHeading_})
        w->setVisible(shown);
    for (const Line& l : lines_) {
        l.name->setVisible(shown);
        l.start->setVisible(shown);
        l.tilde->setVisible(shown);
        l.end->setVisible(shown);
    }
}

qlonglong CategoryPage::boundOf(const ui::ComboBox* chooser) {
    // Both the empty entry (0) and no selection (-1) give kNoRange.
    const int p = chooser->currentIndex();
    // Entry p names line p - 1: only an unbroken run of lines from the top is stored.
    return p >= 1 ? p - 1 : store::kNoRange;
}

store::CategoryPageEdit CategoryPage::shownEdit() const {
    store::CategoryPageEdit edit;
    // The tab comes from the chooser's text, which is empty after rebuildChooser until a tab is
    // chosen.
    edit.tab = tabChooser_->currentText();
    // All kLines rows go in, empty ones included.
    for (const Line& l : lines_) edit.lines.append({l.name->text(), boundOf(l.start), boundOf(l.end)});
    edit.monthly = monthlyClosingCheck_->isChecked();
    edit.closingDay = closingDayChooser_->currentIndex();
    return edit;
}

void CategoryPage::rebuildChooser() { setItems(tabChooser_, tabNames_(), -1); }

void CategoryPage::chooserOpening() {
    // Stores the page under the chooser's current text before the refill clears that text.
    const store::Result<void> kept = store::attempt([&] { store::storeCategoryPage(ledger_.connection(), shownEdit()); });
    if (!kept) {
        // The page keeps its tab and lines, so nothing the user typed is lost.
        ui::MessageBox::failure(form_, QStringLiteral("カテゴリ設定を一時保存できませんでした。"), kept.reason());
        return;
    }
    // The chooser is refilled only after the store succeeded.
    rebuildChooser();
}

void CategoryPage::showTab(const QString& tab) {
    for (const Line& l : lines_) {
        l.name->setText(QString());
        // An emptied range chooser has nothing selected, so a line read back with kNoRange, which
        // selectBound skips, stays without a range.
        l.start->clearAll();
        l.end->clearAll();
    }
    monthlyClosingCheck_->setChecked(false);
    // A tab without a stored day must not show, and later store, the previous tab's.
    closingDayChooser_->setCurrentIndex(-1);

    const store::Result<store::TabCategories> read =
        store::attempt([&] { return store::readTabCategories(ledger_.connection(), tab); });
    if (!read) {
        ui::MessageBox::failure(form_, QStringLiteral("カテゴリ設定を読み込めませんでした。"), read.reason());
        return;
    }
    const store::TabCategories& stored = *read;
    // Rows fill from the top, so when selectBound runs for line i, the names of the lines above it
    // are already set.
    for (int i = 0; i < stored.lines.size() && i < kLines; ++i) {
        const Line& l = lines_[size_t(i)];
        l.name->setText(stored.lines[i].name);
        selectBound(l.start, i, stored.lines[i].start);
        selectBound(l.end, i, stored.lines[i].end);
    }
    monthlyClosingCheck_->setChecked(stored.monthly);
    if (const std::optional<int> k = stored.closingDay)
        closingDayChooser_->setCurrentIndex(*k >= 0 && *k < closingDayChooser_->count() ? *k : -1);
}

void CategoryPage::selectBound(ui::ComboBox* chooser, int line, qlonglong bound) {
    if (bound == store::kNoRange) return;
    rebuildRange(chooser, line);
    const QString name = bound >= 0 && bound < line ? lines_[size_t(bound)].name->text() : QString();
    if (name.isEmpty()) {
        chooser->setCurrentIndex(0);
        return;
    }
    // The first entry with that name, as the chooser offers it.
    for (int p = 1; p < chooser->count(); ++p)
        if (chooser->itemText(p) == name) {
            chooser->setCurrentIndex(p);
            return;
        }
    chooser->setCurrentIndex(0);
}

void CategoryPage::rebuildRange(ui::ComboBox* chooser, int line) {
    // The list always opens with the empty entry, which boundOf reads as no range.
    QStringList items{QString()};
    for (int j = 0; j < line; ++j) {
        const QString name = lines_[size_t(j)].name->text();
        if (!name.isEmpty()) items << name;
    }
    // Passing the current index keeps the earlier position when the new list is still long enough;
    // otherwise nothing is selected.
    setItems(chooser, items, chooser->currentIndex());
}

} // namespace settings
