#pragma once
#include "platform/ui/Twips.h"
#include "store/SettingsStore.h"
#include <QWidget>

class QCloseEvent;
namespace store { class Session; }
namespace ui { class CommandButton; class TabStrip; }

namespace settings { class BackupPage; class BudgetPage; class CategoryPage; class FixedCostPage; class PasswordPage; class TabListPage; }

// The window's own controls' object names, shared with the tests; each
// page's header names its controls.
namespace settings::names {
inline constexpr char kWindow[] = "Form3";
inline constexpr char kPageStrip[] = "TabStrip1";
inline constexpr char kRegisterButton[] = "Command1";
inline constexpr char kCloseButton[] = "Command2";
} // namespace settings::names

// The settings window "設定": the password, tab list and category pages,
// and the ledger's copies.
// Nothing is stored until "登 録", which writes every page in one
// transaction. Closing with edits not yet registered asks whether to
// register them first. However it closes, it leaves the main window
// reloaded without the sign-in, and deletes itself.
class SettingsWindow : public ui::Twipsed<QWidget> {
    Q_OBJECT
public:
    explicit SettingsWindow(store::Session& ledger, QWidget* parent = nullptr);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void load();
    // Shows the controls of the page chosen on the strip, hides the others'.
    void showChosenPage();
    // What the pages hold now, as registration would store it.
    store::SettingsRegistration edits() const;
    // "登 録": stores the edits and closes.
    void registerSettings();
    // Stores the edits; false (the user told why) when they could not be.
    bool storeSettings();
    // True when registering would change the ledger.
    bool hasUnregisteredEdits() const;
    // Saves the position and gives the main window back, reloaded.
    void closeSettings();
    // The ledger was replaced: the main window comes back on it, asking
    // for its password; nothing is written into the restored ledger.
    void closeAfterRestore();

    store::Session& ledger_;
    ui::TabStrip* pageStrip_;
    ui::CommandButton* registerButton_;
    ui::CommandButton* closeButton_;
    settings::PasswordPage* passwordPage_;
    settings::TabListPage* tabListPage_;
    settings::CategoryPage* categoryPage_;
    settings::BackupPage* backupPage_;
    settings::BudgetPage* budgetPage_;
    settings::FixedCostPage* fixedCostPage_;
    bool closed_ = false;
    bool registered_ = false;
};
