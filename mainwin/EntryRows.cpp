/*
 * Creates and runs the fifteen rows of category chooser, purpose box and amount field on the main
 * window. The category list is built lazily from the totals panel, and typed letters or digits
 * choose from it through the event filter. The purpose list is read from the ledger each time it
 * opens. Completions come from each category's remembered purposes, cached until reset. Every
 * change the user makes emits edited, and registerRows validates all rows, stores them through the
 * ledger and clears the stored rows.
 */
#include "mainwin/EntryRows.h"
#include "mainwin/MainWindow.h"
#include "mainwin/TextFold.h"
#include "platform/db/DbError.h"
#include "platform/ui/Clock.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/SpokenName.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/TextBox.h"
#include "store/Amount.h"
#include "store/Module1.h"
#include "store/Registration.h"
#include <QAbstractItemView>
#include <QCompleter>
#include <QEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStringListModel>
#include <algorithm>

namespace {

// A second part of a category's name typed within this time adds to the first.
constexpr int kTypingPauseMs = 1500;

// The digit 1 to 9 of a key's text (full-width too), else 0.
int rowDigit(const QString& text) {
    // Only a single character counts, so "12" gives 0 and picks no row.
    if (text.size() != 1) return 0;
    const int d = text.at(0).digitValue();
    return d >= 1 && d <= 9 ? d : 0;
}

// Text a key types: printable, not a space (which opens the list).
bool typesText(const QKeyEvent* e) {
    // A key held with Ctrl, Alt or Meta is a shortcut, not typing.
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    const QString t = e->text();
    return !t.isEmpty() && std::all_of(t.begin(), t.end(), [](QChar c) { return c.isPrint() && !c.isSpace(); });
}

} // namespace

