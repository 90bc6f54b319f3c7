/*
 * Builds the tab list page's controls on the settings form and keeps the tab names only in the
 * grid's first column while they are edited. Add fills a lone empty row or appends one, delete
 * shifts the rows below it up, and the arrows swap the current name with a neighbour. Rename asks
 * first, then carries the old name's stored settings in the ledger's work table before it rewrites
 * the row. names() and tabsToRegister() read the grid back for registration, load fills it, and
 * setShown shows or hides all seven controls together.
 */
#include "settings/TabListPage.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/SpokenName.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/TextBox.h"
#include "store/Result.h"
#include "store/Session.h"
#include "store/SettingsStore.h"

namespace settings {

namespace {
const QString kTitle = QStringLiteral("メッセージ");

// Creates a command button on the form with its object name and caption, placed by ui::place at
// the given left, top, width and height.
ui::CommandButton* button(QWidget* form, const char* name, const QString& caption, int left, int top,
                          int width, int height) {
    auto* b = new ui::CommandButton(caption, form);
    b->setObjectName(QLatin1String(name));
    ui::place(b, left, top, width, height);
    return b;
}
} // namespace

TabListPage::TabListPage(store::Session& ledger, QWidget* form) : QObject(form), ledger_(ledger), form_(form) {
    tabGrid_ = new ui::FlexGrid(1, 2, 0, 0, form);
    tabGrid_->setObjectName(QLatin1String(names::kTabGrid));
    tabGrid_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    tabGrid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The horizontal scroll bar stays off because load makes the names column wider than this box,
    // so the column fills it without ever scrolling sideways.
    ui::place(tabGrid_, 240, 840, 4575, 2895);
    ui::setSpokenName(tabGrid_, QStringLiteral("タブ一覧"));

    // The arrows sit in a column to the right of the grid, one above the other.
    upButton_ = button(form, names::kUpButton, QStringLiteral("▲"), 4920, 2760, 375, 495);
    downButton_ = button(form, names::kDownButton, QStringLiteral("▼"), 4920, 3240, 375, 495);
    upButton_->setFont(ui::programFont(12));
    downButton_->setFont(ui::programFont(12));
    ui::setSpokenName(upButton_, QStringLiteral("上へ移動"));
    ui::setSpokenName(downButton_, QStringLiteral("下へ移動"));

    tabNameBox_ = new ui::TextBox(form);
    tabNameBox_->setObjectName(QLatin1String(names::kTabNameBox));
    tabNameBox_->setFont(ui::programFont(11.25));
    ui::place(tabNameBox_, 1080, 3840, 3735, 300);
    ui::setSpokenName(tabNameBox_, QStringLiteral("タブ名"));

    addButton_ = button(form, names::kAddButton, QStringLiteral("追加"), 2640, 4200, 735, 375);
    renameButton_ = button(form, names::kRenameButton, QStringLiteral("変更"), 3360, 4200, 735, 375);
    deleteButton_ = button(form, names::kDeleteButton, QStringLiteral("削除"), 4080, 4200, 735, 375);

    // Each button runs one editing slot. Of these, only rename reaches the ledger; the others
    // change the grid alone.
    connect(addButton_, &QPushButton::clicked, this, &TabListPage::add);
    connect(renameButton_, &QPushButton::clicked, this, &TabListPage::rename);
    connect(deleteButton_, &QPushButton::clicked, this, &TabListPage::remove);
    connect(upButton_, &QPushButton::clicked, this, &TabListPage::moveUp);
    connect(downButton_, &QPushButton::clicked, this, &TabListPage::moveDown);
}

void TabListPage::load(const QStringList& tabs) {
    // Wider than the grid, so the names column fills it.
    tabGrid_->setTwipsColumnWidth(0, 6000);
    // With no tabs the grid keeps the rows it was built with. When that is a single empty row, add
    // fills it and tabsToRegister reads it as no tabs.
    if (tabs.isEmpty()) return;
    // For example, three tabs give rows 0 to 2, each written left-aligned through the current row.
    tabGrid_->setRowCount(int(tabs.size()));
    for (int k = 0; k < tabs.size(); ++k) {
        tabGrid_->setCurrentRow(k);
        tabGrid_->setCurrentCellAlignment(ui::CellAlignment::Left);
        tabGrid_->setCurrentText(tabs[k]);
    }
}

void TabListPage::selectFirstRow() {
    tabGrid_->setCurrentRow(0);
    tabGrid_->setSelectionEndRow(0);
    tabGrid_->setFocusFrameShown(false);
}

void TabListPage::setShown(bool shown) {
    for (QWidget* w : std::initializer_list<QWidget*>{tabGrid_, upButton_, downButton_, tabNameBox_, deleteButton_,
                                                      addButton_, renameButton_})
        w->setVisible(shown);
}

QStringList TabListPage::names() const {
    QStringList out;
    // The lone empty row is included here as one empty name; only tabsToRegister treats it as
    // none.
    for (int r = 0; r < tabGrid_->rowCount(); ++r) out << tabGrid_->text(r, 0);
    return out;
}

QStringList TabListPage::tabsToRegister() const {
    // For example, a grid holding one empty row registers [] rather than [""]. Two rows, one of
    // them empty, are returned as they stand.
    return isLoneEmptyRow() ? QStringList() : names();
}

bool TabListPage::isLoneEmptyRow() const {
    return tabGrid_->rowCount() == 1 && tabGrid_->text(0, 0).isEmpty();
}

void TabListPage::writeCurrent(const QString& name) {
    tabGrid_->setCurrentColumn(0);
    tabGrid_->setCurrentCellAlignment(ui::CellAlignment::Left);
    tabGrid_->setCurrentText(name);
}

void TabListPage::add() {
    const QString name = tabNameBox_->text();
    if (name.isEmpty()) {
        ui::MessageBox::notice(form_, QStringLiteral("新規タブ名称が設定されていません。"));
        return;
    }
    // For example, a lone empty row takes the name at row 0, so the first tab added leaves exactly
    // one row. With three rows, the count becomes four and row 3 becomes current.
    if (isLoneEmptyRow()) {
        tabGrid_->setCurrentRow(0);
    } else {
        tabGrid_->setRowCount(tabGrid_->rowCount() + 1);
        tabGrid_->setCurrentRow(tabGrid_->rowCount() - 1);
    }
    writeCurrent(name);
    tabNameBox_->setText(QString());
}

void TabListPage::rename() {
    // After the last tab was deleted there is no row to rename.
    if (tabGrid_->rowCount() == 0) return;
    // The name replaced is the current row's. The new one is the text box's content as typed,
    // quoted in the Yes/No question, and any answer other than Yes changes nothing.
    const QString oldName = tabGrid_->text(tabGrid_->currentRow(), 0);
    const QString newName = tabNameBox_->text();
    const QString question = QStringLiteral("タブ名称を'%1'→'%2'に変更します。よろしいですか。").arg(oldName, newName);
    if (ui::MessageBox::show(form_, question, ui::Buttons::YesNo, kTitle) != ui::Answer::Yes) return;

    // The stored settings of the old name travel to the new one through the
    // work table; registration then stores them under the new name.
    const store::Result<void> carried =
        store::attempt([&] { store::carryRenamedTab(ledger_.connection(), oldName, newName); });
    // When carrying fails, the user sees the reason and the grid keeps the old name, so the grid
    // and the work table still agree.
    if (!carried) {
        ui::MessageBox::failure(form_, QStringLiteral("タブ名称を変更できませんでした。"), carried.reason());
        return;
    }
    writeCurrent(newName);
}

void TabListPage::remove() {
    if (tabGrid_->rowCount() == 0) return;
    const int row = tabGrid_->currentRow();
    const QString name = tabGrid_->text(row, 0);
    const QString question = QStringLiteral("'%1'を削除します。よろしいですか。").arg(name);
    if (ui::MessageBox::show(form_, question, ui::Buttons::YesNo, kTitle) != ui::Answer::Yes) return;
    // After confirmation, each row below the deleted one moves up one place and the last row is
    // dropped. For example, deleting row 0 of A, B, C leaves B, C with row 0, B, current. Deleting
    // row 2 leaves row 1 current. Deleting the only row leaves no rows and row 0 as the current
    // index.
    for (int r = row + 1; r < tabGrid_->rowCount(); ++r) tabGrid_->setText(r - 1, 0, tabGrid_->text(r, 0));
    tabGrid_->setRowCount(tabGrid_->rowCount() - 1);
    // The row keeps its place and so selects the name that followed.
    tabGrid_->setCurrentRow(qMin(row, qMax(0, tabGrid_->rowCount() - 1)));
}

// Only column 0 is swapped. The callers have already checked that other is a valid neighbouring
// row.
void TabListPage::swapWith(int other) {
    const int row = tabGrid_->currentRow();
    const QString here = tabGrid_->text(row, 0);
    tabGrid_->setText(row, 0, tabGrid_->text(other, 0));
    tabGrid_->setText(other, 0, here);
    // The selection follows the moved name.
    tabGrid_->setCurrentRow(other);
    tabGrid_->setSelectionEndRow(other);
}

void TabListPage::moveUp() {
    // The top row cannot move up, and an empty grid has nothing to move.
    if (tabGrid_->rowCount() == 0 || tabGrid_->currentRow() == 0) return;
    swapWith(tabGrid_->currentRow() - 1);
}

void TabListPage::moveDown() {
    // The last row cannot move down. For example, with four rows, row 3 stays where it is.
    if (tabGrid_->rowCount() == 0 || tabGrid_->currentRow() >= tabGrid_->rowCount() - 1) return;
    swapWith(tabGrid_->currentRow() + 1);
}

} // namespace settings
