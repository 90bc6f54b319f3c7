#pragma once
#include <QObject>
#include <QStringList>
#include <array>
#include <functional>

class QWidget;
namespace db { class Connection; class Recordset; }
namespace ui { class CheckBox; class ComboBox; class Label; class TextBox; }

namespace settings {

// The "カテゴリ設定" page: one tab's twenty category lines with their
// aggregate ranges, monthly clearing and closing day. Edits are kept per tab
// in the work table 予備１: opening the tab chooser stores the page shown,
// choosing a tab loads it from the work table or else from カテゴリ and ツール.
class CategoryPage : public QObject {
public:
    static constexpr int kLines = 20;

    // tabNames gives the tab list as it stands on the tab page.
    CategoryPage(QWidget* form, std::function<QStringList()> tabNames);

    // The closing-day chooser: an empty entry, then "1" to "31"; none selected.
    void fillDays();
    void setShown(bool shown);

    // Writes the lines shown into the work table under the tab shown, if
    // any. No transaction of its own: the caller decides what it belongs to.
    void storeShown(db::Connection& c);
    // Refills the tab chooser from the tab list; its text is then empty.
    void rebuildChooser();

private:
    struct Line {
        ui::TextBox* name;
        ui::ComboBox* start;
        ui::Label* tilde;
        ui::ComboBox* end;
    };

    void chooserOpening();
    void loadTab(const QString& tab);
    void loadLine(int i, const db::Recordset& row, int flagColumn);
    // The range chooser of line i: the empty entry, then the name of every
    // non-empty line above, keeping the position chosen before if it is still there.
    void rebuildRange(ui::ComboBox* chooser, int line);
    // Selects the name of line `bound`; a bound naming no non-empty line above shows the empty entry.
    void selectBound(ui::ComboBox* chooser, int line, const QVariant& bound);
    void selectDay(const QVariant& stored);
    QString dayText() const;
    static QVariant boundOf(const ui::ComboBox* chooser);

    QWidget* form_;
    std::function<QStringList()> tabNames_;
    std::array<ui::Label*, 4> label7_{};
    ui::ComboBox* combo1_;
    ui::CheckBox* check2_;
    ui::ComboBox* combo4_;
    ui::Label* label2_;
    ui::Label* label3_;
    std::array<Line, kLines> lines_{};
};

} // namespace settings
