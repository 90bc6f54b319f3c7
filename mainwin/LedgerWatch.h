#pragma once
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

class QThread;
class QWidget;
namespace store { class LedgerCheck; class Session; struct BackupCopy; }

namespace mainwin {

// Checks the ledger file page by page on a thread of its own once the main
// window shows, so that neither start-up nor the window waits for it; a
// damaged file is reported through reportDamagedLedger. While the check
// reads, a write waits for it (at most the engine's busy wait).
class LedgerWatch : public QObject {
    Q_OBJECT
public:
    // Starts checking path, the file of ledger; the watch belongs to the
    // application and stops the check when it is destroyed.
    static LedgerWatch* start(store::Session& ledger, const QString& path);
    ~LedgerWatch() override;

signals:
    // The check is over (and its message, if any, answered).
    void finished(bool damaged);

private:
    LedgerWatch(store::Session& ledger, const QString& path);

    store::Session& ledger_;
    QString path_;
    std::shared_ptr<store::LedgerCheck> check_;
    QThread* thread_ = nullptr;
};

// Tells the user that the ledger at path is damaged and offers to restore
// copy, the newest backup that passes its check (or says there is none),
// once the main window is free; nothing when the ledger checked (generation
// of the session) has been replaced meanwhile.
void reportDamagedLedger(store::Session& ledger, const QString& path, const QString& detail,
                         const std::optional<store::BackupCopy>& copy, quint64 generation);
// The damage message itself, with the offer of copy, over main.
void tellDamage(store::Session& ledger, QWidget* main, const QString& path, const QString& detail,
                const std::optional<store::BackupCopy>& copy);

// The kept sums of the ledger checked (generation of the session) disagree
// with its entries: they are rebuilt from the entries at once, and once the
// main window is free its totals are shown anew and the user told in one
// sentence.
void repairSums(store::Session& ledger, quint64 generation);

} // namespace mainwin
