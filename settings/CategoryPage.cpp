#include "settings/CategoryPage.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextBox.h"
#include "settings/DayNumber.h"
#include "store/Module1.h"
#include "store/Sql.h"

namespace settings {

namespace {
constexpr int kNoRange = 99;

ui::Label* label(QWidget* form, const QString& name, const QString& caption, int left, int top, int width,
                 int height) {
    auto* l = new ui::Label(form);
    l->setObjectName(name);
    l->setCaption(caption);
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
    c->Clear();
    c->addItems(items);
    c->setListIndex(keep >= 0 && keep < c->ListCount() ? keep : -1);
}
} // namespace

CategoryPage::CategoryPage(QWidget* form, std::function<QStringList()> tabNames)
    : QObject(form), form_(form), tabNames_(std::move(tabNames)) {
    label7_[0] = label(form, ui::arrayName("Label7", 0), QStringLiteral("タブ"), 240, 600, 465, 255);
    combo1_ = combo(form, QStringLiteral("Combo1"), 720, 540, 2055);
    label7_[3] = label(form, ui::arrayName("Label7", 3), QStringLiteral("月次クリア"), 2850, 600, 975, 255);
    check2_ = new ui::CheckBox(form);
    check2_->setObjectName(QStringLiteral("Check2"));
    ui::place(check2_, 3720, 570, 255, 255);
    label7_[1] = label(form, ui::arrayName("Label7", 1), QStringLiteral("毎月"), 4080, 600, 405, 255);
    combo4_ = combo(form, QStringLiteral("Combo4"), 4500, 540, 615);
    label7_[2] = label(form, ui::arrayName("Label7", 2), QStringLiteral("日"), 5130, 600, 255, 255);

    label2_ = label(form, QStringLiteral("Label2"), QStringLiteral("カテゴリ"), 240, 960, 1695, 255);
    label3_ = label(form, QStringLiteral("Label3"), QStringLiteral("集計範囲指定"), 2160, 960, 3135, 255);
    label2_->setAlignment(Qt::AlignCenter);
    label3_->setAlignment(Qt::AlignCenter);

    for (int i = 0; i < kLines; ++i) {
        const int top = 1200 + 300 * i;
        Line& l = lines_[size_t(i)];
        l.name = new ui::TextBox(form);
        l.name->setObjectName(ui::arrayName("Text1", i));
        l.name->setFont(ui::programFont(11.25));
        ui::place(l.name, 240, top, 1695, 300);
        l.start = combo(form, ui::arrayName("Combo2", i), 2040, top, 1455);
        l.tilde = label(form, ui::arrayName("Label9", i), QStringLiteral("～"), 3480, top, 375, 255);
        l.tilde->setFont(ui::programFont(11.25, true));
        l.tilde->setAlignment(Qt::AlignCenter);
        l.end = combo(form, ui::arrayName("Combo3", i), 3840, top, 1455);
        connect(l.start, &ui::ComboBox::DropDown, this, [this, i] { rebuildRange(lines_[size_t(i)].start, i); });
        connect(l.end, &ui::ComboBox::DropDown, this, [this, i] { rebuildRange(lines_[size_t(i)].end, i); });
    }

    connect(combo1_, &ui::ComboBox::DropDown, this, &CategoryPage::chooserOpening);
    connect(combo1_, &ui::ComboBox::Click, this, [this] { loadTab(combo1_->Text()); });
}

void CategoryPage::fillDays() {
    QStringList days{QString()};
    for (int d = 1; d <= 31; ++d) days << QString::number(d);
    setItems(combo4_, days, -1);
}

void CategoryPage::setShown(bool shown) {
    for (ui::Label* l : label7_) l->setVisible(shown);
    combo1_->setVisible(shown);
    check2_->setVisible(shown);
    combo4_->setVisible(shown);
    label2_->setVisible(shown);
    label3_->setVisible(shown);
    for (const Line& l : lines_) {
        l.name->setVisible(shown);
        l.start->setVisible(shown);
        l.tilde->setVisible(shown);
        l.end->setVisible(shown);
    }
}

QString CategoryPage::dayText() const {
    const int i = combo4_->ListIndex();
    if (i < 0) return QStringLiteral("-1");
    if (i == 0) return QStringLiteral(" ");
    return QString::number(i);
}

QVariant CategoryPage::boundOf(const ui::ComboBox* chooser) {
    const int p = chooser->ListIndex();
    // Entry p names line p - 1: only an unbroken run of lines from the top is stored.
    return qlonglong(p >= 1 ? p - 1 : kNoRange);
}

void CategoryPage::storeShown(db::Connection& c) {
    const QString tab = combo1_->Text();
    if (tab.isEmpty()) return;
    c.execute(sql::kDeleteWorkRows, {tab});
    const int closing = check2_->Value();
    const QString day = dayText();
    for (int i = 0; i < kLines; ++i) {
        const Line& l = lines_[size_t(i)];
        if (l.name->Text().isEmpty()) break;
        c.execute(sql::kInsertWorkRow,
                  {i + 1, tab, l.name->Text(), boundOf(l.start), boundOf(l.end), closing, day});
    }
}

void CategoryPage::rebuildChooser() { setItems(combo1_, tabNames_(), -1); }

void CategoryPage::chooserOpening() {
    try {
        db::Connection& c = Module1::db();
        db::Transaction t(c);
        storeShown(c);
        t.commit();
    } catch (const db::DbError& e) {
        // The page keeps its tab and lines, so nothing the user typed is lost.
        ui::MessageBox::failure(form_, QStringLiteral("カテゴリ設定を一時保存できませんでした。"), e.message());
        return;
    }
    rebuildChooser();
}

void CategoryPage::loadTab(const QString& tab) {
    for (const Line& l : lines_) {
        l.name->setTextValue(QString());
        l.start->Clear();
        l.end->Clear();
    }
    check2_->setValue(0);
    // A tab without a stored day must not show, and later store, the previous tab's.
    combo4_->setListIndex(-1);

    try {
        db::Connection& c = Module1::db();
        db::Recordset work = c.query(sql::kSelectWorkRowsOrdered, {tab});
        if (!work.eof()) {
            for (int i = 0; i < kLines && !work.eof(); ++i, work.moveNext()) {
                loadLine(i, work, 5);
                selectDay(work.field(6));
            }
            return;
        }
        db::Recordset stored = c.query(sql::kSelectCategoriesOfTab, {tab});
        if (stored.eof()) return;
        for (int i = 0; i < kLines && !stored.eof(); ++i, stored.moveNext()) loadLine(i, stored, 6);
        const db::Recordset tool = c.query(sql::kSelectToolOfTab, {tab});
        if (!tool.eof()) selectDay(tool.field(2));
    } catch (const db::DbError& e) {
        ui::MessageBox::failure(form_, QStringLiteral("カテゴリ設定を読み込めませんでした。"), e.message());
    }
}

void CategoryPage::loadLine(int i, const db::Recordset& row, int flagColumn) {
    const Line& l = lines_[size_t(i)];
    l.name->setTextValue(row.text(2).trimmed());
    selectBound(l.start, i, row.field(3));
    selectBound(l.end, i, row.field(4));
    check2_->setValue(row.field(flagColumn).toLongLong() != 0 ? 1 : 0);
}

void CategoryPage::selectBound(ui::ComboBox* chooser, int line, const QVariant& bound) {
    if (bound.isNull() || bound.toLongLong() == kNoRange) return;
    rebuildRange(chooser, line);
    const qlonglong b = bound.toLongLong();
    const QString name = b >= 0 && b < line ? lines_[size_t(b)].name->Text() : QString();
    if (name.isEmpty()) {
        chooser->setListIndex(0);
        return;
    }
    // The first entry with that name, as the chooser offers it.
    for (int p = 1; p < chooser->ListCount(); ++p)
        if (chooser->List(p) == name) {
            chooser->setListIndex(p);
            return;
        }
    chooser->setListIndex(0);
}

void CategoryPage::selectDay(const QVariant& stored) {
    const std::optional<int> k = dayNumber(stored);
    if (!k) return;
    combo4_->setListIndex(*k >= 0 && *k < combo4_->ListCount() ? *k : -1);
}

void CategoryPage::rebuildRange(ui::ComboBox* chooser, int line) {
    QStringList items{QString()};
    for (int j = 0; j < line; ++j) {
        const QString name = lines_[size_t(j)].name->Text();
        if (!name.isEmpty()) items << name;
    }
    setItems(chooser, items, chooser->ListIndex());
}

} // namespace settings
