#pragma once
#include "platform/ui/Twips.h"
#include "store/SettingsStore.h"
#include <QHash>
#include <QObject>
#include <QStringList>
#include <array>
#include <functional>

class QWidget;
namespace store { class Session; }
namespace ui { class CheckBox; class ComboBox; class Label; class TextBox; }

namespace settings::names {
inline constexpr char kBudgetTabCaption[] = "BudgetTabCaption";
inline constexpr char kBudgetTabChooser[] = "BudgetTab";
inline constexpr char kBudgetCategoryHeading[] = "BudgetCategoryHeading";
inline constexpr char kBudgetAmountHeading[] = "BudgetAmountHeading";
inline constexpr char kBudgetCarryHeading[] = "BudgetCarryHeading";
// Line i: the category, its monthly budget and its carry-over check.
inline QString budgetCategory(int line) { return ui::arrayName(QStringLiteral("BudgetCategory"), line); }
inline QString budgetAmount(int line) { return ui::arrayName(QStringLiteral("BudgetAmount"), line); }
inline QString budgetCarry(int line) { return ui::arrayName(QStringLiteral("BudgetCarry"), line); }
} // namespace settings::names

namespace settings {

// The "予算" page: for a chosen tab, each ordinary category with its monthly
// budget (blank: none) and whether what is left carries over. Each tab's
// lines are kept in the page until registration writes them.
class BudgetPage : public QObject {
public:
    static constexpr int kLines = store::kCategoryLines;

    // tabNames gives the tab list as it stands on the tab page.
    BudgetPage(store::Session& ledger, QWidget* form, std::function<QStringList()> tabNames);

    void setShown(bool shown);
    // Every tab whose budgets were shown, as the user left them.
    QList<store::BudgetPageEdit> edits();

private:
    struct Line {
        ui::Label* category;
        ui::TextBox* amount;
        ui::CheckBox* carry;
    };

    void chooserOpening();
    void showTab(const QString& tab);
    // Keeps the lines shown under their tab.
    void keepShown();

    store::Session& ledger_;
    QWidget* form_;
    std::function<QStringList()> tabNames_;
    ui::Label* tabCaption_;
    ui::ComboBox* tabChooser_;
    ui::Label* categoryHeading_;
    ui::Label* amountHeading_;
    ui::Label* carryHeading_;
    std::array<Line, kLines> lines_{};
    QString shownTab_;
    bool tabShown_ = false;
    QStringList order_;
    QHash<QString, store::BudgetPageEdit> kept_;
};

} // namespace settings
