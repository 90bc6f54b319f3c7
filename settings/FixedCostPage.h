#pragma once
#include "store/FixedCosts.h"
#include <QHash>
#include <QObject>
#include <QStringList>
#include <functional>

class QWidget;
namespace store { class Session; }
namespace ui { class CommandButton; class ComboBox; class FlexGrid; class Label; class TextBox; }

namespace settings::names {
inline constexpr char kFixedTabChooser[] = "FixedCostTab";
inline constexpr char kFixedList[] = "FixedCostList";
inline constexpr char kFixedCategory[] = "FixedCostCategory";
inline constexpr char kFixedPurpose[] = "FixedCostPurpose";
inline constexpr char kFixedAmount[] = "FixedCostAmount";
inline constexpr char kFixedDay[] = "FixedCostDay";
inline constexpr char kFixedEvery[] = "FixedCostEvery";
inline constexpr char kFixedFirst[] = "FixedCostFirst";
inline constexpr char kFixedLast[] = "FixedCostLast";
inline constexpr char kFixedAdd[] = "FixedCostAdd";
inline constexpr char kFixedChange[] = "FixedCostChange";
inline constexpr char kFixedDelete[] = "FixedCostDelete";
} // namespace settings::names

namespace settings {

// The "固定費" page: a chosen tab's fixed costs in a list, and the fields
// of one below it (category, purpose, amount, day or 月末, every N months,
// first and last month) with "追加", "変更" and "削除". Each tab's list is
// kept in the page until registration writes it.
class FixedCostPage : public QObject {
public:
    // tabNames gives the tab list as it stands on the tab page; today is
    // the first month a new fixed cost is offered.
    FixedCostPage(store::Session& ledger, QWidget* form, std::function<QStringList()> tabNames, std::function<QDate()> today);

    void setShown(bool shown);
    // Every tab whose fixed costs were shown, as the user left them.
    QList<store::FixedCostPageEdit> edits();

private:
    void chooserOpening();
    void showTab(const QString& tab);
    void showList();
    // The fields into the chosen line, and back.
    void showLine(int row);
    store::FixedCostLine fields() const;
    // A line refused names its row; true when it may go in.
    bool accept(const store::FixedCostLine& line, int row);
    void add();
    void change();
    void remove();
    int chosenRow() const;
    void clearFields();

    store::Session& ledger_;
    QWidget* form_;
    std::function<QStringList()> tabNames_;
    std::function<QDate()> today_;
    QList<QWidget*> controls_;
    ui::ComboBox* tabChooser_;
    ui::FlexGrid* list_;
    ui::ComboBox* category_;
    ui::TextBox* purpose_;
    ui::TextBox* amount_;
    ui::TextBox* day_;
    ui::TextBox* every_;
    ui::TextBox* first_;
    ui::TextBox* last_;
    ui::CommandButton* addButton_;
    ui::CommandButton* changeButton_;
    ui::CommandButton* deleteButton_;
    QString shownTab_;
    QList<store::FixedCostLine> lines_;
    QStringList order_;
    QHash<QString, QList<store::FixedCostLine>> kept_;
};

} // namespace settings
