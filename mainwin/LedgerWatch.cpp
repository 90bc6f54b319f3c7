#include "mainwin/LedgerWatch.h"
#include "platform/ui/MainHost.h"
#include "platform/ui/MessageBox.h"
#include "mainwin/Backups.h"
#include "store/Backups.h"
#include "store/LedgerCheck.h"
#include "store/Result.h"
#include "store/Session.h"
#include "store/Summary.h"
#include <QApplication>
#include <QCoreApplication>
#include <QTimer>
#include <QWidget>
#include <QDir>
#include <QThread>
#include <functional>

namespace mainwin {

LedgerWatch::LedgerWatch(store::Session& ledger, const QString& path)
    : QObject(QCoreApplication::instance()), ledger_(ledger), path_(path), check_(std::make_shared<store::LedgerCheck>(path)) {}

LedgerWatch* LedgerWatch::start(store::Session& ledger, const QString& path) {
    auto* watch = new LedgerWatch(ledger, path);
    std::shared_ptr<store::LedgerCheck> check = watch->check_;
    const quint64 generation = ledger.generation();
    watch->thread_ = QThread::create([watch, check, generation] {
        const store::LedgerCheck::Result result = check->run();
        const bool damaged = result == store::LedgerCheck::Result::Damaged;
        // Checking the copies reads each whole: here, not on the window's thread.
        std::optional<store::BackupCopy> copy;
        if (damaged) copy = store::newestGoodCopy(watch->path_);
        // Answered on the window's thread; dropped if the watch is gone.
        QMetaObject::invokeMethod(watch, [watch, check, result, damaged, copy, generation] {
            if (damaged) reportDamagedLedger(watch->ledger_, watch->path_, check->detail(), copy, generation);
            // Before the day's copy is taken, so that it holds sound sums.
            if (result == store::LedgerCheck::Result::StaleSums) repairSums(watch->ledger_, generation);
            emit watch->finished(damaged);
        }, Qt::QueuedConnection);
    });
    watch->thread_->start(QThread::LowPriority);
    return watch;
}

LedgerWatch::~LedgerWatch() {
    check_->cancel();
    thread_->wait();
    delete thread_;
}

namespace {

// Runs told with the main window once the user is at it alone: not over
// another message, nor while the list, settings or correction window (the
// main window disabled) or the sign-in window (it hidden) is open. Nothing
// when a restore has meanwhile replaced the ledger the finding is about.
void whenMainWindowFree(store::Session& ledger, quint64 generation, const std::function<void(QWidget* main)>& told) {
    if (ledger.generation() != generation) return;
    ui::MainHost* host = ui::MainHost::current();
    QWidget* main = host ? host->window() : nullptr;
    if (QApplication::activeModalWidget() || !main || !main->isVisible() || !main->isEnabled()) {
        QTimer::singleShot(500, [&ledger, generation, told] { whenMainWindowFree(ledger, generation, told); });
        return;
    }
    told(main);
}

} // namespace

void repairSums(store::Session& ledger, quint64 generation) {
    if (ledger.generation() != generation || !ledger.isOpen()) return;
    const store::Result<void> rebuilt = store::attempt([&] { store::summary::rebuild(ledger.connection()); });
    if (!rebuilt) {
        whenMainWindowFree(ledger, generation, [reason = rebuilt.reason()](QWidget* main) {
            ui::MessageBox::failure(main, QStringLiteral("集計が記録と一致していませんが、記録から作り直せませんでした。"), reason);
        });
        return;
    }
    whenMainWindowFree(ledger, generation, [](QWidget* main) {
        if (ui::MainHost* host = ui::MainHost::current()) host->rebuildTotals();
        ui::MessageBox::notice(main, QStringLiteral("累計金額の集計が記録と一致していなかったため、記録から集計し直しました。"));
    });
}

void reportDamagedLedger(store::Session& ledger, const QString& path, const QString& detail,
                         const std::optional<store::BackupCopy>& copy, quint64 generation) {
    // The offer may replace the ledger and rebuild the main window.
    whenMainWindowFree(ledger, generation,
                       [&ledger, path, detail, copy](QWidget* main) { tellDamage(ledger, main, path, detail, copy); });
}

void tellDamage(store::Session& ledger, QWidget* main, const QString& path, const QString& detail,
                const std::optional<store::BackupCopy>& copy) {
    // The engine lists up to a hundred faults; the first names the kind.
    const QString first = detail.section(QLatin1Char('\n'), 0, 0);
    const QString damage = QStringLiteral("台帳のファイルが壊れています。\n%1\n"
                                          "このまま使うと、記録が失われたり、正しく読めなかったりするおそれがあります。")
                               .arg(QDir::toNativeSeparators(path)) +
                           (first.isEmpty() ? QString() : QStringLiteral("\n（%1）").arg(first));
    offerRestore(ledger, main, damage, copy);
}

} // namespace mainwin
