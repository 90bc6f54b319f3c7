/*
 * Shows one tab's budgets at a time in kLines fixed rows and keeps what the user entered per tab
 * in kept_, listing the tabs in order_. Choosing a tab first saves the shown rows with keepShown.
 * The new tab then comes from kept_, or the first time from the ledger's categories and stored
 * budgets. edits keeps the shown tab too and returns every kept tab for registration; the tab
 * chooser is refilled from tabNames_ each time it opens.
 */
#include "settings/BudgetPage.h"
#include "platform/ui/SpokenName.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/TextBox.h"
#include "store/Result.h"
#include "store/Session.h"
#include "store/SettingsStore.h"

namespace settings {

namespace {

// Captions share a bold 9-point font and a 255-twip height; align gets vertical centring added to
// the given horizontal alignment.
ui::Label* label(QWidget* form, const QString& name, const QString& caption, int left, int top, int width,
                 Qt::Alignment align = Qt::AlignLeft) {
    auto* l = new ui::Label(form);
    l->setObjectName(name);
    l->setText(caption);
    l->setFont(ui::programFont(9, true));
    l->setAlignment(align | Qt::AlignVCenter);
    ui::place(l, left, top, width, 255);
    return l;
}

} // namespace

BudgetPage::BudgetPage(store::Session& ledger, QWidget* form, std::function<QStringList()> tabNames)
    : QObject(form), ledger_(ledger), form_(form), tabNames_(std::move(tabNames)) {
    tabCaption_ = label(form, QLatin1String(names::kBudgetTabCaption), QStringLiteral("タブ"), 240, 600, 465);
    tabChooser_ = new ui::ComboBox(ui::ComboBox::Style::ListOnly, form);
    tabChooser_->setObjectName(QLatin1String(names::kBudgetTabChooser));
    ui::setSpokenName(tabChooser_, QStringLiteral("タブ"));
    ui::place(tabChooser_, 720, 540, 2055, 300);
    categoryHeading_ = label(form, QLatin1String(names::kBudgetCategoryHeading), QStringLiteral("カテゴリ"), 240, 960,
                             1695, Qt::AlignHCenter);
    amountHeading_ = label(form, QLatin1String(names::kBudgetAmountHeading), QStringLiteral("月の予算"), 2040, 960,
                           1815, Qt::AlignHCenter);
    carryHeading_ = label(form, QLatin1String(names::kBudgetCarryHeading), QStringLiteral("繰越"), 3960, 960, 735,
                          Qt::AlignHCenter);
    for (int i = 0; i < kLines; ++i) {
        const int top = 1200 + 300 * i;
        Line& l = lines_[size_t(i)];
        l.category = new ui::Label(form);
        l.category->setObjectName(names::budgetCategory(i));
        l.category->setFont(ui::programFont(11.25));
        l.category->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l.category->setBackgroundColor(QColor(255, 255, 192));
        ui::place(l.category, 240, top + 15, 1695, 270);
        l.amount = new ui::TextBox(form);
        l.amount->setObjectName(names::budgetAmount(i));
        ui::setSpokenName(l.amount, QStringLiteral("予算"), i);
        l.amount->setFont(ui::programFont(11.25));
        l.amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        ui::place(l.amount, 2040, top, 1815, 300);
        l.carry = new ui::CheckBox(form);
        l.carry->setObjectName(names::budgetCarry(i));
        ui::setSpokenName(l.carry, QStringLiteral("繰越"), i);
        ui::place(l.carry, 4215, top + 15, 255, 255);
    }
    connect(tabChooser_, &ui::ComboBox::aboutToShowPopup, this, &BudgetPage::chooserOpening);
    connect(tabChooser_, &ui::ComboBox::activated, this, [this] { showTab(tabChooser_->currentText()); });
}

void BudgetPage::setShown(bool shown) {
    for (QWidget* w : std::initializer_list<QWidget*>{tabCaption_, tabChooser_, categoryHeading_, amountHeading_,
                                                      carryHeading_})
        w->setVisible(shown);
    for (const Line& l : lines_) {
        // A row with no category is hidden with its amount and carry, so only the tab's own
        // categories appear.
        const bool used = !l.category->text().isEmpty();
        l.category->setVisible(shown && used);
        l.amount->setVisible(shown && used);
        l.carry->setVisible(shown && used);
    }
}

void BudgetPage::chooserOpening() {
    const QString chosen = tabChooser_->currentText();
    tabChooser_->clearAll();
    tabChooser_->addItems(tabNames_());
    // The earlier choice is kept by text; if that tab is gone, findText gives -1 and nothing is
    // selected.
    tabChooser_->setCurrentIndex(tabChooser_->findText(chosen));
}

void BudgetPage::keepShown() {
    if (!tabShown_) return;
    store::BudgetPageEdit edit;
    edit.tab = shownTab_;
    for (const Line& l : lines_) {
        // The first empty category ends the lines, since showTab fills the rows from the top with
        // no gaps.
        if (l.category->text().isEmpty()) break;
        edit.lines.append({l.category->text(), l.amount->text(), l.carry->isChecked()});
    }
    // A tab is added to order_ only when first kept, so edits lists tabs in the order they were
    // first kept.
    if (!kept_.contains(shownTab_)) order_ << shownTab_;
    kept_.insert(shownTab_, edit);
}

void BudgetPage::showTab(const QString& tab) {
    keepShown();
    // Rows are cleared first, so a tab with fewer categories shows none of the previous tab's.
    for (const Line& l : lines_) {
        l.category->setText(QString());
        l.amount->setText(QString());
        l.carry->setChecked(false);
    }
    shownTab_ = tab;
    // An empty tab name shows nothing and is never kept.
    tabShown_ = !tab.isEmpty();
    // value gives an empty edit for a tab not yet kept; that edit is then filled from the ledger
    // below.
    store::BudgetPageEdit edit = kept_.value(tab);
    if (!kept_.contains(tab) && tabShown_) {
        const store::Result<void> read = store::attempt([&] {
            db::Connection& c = ledger_.connection();
            const QList<store::Budget> stored = store::storedBudgets(c, tab);
            for (const store::CategoryLine& line : store::readTabCategories(c, tab).lines) {
                // Aggregate rows total other rows; only ordinary categories take a budget.
                if (line.start != store::kNoRange || line.name.isEmpty()) continue;
                store::BudgetLine b{line.name, QString(), false};
                for (const store::Budget& s : stored)
                    if (s.category.trimmed() == line.name.trimmed()) {
                        b.amount = QString::number(s.amount);
                        b.carry = s.carry;
                        break;
                    }
                edit.lines.append(b);
            }
        });
        if (!read) {
            ui::MessageBox::failure(form_, QStringLiteral("予算を読み込めませんでした。"), read.reason());
            // Left unmarked, the failed tab is not kept as an empty edit, and choosing it again
            // reads the ledger again.
            tabShown_ = false;
            return;
        }
    }
    // Only the first kLines lines fit the rows, and keepShown reads back the rows alone, so any
    // lines beyond them are neither shown nor kept.
    for (int i = 0; i < edit.lines.size() && i < kLines; ++i) {
        const Line& l = lines_[size_t(i)];
        l.category->setText(edit.lines[i].category);
        l.amount->setText(edit.lines[i].amount);
        l.carry->setChecked(edit.lines[i].carry);
    }
    setShown(true);
}

QList<store::BudgetPageEdit> BudgetPage::edits() {
    // The shown tab is kept first, so its latest entries are in the result.
    keepShown();
    QList<store::BudgetPageEdit> out;
    for (const QString& tab : order_) out << kept_.value(tab);
    return out;
}

} // namespace settings
