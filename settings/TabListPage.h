#pragma once
#include <QObject>
#include <QStringList>

class QWidget;
namespace store { class Session; }
namespace ui { class CommandButton; class FlexGrid; class TextBox; }

namespace settings::names {
inline constexpr char kTabGrid[] = "MSFlexGrid1";
inline constexpr char kUpButton[] = "Command5";
inline constexpr char kDownButton[] = "Command6";
inline constexpr char kTabNameBox[] = "Text2";
inline constexpr char kAddButton[] = "Command3";
inline constexpr char kRenameButton[] = "Command7";
inline constexpr char kDeleteButton[] = "Command4";
} // namespace settings::names

namespace settings {

// The "タブ設定" page: the tab list lives in the grid until registration.
// Only a name change touches the ledger, copying the stored categories and
// closing day into the work table under the new name.
class TabListPage : public QObject {
public:
    TabListPage(store::Session& ledger, QWidget* form);

    // Fills the grid with the stored tabs; with none it keeps one empty row.
    void load(const QStringList& tabs);
    // Row 0 current and selected, no focus rectangle.
    void selectFirstRow();
    void setShown(bool shown);

    // Every grid row, top to bottom, as the tab chooser offers them.
    QStringList names() const;
    // The tabs registration stores: the names, except that a lone empty row
    // stands for an empty list, not for a tab without a name.
    QStringList tabsToRegister() const;

private:
    void add();
    void rename();
    void remove();
    void moveUp();
    void moveDown();
    // Writes into the current row, aligned as every name of the list.
    void writeCurrent(const QString& name);
    void swapWith(int other);
    bool isLoneEmptyRow() const;

    store::Session& ledger_;
    QWidget* form_;
    ui::FlexGrid* tabGrid_;
    ui::CommandButton* upButton_;
    ui::CommandButton* downButton_;
    ui::TextBox* tabNameBox_;
    ui::CommandButton* addButton_;
    ui::CommandButton* renameButton_;
    ui::CommandButton* deleteButton_;
};

} // namespace settings
