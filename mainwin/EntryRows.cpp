#include "mainwin/EntryRows.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/TextBox.h"

EntryRows::EntryRows(QWidget* form, const TotalsPanel& panel) : QObject(form), form_(form), panel_(panel) {
    for (int i = 0; i < kRows; ++i) {
        const int top = 1125 + 300 * i;
        auto* c = new ui::ComboBox(ui::ComboBox::Style::ListOnly, form);
        c->setObjectName(ui::arrayName(QStringLiteral("Combo2"), i));
        ui::place(c, 3120, top, 1335, 300);
        auto* p = new ui::ComboBox(ui::ComboBox::Style::Editable, form);
        p->setObjectName(ui::arrayName(QStringLiteral("Combo3"), i));
        ui::place(p, 4440, top, 2895, 300);
        auto* a = new ui::TextBox(form);
        a->setObjectName(ui::arrayName(QStringLiteral("Text1"), i));
        a->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        ui::place(a, 7320, top, 975, 300);
        category_[size_t(i)] = c;
        purpose_[size_t(i)] = p;
        amount_[size_t(i)] = a;
    }
}

void EntryRows::reset() {
    for (int i = 0; i < kRows; ++i) {
        category_[size_t(i)]->Clear();
        purpose_[size_t(i)]->Clear();
        amount_[size_t(i)]->clear();
    }
}

void EntryRows::clearTexts() {
    for (int i = 0; i < kRows; ++i) {
        category_[size_t(i)]->setListIndex(-1);
        purpose_[size_t(i)]->setEditText(QString());
        amount_[size_t(i)]->clear();
    }
}

bool EntryRows::registerRows(const QString&, const QString&) { return false; }
void EntryRows::fillCategories(int) {}
void EntryRows::fillPurposes(int) {}
