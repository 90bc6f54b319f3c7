#pragma once
#include "mainwin/BudgetColumn.h"
#include "mainwin/TotalsRow.h"
#include <QHash>
#include <QRect>
#include "platform/ui/MainHost.h"
#include "platform/ui/Twips.h"
#include <QDate>
#include <QPoint>
#include <QString>
#include <QWidget>
#include <array>
#include <optional>

class EntryRows;
class HistoryButtons;
class QCloseEvent;
namespace ui { class ComboBox; class CommandButton; class Label; class TabStrip; }

// The object names of the main window and its controls, shared with the tests.
namespace mainwin::names {
inline constexpr char kWindow[] = "Form1";
inline constexpr char kCurrentTabLabel[] = "Label7";
inline constexpr char kTabStrip[] = "TabStrip1";
inline constexpr char kYearLabel[] = "Label2";
inline constexpr char kMonthLabel[] = "Label4";
inline constexpr char kDayLabel[] = "Label5";
inline constexpr char kSettingsButton[] = "Command2";
inline constexpr char kCorrectionButton[] = "Command5";
inline constexpr char kRegisterButton[] = "Command3";
inline constexpr char kListButton[] = "Command4";
inline constexpr char kClearButton[] = "Command1";
inline constexpr char kQuitButton[] = "Command7";
inline constexpr char kStatementImportButton[] = "statementImportButton";
// Year, month and day selectors (0 to 2).
inline QString dateSelector(int i) { return QStringLiteral("Combo1(%1)").arg(i); }
// Column headings: 0 category, 1 purpose, 2 amount, 3 the panel's.
inline QString heading(int i) { return QStringLiteral("Label6(%1)").arg(i); }
// The totals panel, rows 0 to 19.
inline QString panelName(int row) { return QStringLiteral("Label1(%1)").arg(row); }
inline QString panelTotal(int row) { return QStringLiteral("Label3(%1)").arg(row); }
inline QString panelRange(int row) { return QStringLiteral("Label8(%1)").arg(row); }
// What is left of each row's budget, and the column's heading "残り".
inline QString panelLeft(int row) { return QStringLiteral("BudgetLeft(%1)").arg(row); }
inline constexpr char kLeftHeading[] = "BudgetLeftHeading";
// The entry rows, 0 to 14.
inline QString entryCategory(int row) { return QStringLiteral("Combo2(%1)").arg(row); }
inline QString entryPurpose(int row) { return QStringLiteral("Combo3(%1)").arg(row); }
inline QString entryAmount(int row) { return QStringLiteral("Text1(%1)").arg(row); }
// Above the panel's totals: the period they sum.
inline constexpr char kPeriodCaption[] = "periodCaption";
// At the bottom: what the last registration stored, until the next edit.
inline constexpr char kStatusLine[] = "statusLine";
} // namespace mainwin::names

// The main window: date selectors, tab strip, totals panel and entry rows.
// The constructor runs its load; closing or reloading it saves its position.
class MainWindow : public ui::Twipsed<QWidget>, public ui::MainHost {
    Q_OBJECT
public:
    MainWindow();
    ~MainWindow() override;

    // Builds a fresh main window and shows it, unless the sign-in window
    // keeps it hidden or the ledger could not be opened.
    static MainWindow* open();

    // Rebuilds the totals panel for the selected tab.
    void rebuildTotals() override;

    // MainHost
    QWidget* window() override { return this; }
    int left() const override { return ui::Twipsed<QWidget>::left(); }
    int top() const override { return ui::Twipsed<QWidget>::top(); }
    QString currentTab() const override;
    void setMainEnabled(bool enabled) override { setEnabled(enabled); }
    void reload(bool show) override;
    void openSearch() override;

    // False while the sign-in window stands in front, or when loading failed.
    bool readyToShow() const { return !signInPending_ && !failed_; }
    const TotalsPanel& panel() const { return panel_; }
    const budgets::Column& budgetColumn() const { return budgets_; }
    // The width the "残り" column adds to the window, in twips.
    static constexpr int kBudgetColumnTwips = 1290;
    EntryRows* entries() const { return entries_; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void createControls();
    void createPanel();
    void setTabOrder();
    void load();
    void fillDateSelectors();
    void restorePosition();
    void loadTabs();
    void resetSignInFlag();
    void showPanel();
    // The "残り" column for the chosen date; the window widens for it only
    // when the tab has a budget.
    void refreshBudgets();
    void showBudgetColumn(bool shown);
    QDate chosenDate() const;
    // Offers the fixed costs due, once the window shows and is free.
    void offerFixedCosts();
    void savePosition();
    QString entryDate() const;

    void registerRows();
    void openSettings();
    void openList();
    void openCorrection();
    void openStatementImport();
    void quit();

    ui::Label* currentTabLabel_ = nullptr;
    ui::Label* periodCaption_ = nullptr;
    ui::Label* statusLine_ = nullptr;
    std::array<ui::ComboBox*, 3> dateSelectors_{};
    ui::TabStrip* tabs_ = nullptr;
    std::array<ui::Label*, 20> panelNames_{};
    std::array<ui::Label*, 20> panelTotals_{};
    std::array<ui::Label*, 20> panelRanges_{};
    std::array<ui::Label*, 20> panelLeft_{};
    ui::Label* leftHeading_ = nullptr;
    // Every control's place without the "残り" column: those at or right of
    // the panel's edge move right by the column's width, those reaching the
    // window's right edge widen by it.
    QHash<QWidget*, QRect> basePlaces_;
    ui::CommandButton* clearButton_ = nullptr;
    ui::CommandButton* settingsButton_ = nullptr;
    ui::CommandButton* registerButton_ = nullptr;
    ui::CommandButton* listButton_ = nullptr;
    ui::CommandButton* correctionButton_ = nullptr;
    ui::CommandButton* quitButton_ = nullptr;
    ui::CommandButton* statementImportButton_ = nullptr;

    TotalsPanel panel_;
    budgets::Column budgets_{};
    int daysLeft_ = 0;
    EntryRows* entries_ = nullptr;
    HistoryButtons* history_ = nullptr;
    bool signInPending_ = false;
    bool failed_ = false;
    bool unloaded_ = false;
    // The ledger or its folder cannot be written: nothing is offered for registration.
    bool readOnly_ = false;
    // A saved position off every screen is shown on the primary screen but
    // kept in the parameters unless the user moves the window.
    std::optional<QPoint> savedTwips_;
    QPoint shownAt_;
};
