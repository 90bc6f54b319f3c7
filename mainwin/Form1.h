#pragma once
#include "mainwin/TotalsRow.h"
#include "platform/ui/MainHost.h"
#include "platform/ui/Twips.h"
#include <QPoint>
#include <QWidget>
#include <array>
#include <optional>

class EntryRows;
class QCloseEvent;
namespace ui { class ComboBox; class CommandButton; class Label; class TabStrip; }

// The main window: date selectors, tab strip, totals panel and entry rows.
// The constructor runs its load; closing or reloading it saves its position.
class Form1 : public ui::Twipsed<QWidget>, public ui::MainHost {
    Q_OBJECT
public:
    Form1();
    ~Form1() override;

    // Builds a fresh main window and shows it, unless the sign-in window
    // keeps it hidden or the ledger could not be opened.
    static Form1* open();

    // Rebuilds the totals panel for the selected tab.
    void rebuildTotals() override;

    // MainHost
    QWidget* window() override { return this; }
    int left() const override { return Left(); }
    int top() const override { return Top(); }
    QString currentTab() const override;
    void setMainEnabled(bool enabled) override { setEnabled(enabled); }
    void reload(bool show) override;

    // False while the sign-in window stands in front, or when loading failed.
    bool readyToShow() const { return !signInPending_ && !failed_; }
    const TotalsPanel& panel() const { return panel_; }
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
    void showPanel();
    void savePosition();
    QString entryDate() const;

    void openSettings();
    void openList();
    void openCorrection();
    void quit();

    ui::Label* label7_ = nullptr;
    std::array<ui::ComboBox*, 3> date_{};
    ui::TabStrip* tabs_ = nullptr;
    std::array<ui::Label*, 20> names_{};
    std::array<ui::Label*, 20> totals_{};
    std::array<ui::Label*, 20> ranges_{};
    ui::CommandButton* command1_ = nullptr;
    ui::CommandButton* command2_ = nullptr;
    ui::CommandButton* command3_ = nullptr;
    ui::CommandButton* command4_ = nullptr;
    ui::CommandButton* command5_ = nullptr;
    ui::CommandButton* command7_ = nullptr;

    TotalsPanel panel_;
    EntryRows* entries_ = nullptr;
    bool signInPending_ = false;
    bool failed_ = false;
    bool unloaded_ = false;
    // A saved position off every screen is shown on the primary screen but
    // kept in the parameters unless the user moves the window.
    std::optional<QPoint> savedTwips_;
    QPoint shownAt_;
};
