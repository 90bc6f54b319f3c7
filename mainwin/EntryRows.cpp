#include "mainwin/EntryRows.h"
#include "mainwin/MainWindow.h"
#include "platform/db/DbError.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/SpokenName.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Clock.h"
#include "platform/ui/TextBox.h"
#include "store/Module1.h"
#include "store/Registration.h"
#include <QEvent>
#include <QLabel>
#include <algorithm>

EntryRows::EntryRows(QWidget* form, const TotalsPanel& panel) : QObject(form), form_(form), panel_(panel) {
    for (int i = 0; i < kRows; ++i) {
        const int top = 1125 + 300 * i;
        auto* c = new ui::ComboBox(ui::ComboBox::Style::ListOnly, form);
        c->setObjectName(mainwin::names::entryCategory(i));
        ui::place(c, 3120, top, 1335, 300);
        auto* p = new ui::ComboBox(ui::ComboBox::Style::Editable, form);
        p->setObjectName(mainwin::names::entryPurpose(i));
        ui::place(p, 4440, top, 2895, 300);
        auto* a = new ui::TextBox(form);
        a->setObjectName(mainwin::names::entryAmount(i));
        a->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        ui::place(a, 7320, top, 975, 300);
        category_[size_t(i)] = c;
        purpose_[size_t(i)] = p;
        amount_[size_t(i)] = a;
        ui::setSpokenName(c, QStringLiteral("カテゴリ"), i);
        ui::setSpokenName(p, QStringLiteral("用途"), i);
        ui::setSpokenName(a, QStringLiteral("金額"), i);

        connect(c, &ui::ComboBox::DropDown, this, [this, i] { fillCategories(i); });
        connect(p, &ui::ComboBox::DropDown, this, [this, i] { fillPurposes(i); });
        // The list is otherwise filled only when it opens; typing first
        // letters or arrow keys in the closed box need it too.
        c->installEventFilter(this);
    }
    // Row by row: category, purpose, amount.
    QWidget* previous = nullptr;
    for (int i = 0; i < kRows; ++i)
        for (QWidget* w : {static_cast<QWidget*>(category_[size_t(i)]), static_cast<QWidget*>(purpose_[size_t(i)]),
                           static_cast<QWidget*>(amount_[size_t(i)])}) {
            if (previous) QWidget::setTabOrder(previous, w);
            previous = w;
        }
}

QWidget* EntryRows::lastControl() const { return amount_[kRows - 1]; }

bool EntryRows::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto it = std::find(category_.begin(), category_.end(), watched);
        if (it != category_.end()) fillCategories(int(it - category_.begin()));
    }
    return QObject::eventFilter(watched, event);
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

void EntryRows::fillCategories(int i) {
    ui::ComboBox* c = category_[size_t(i)];
    if (c->ListCount() > 0) return;
    c->AddItem(QString());
    c->AddItem(panel_[0].name);
    // The categories above the first aggregate one.
    for (size_t r = 1; r < panel_.size() && panel_[r].visible && !panel_[r].bold; ++r) c->AddItem(panel_[r].name);
}

void EntryRows::fillPurposes(int i) {
    ui::ComboBox* p = purpose_[size_t(i)];
    p->Clear();
    const QString category = category_[size_t(i)]->Text();
    if (category.isEmpty()) return;
    try {
        const QStringList purposes = store::recentPurposes(Module1::db(), currentTab(), category);
        p->addItems(purposes);
    } catch (const db::DbError& e) {
        ui::MessageBox::failure(form_, QStringLiteral("利用用途の一覧を読み込めませんでした。"), e.reason());
    }
    // Filling an empty box makes its first item the text; the text stays as emptied.
    p->setCurrentIndex(-1);
    p->clearEditText();
}

QString EntryRows::currentTab() const {
    const auto* label = form_->findChild<QLabel*>(QLatin1String(mainwin::names::kCurrentTabLabel));
    return label ? label->text() : QString();
}

bool EntryRows::registerRows(const QString& date, const QString& tab) {
    QList<store::EntryRow> rows;
    for (int i = 0; i < kRows; ++i)
        rows.append({category_[size_t(i)]->Text(), purpose_[size_t(i)]->Text(), amount_[size_t(i)]->text()});
    try {
        if (auto fault = store::registerEntryRows(Module1::db(), date, tab, ui::Clock::now(), rows)) {
            ui::MessageBox::notice(form_, *fault);
            return false;
        }
    } catch (const db::DbError& e) {
        // Rolled back: nothing of it is stored and the rows stay as typed.
        ui::MessageBox::failure(form_, QStringLiteral("登録に失敗しました。何も記録されていません。"), e.reason());
        return false;
    }
    for (int i = 0; i < kRows; ++i) {
        if (rows[i].category.isEmpty()) continue;
        category_[size_t(i)]->setListIndex(0);
        purpose_[size_t(i)]->Clear();
        amount_[size_t(i)]->clear();
    }
    return true;
}
