#pragma once
#include <QObject>
#include <QStringList>

class QWidget;
namespace db { class Connection; }
namespace ui { class CommandButton; class FlexGrid; class TextBox; }

namespace settings {

// The "タブ設定" page: the tab list lives in MSFlexGrid1 until registration.
// Only a name change touches the ledger, copying the stored categories and
// closing day into the work table under the new name.
class TabListPage : public QObject {
public:
    explicit TabListPage(QWidget* form);

    // Fills the grid from タブ in ID order; with none it keeps one empty row.
    void load(db::Connection& c);
    // Row 0 current and selected, no focus rectangle.
    void rowset();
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

    QWidget* form_;
    ui::FlexGrid* grid_;
    ui::CommandButton* up_;
    ui::CommandButton* down_;
    ui::TextBox* text2_;
    ui::CommandButton* add_;
    ui::CommandButton* rename_;
    ui::CommandButton* delete_;
};

} // namespace settings
