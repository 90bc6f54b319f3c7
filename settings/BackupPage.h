#pragma once
#include <QObject>
#include <QStringList>
#include <functional>

class QWidget;
namespace store { class Session; }
namespace ui { class CommandButton; class FlexGrid; }

namespace settings::names {
inline constexpr char kBackupGrid[] = "BackupList";
inline constexpr char kBackupNowButton[] = "BackupNow";
inline constexpr char kRestoreButton[] = "Restore";
} // namespace settings::names

namespace settings {

// The "バックアップ" page: the ledger's copies newest first with their time,
// number of entries and size; "今すぐバックアップ" takes one, "復元" puts
// the chosen one in place of the ledger.
class BackupPage : public QObject {
public:
    // restored runs once the ledger has been replaced.
    BackupPage(store::Session& ledger, QWidget* form, std::function<void()> restored);

    // Reads the folder again.
    void load();
    // The folder is first read when the page is first shown: counting the
    // entries of every copy is not for every opening of the window.
    void setShown(bool shown);
    // The copies listed, top to bottom.
    const QStringList& copies() const { return copies_; }

private:
    void backUpNow();
    void restore();

    store::Session& ledger_;
    QWidget* form_;
    std::function<void()> restored_;
    ui::FlexGrid* grid_;
    ui::CommandButton* backupNowButton_;
    ui::CommandButton* restoreButton_;
    QStringList copies_;
    bool loaded_ = false;
};

} // namespace settings
