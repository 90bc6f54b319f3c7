#pragma once
#include <QString>

class QWidget;

namespace ui {

// What the other windows need of the main window. The main window registers
// itself here when it loads; the settings, list, correction and sign-in
// windows reach it only through this.
class MainHost {
public:
    virtual ~MainHost() = default;
    virtual QWidget* window() = 0;
    // Left and top of the main window, in twips.
    virtual int left() const = 0;
    virtual int top() const = 0;
    // The tab the main window shows.
    virtual QString currentTab() const = 0;
    virtual void setMainEnabled(bool enabled) = 0;
    // Rebuilds the totals panel.
    virtual void rebuildTotals() = 0;
    // Unloads the main window (saving its position) and, when show is set,
    // loads and shows a fresh one.
    virtual void reload(bool show) = 0;
    // Opens the search window (Ctrl+F in any window), or brings it forward.
    virtual void openSearch() {}

    static MainHost* current();
    static void setCurrent(MainHost* host);
};

} // namespace ui