EntryRows::EntryRows(QWidget* form, const TotalsPanel& panel) : QObject(form), form_(form), panel_(panel) {
    for (int i = 0; i < kRows; ++i) {
        // Rows stand 300 units apart from 1125, so row 2 starts at 1725.
        const int top = 1125 + 300 * i;
        auto* c = new ui::ComboBox(ui::ComboBox::Style::ListOnly, form);
        c->setObjectName(mainwin::names::entryCategory(i));
        c->setToolTip(QStringLiteral("数字の1～9で上からその番目のカテゴリを、文字を打つとその文字で始まるカテゴリを選びます"));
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

        // The category list fills once per reset, since fillCategories returns when it already has
        // items; the purpose list is read anew at each opening.
        connect(c, &ui::ComboBox::aboutToShowPopup, this, [this, i] { fillCategories(i); });
        connect(p, &ui::ComboBox::aboutToShowPopup, this, [this, i] { fillPurposes(i); });
        // The list is otherwise filled only when it opens; typing in the
        // closed box needs it too. A name typed through an input method
        // arrives as its committed text, so the box takes input methods.
        c->setAttribute(Qt::WA_InputMethodEnabled);
        // Both the closed box and its open list are filtered, so eventFilter sees keys in either.
        c->installEventFilter(this);
        c->view()->installEventFilter(this);

        // Every way the user changes a row reports edited: a pick, a typed amount or purpose, or a
        // taken completion.
        connect(c, &QComboBox::activated, this, &EntryRows::edited);
        connect(p, &QComboBox::activated, this, &EntryRows::edited);
        connect(a, &QLineEdit::textEdited, this, &EntryRows::edited);
        // Each edit of the purpose text also refreshes the completions under it.
        connect(p->lineEdit(), &QLineEdit::textEdited, this, [this, i](const QString& text) {
            emit edited();
            offerCompletions(i, text);
        });

        // Completions drop down under the purpose as the user types; the
        // text changes only when one is taken.
        auto* model = new QStringListModel(this);
        auto* completer = new QCompleter(model, p->lineEdit());
        completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
        completer->setMaxVisibleItems(10);
        completer->setWidget(p->lineEdit());
        // The list belongs to its box, as a drop-down's does, and goes with it.
        completer->popup()->setParent(p->lineEdit(), Qt::Popup);
        completer->popup()->setFont(p->font());
        // Taking a completion sets the purpose's text and counts as an edit.
        connect(completer, qOverload<const QString&>(&QCompleter::activated), this, [this, p](const QString& text) {
            p->setEditText(text);
            emit edited();
        });
        completer_[size_t(i)] = completer;
        completions_[size_t(i)] = model;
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
    const QEvent::Type type = event->type();
    // Only key presses and input-method events are handled; all other events pass on unchanged.
    if (type != QEvent::KeyPress && type != QEvent::InputMethod) return QObject::eventFilter(watched, event);
    for (int i = 0; i < kRows; ++i) {
        ui::ComboBox* c = category_[size_t(i)];
        if (watched == c) {
            // The list is filled first, so a typed letter or digit has items to choose from.
            fillCategories(i);
            if (type == QEvent::KeyPress) {
                const auto* key = static_cast<QKeyEvent*>(event);
                // Typed text is consumed, because typeCategory always returns true; the box never
                // sees the key itself.
                if (typesText(key)) return typeCategory(i, key->text());
            } else {
                const QString committed = static_cast<QInputMethodEvent*>(event)->commitString();
                // Only committed text picks; preedit text while composing passes on to the box.
                if (!committed.isEmpty()) return typeCategory(i, committed);
            }
            // Keys that type nothing, such as arrows or space, go on to the box as usual.
            break;
        }
        // In the open list a digit takes that row and closes it.
        if (watched == c->view() && type == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const int d = typesText(key) ? rowDigit(key->text()) : 0;
            // Non-digits are left to the open list's own key handling.
            if (d == 0) break;
            c->hidePopup();
            // Item 0 is the blank entry, so a digit counts from the first category: 3 picks the
            // third.
            pickCategory(i, d);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

bool EntryRows::typeCategory(int i, const QString& text) {
    // A digit picks by position and ends any name being typed.
    if (const int d = rowDigit(text)) {
        pickCategory(i, d);
        typedCategory_.clear();
        return true;
    }
    const ui::ComboBox* c = category_[size_t(i)];
    auto firstStartingWith = [c](const QString& typed) {
        const QString f = foldForMatch(typed);
        // The search starts at 1, so the blank item 0 is never matched.
        for (int k = 1; k < c->count(); ++k)
            if (foldForMatch(c->itemText(k)).startsWith(f)) return k;
        return -1;
    };
    // "娯" then "楽" committed one after the other make "娯楽".
    const bool goesOn = !typedCategory_.isEmpty() && typedAt_.isValid() && typedAt_.elapsed() < kTypingPauseMs;
    int k = goesOn ? firstStartingWith(typedCategory_ + text) : -1;
    typedCategory_ = k >= 0 ? typedCategory_ + text : text;
    if (k < 0) k = firstStartingWith(text);
    // The pause counts from each piece, so a third piece still joins when each gap is short.
    typedAt_.restart();
    // With no match the selection stays, and the key is still consumed.
    if (k >= 0) pickCategory(i, k);
    return true;
}

void EntryRows::pickCategory(int i, int index) {
    ui::ComboBox* c = category_[size_t(i)];
    fillCategories(i);
    // An index past the list, or the current one, changes nothing and emits no edited.
    if (index >= c->count() || index == c->currentIndex()) return;
    c->setCurrentIndex(index);
    emit edited();
}

void EntryRows::reset() {
    // Cached purposes are dropped so that completions read the ledger again after the rebuild.
    remembered_.clear();
    for (int i = 0; i < kRows; ++i) {
        completer_[size_t(i)]->popup()->hide();
        // Lists are emptied too, so fillCategories rebuilds them from the new panel at the next
        // opening or key.
        category_[size_t(i)]->clearAll();
        purpose_[size_t(i)]->clearAll();
        amount_[size_t(i)]->clear();
    }
}

void EntryRows::clearTexts() {
    for (int i = 0; i < kRows; ++i) {
        // Index -1 leaves the chooser blank while its list stays filled.
        category_[size_t(i)]->setCurrentIndex(-1);
        purpose_[size_t(i)]->setEditText(QString());
        amount_[size_t(i)]->clear();
    }
    // Emitted once for all rows together.
    emit edited();
}

void EntryRows::fillCategories(int i) {
    ui::ComboBox* c = category_[size_t(i)];
    // A non-empty list is kept until reset empties it.
    if (c->count() > 0) return;
    // The blank item 0 shifts each category to its panel position plus one: item 1 is panel row 0.
    c->addItem(QString());
    c->addItem(panel_[0].name);
    // The categories above the first aggregate one.
    for (size_t r = 1; r < panel_.size() && panel_[r].visible && !panel_[r].bold; ++r) c->addItem(panel_[r].name);
}

void EntryRows::fillPurposes(int i) {
    ui::ComboBox* p = purpose_[size_t(i)];
    // Any completion list is closed before the drop-down opens.
    completer_[size_t(i)]->popup()->hide();
    p->clearAll();
    const QString category = category_[size_t(i)]->currentText();
    // With no category chosen the list stays empty.
    if (category.isEmpty()) return;
    try {
        const QStringList purposes = store::recentPurposes(Module1::db(), currentTab(), category);
        p->addItems(purposes);
    } catch (const db::DbError& e) {
        // A read failure is reported, and the box still opens with an empty list.
        ui::MessageBox::failure(form_, QStringLiteral("利用用途の一覧を読み込めませんでした。"), e.reason());
    }
    // Filling an empty box makes its first item the text; the text stays as emptied.
    p->setCurrentIndex(-1);
    p->clearEditText();
}

const EntryRows::Remembered& EntryRows::remembered(const QString& category) {
    auto it = remembered_.find(category);
    // One ledger read per category until reset clears the cache.
    if (it != remembered_.end()) return *it;
    Remembered r;
    try {
        r.purposes = store::rememberedPurposes(Module1::db(), currentTab(), category);
    } catch (const db::DbError& e) {
        // Kept empty, so that the next keys do not ask again.
        ui::MessageBox::failure(form_, QStringLiteral("利用用途の候補を読み込めませんでした。"), e.reason());
    }
    // folded[k] is purposes[k] folded, kept index for index, so a match in one gives the entry in
    // the other.
    r.folded.reserve(r.purposes.size());
    for (const QString& s : r.purposes) r.folded << foldForMatch(s);
    // The reference returned points into remembered_ and holds only until the hash changes again.
    return *remembered_.insert(category, r);
}

QStringList EntryRows::completionsFor(int i, const QString& typed) {
    QStringList out;
    const QString category = category_[size_t(i)]->currentText();
    // Empty text or an unchosen category offers nothing and reads nothing from the ledger.
    if (typed.isEmpty() || category.isEmpty()) return out;
    const Remembered& r = remembered(category);
    const QString f = foldForMatch(typed);
    // Stops at kCompletions matches and keeps the remembered order.
    for (qsizetype k = 0; k < r.folded.size() && out.size() < kCompletions; ++k)
        if (r.folded[k].startsWith(f)) out << r.purposes[k];
    return out;
}

void EntryRows::offerCompletions(int i, const QString& typed) {
    QCompleter* completer = completer_[size_t(i)];
    const QStringList offered = completionsFor(i, typed);
    // Nothing to add when the text is already the one purpose offered.
    if (offered.isEmpty() || (offered.size() == 1 && offered.front() == typed)) {
        completer->popup()->hide();
        return;
    }
    // The model is replaced before complete(), so the popup shows the new list.
    completions_[size_t(i)]->setStringList(offered);
    completer->complete();
    // Nothing is taken until the user moves into the list: Enter keeps what was typed.
    completer->popup()->setCurrentIndex(QModelIndex());
}

QString EntryRows::currentTab() const {
    // Looked up by object name; without such a label the tab is empty.
    const auto* label = form_->findChild<QLabel*>(QLatin1String(mainwin::names::kCurrentTabLabel));
    return label ? label->text() : QString();
}

std::optional<EntryRows::Registered> EntryRows::registerRows(const QString& date, const QString& tab) {
    QList<store::EntryRow> rows;
    for (int i = 0; i < kRows; ++i)
        rows.append({category_[size_t(i)]->currentText(), purpose_[size_t(i)]->currentText(), amount_[size_t(i)]->text()});
    if (const std::optional<store::RowFault> fault = store::firstRowFault(rows)) {
        ui::MessageBox::notice(form_, fault->message);
        // The cursor goes where the message points.
        const int row = std::max(fault->row, 0);
        switch (fault->field) {
        case store::RowFault::Field::Category: category_[size_t(row)]->setFocus(); break;
        case store::RowFault::Field::Purpose: purpose_[size_t(row)]->setFocus(); break;
        case store::RowFault::Field::Amount:
            amount_[size_t(row)]->setFocus();
            amount_[size_t(row)]->selectAll();
            break;
        }
        return std::nullopt;
    }
    try {
        // A text returned here is shown as a notice, and the rows stay as typed.
        if (auto fault = store::registerEntryRows(Module1::db(), date, tab, ui::Clock::now(), rows)) {
            ui::MessageBox::notice(form_, *fault);
            return std::nullopt;
        }
    } catch (const db::DbError& e) {
        // Rolled back: nothing of it is stored and the rows stay as typed.
        ui::MessageBox::failure(form_, QStringLiteral("登録に失敗しました。何も記録されていません。"), e.reason());
        return std::nullopt;
    }
    Registered done;
    for (int i = 0; i < kRows; ++i) {
        // Rows without a category are neither counted nor cleared.
        if (rows[i].category.isEmpty()) continue;
        ++done.rows;
        // The total sums each stored row's normalised amount; an amount that does not normalise is
        // passed on as empty text.
        done.total += store::wholeAmount(store::normaliseAmount(rows[i].amount).value_or(QString()));
        // Index 0 is the blank item, so the chooser shows empty with its list kept, and the
        // purposes are emptied for the next category.
        category_[size_t(i)]->setCurrentIndex(0);
        purpose_[size_t(i)]->clearAll();
        amount_[size_t(i)]->clear();
    }
    return done;
}
