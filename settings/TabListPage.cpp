#include "settings/TabListPage.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/TextBox.h"
#include "store/Module1.h"
#include "store/Sql.h"

namespace settings {

namespace {
const QString kTitle = QStringLiteral("メッセージ");

ui::CommandButton* button(QWidget* form, const char* name, const QString& caption, int left, int top,
                          int width, int height) {
    auto* b = new ui::CommandButton(caption, form);
    b->setObjectName(QLatin1String(name));
    ui::place(b, left, top, width, height);
    return b;
}
} // namespace

TabListPage::TabListPage(QWidget* form) : QObject(form), form_(form) {
    grid_ = new ui::FlexGrid(1, 2, 0, 0, form);
    grid_->setObjectName(QStringLiteral("MSFlexGrid1"));
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui::place(grid_, 240, 840, 4575, 2895);

    up_ = button(form, "Command5", QStringLiteral("▲"), 4920, 2760, 375, 495);
    down_ = button(form, "Command6", QStringLiteral("▼"), 4920, 3240, 375, 495);
    up_->setFont(ui::programFont(12));
    down_->setFont(ui::programFont(12));

    text2_ = new ui::TextBox(form);
    text2_->setObjectName(QStringLiteral("Text2"));
    text2_->setFont(ui::programFont(11.25));
    ui::place(text2_, 1080, 3840, 3735, 300);

    add_ = button(form, "Command3", QStringLiteral("追加"), 2640, 4200, 735, 375);
    rename_ = button(form, "Command7", QStringLiteral("変更"), 3360, 4200, 735, 375);
    delete_ = button(form, "Command4", QStringLiteral("削除"), 4080, 4200, 735, 375);

    connect(add_, &QPushButton::clicked, this, &TabListPage::add);
    connect(rename_, &QPushButton::clicked, this, &TabListPage::rename);
    connect(delete_, &QPushButton::clicked, this, &TabListPage::remove);
    connect(up_, &QPushButton::clicked, this, &TabListPage::moveUp);
    connect(down_, &QPushButton::clicked, this, &TabListPage::moveDown);
}

void TabListPage::load(db::Connection& c) {
    // Wider than the grid, so the names column fills it.
    grid_->setColWidth(0, 6000);
    const db::Recordset rs = c.query(sql::kSelectTabs);
    if (rs.eof()) return;
    grid_->setRows(rs.recordCount());
    db::Recordset walk = rs;
    for (int k = 0; !walk.eof(); ++k, walk.moveNext()) {
        grid_->setRow(k);
        grid_->setCellAlignment(1);
        grid_->setTextValue(walk.text(1));
    }
}

void TabListPage::rowset() {
    grid_->setRow(0);
    grid_->setRowSel(0);
    grid_->setFocusRect(0);
}

void TabListPage::setShown(bool shown) {
    for (QWidget* w : {static_cast<QWidget*>(grid_), static_cast<QWidget*>(up_), static_cast<QWidget*>(down_),
                       static_cast<QWidget*>(text2_), static_cast<QWidget*>(delete_), static_cast<QWidget*>(add_),
                       static_cast<QWidget*>(rename_)})
        w->setVisible(shown);
}

QStringList TabListPage::names() const {
    QStringList out;
    for (int r = 0; r < grid_->Rows(); ++r) out << grid_->TextMatrix(r, 0);
    return out;
}

QStringList TabListPage::tabsToRegister() const {
    return isLoneEmptyRow() ? QStringList() : names();
}

bool TabListPage::isLoneEmptyRow() const {
    return grid_->Rows() == 1 && grid_->TextMatrix(0, 0).isEmpty();
}

void TabListPage::writeCurrent(const QString& name) {
    grid_->setCol(0);
    grid_->setCellAlignment(1);
    grid_->setTextValue(name);
}

void TabListPage::add() {
    const QString name = text2_->Text();
    if (name.isEmpty()) {
        ui::MessageBox::notice(form_, QStringLiteral("新規タブ名称が設定されていません。"));
        return;
    }
    if (isLoneEmptyRow()) {
        grid_->setRow(0);
    } else {
        grid_->setRows(grid_->Rows() + 1);
        grid_->setRow(grid_->Rows() - 1);
    }
    writeCurrent(name);
    text2_->setTextValue(QString());
}

void TabListPage::rename() {
    // After the last tab was deleted there is no row to rename.
    if (grid_->Rows() == 0) return;
    const QString oldName = grid_->TextMatrix(grid_->Row(), 0);
    const QString newName = text2_->Text();
    const QString question = QStringLiteral("タブ名称を'%1'→'%2'に変更します。よろしいですか。").arg(oldName, newName);
    if (ui::MessageBox::show(form_, question, ui::Buttons::YesNo, kTitle) != ui::Answer::Yes) return;

    // The stored settings of the old name travel to the new one through the
    // work table; registration then stores them under the new name.
    try {
        db::Connection& c = Module1::db();
        db::Transaction t(c);
        const db::Recordset tool = c.query(sql::kSelectToolOfTab, {oldName});
        const QString day = tool.eof() ? QStringLiteral(" ") : tool.text(2);
        for (db::Recordset rs = c.query(sql::kSelectCategoriesOfTab, {oldName}); !rs.eof(); rs.moveNext())
            c.execute(sql::kInsertWorkRow, {rs.field(0), newName, rs.field(2), rs.field(3), rs.field(4),
                                            rs.field(6).toLongLong() != 0 ? 1 : 0, day});
        t.commit();
    } catch (const db::DbError& e) {
        ui::MessageBox::failure(form_, QStringLiteral("タブ名称を変更できませんでした。"), e.message());
        return;
    }
    writeCurrent(newName);
}

void TabListPage::remove() {
    if (grid_->Rows() == 0) return;
    const int row = grid_->Row();
    const QString name = grid_->TextMatrix(row, 0);
    const QString question = QStringLiteral("'%1'を削除します。よろしいですか。").arg(name);
    if (ui::MessageBox::show(form_, question, ui::Buttons::YesNo, kTitle) != ui::Answer::Yes) return;
    for (int r = row + 1; r < grid_->Rows(); ++r) grid_->setTextMatrix(r - 1, 0, grid_->TextMatrix(r, 0));
    grid_->setRows(grid_->Rows() - 1);
    // The row keeps its place and so selects the name that followed.
    grid_->setRow(qMin(row, qMax(0, grid_->Rows() - 1)));
}

void TabListPage::swapWith(int other) {
    const int row = grid_->Row();
    const QString here = grid_->TextMatrix(row, 0);
    grid_->setTextMatrix(row, 0, grid_->TextMatrix(other, 0));
    grid_->setTextMatrix(other, 0, here);
    // The selection follows the moved name.
    grid_->setRow(other);
    grid_->setRowSel(other);
}

void TabListPage::moveUp() {
    if (grid_->Rows() == 0 || grid_->Row() == 0) return;
    swapWith(grid_->Row() - 1);
}

void TabListPage::moveDown() {
    if (grid_->Rows() == 0 || grid_->Row() >= grid_->Rows() - 1) return;
    swapWith(grid_->Row() + 1);
}

} // namespace settings
