#include "mainwin/LedgerWatch.h"
#include "platform/ui/MainHost.h"
#include "platform/ui/MessageBox.h"
#include "mainwin/Backups.h"
#include "store/Backups.h"
#include "store/LedgerCheck.h"
#include "store/Module1.h"
#include "store/Summary.h"
#include "platform/db/DbError.h"
#include <QApplication>
#include <QCoreApplication>
#include <QTimer>
#include <QWidget>
#include <QDir>
#include <QThread>
#include <functional>

namespace mainwin {

LedgerWatch::LedgerWatch(const QString& path)
    : QObject(QCoreApplication::instance()), path_(path), check_(std::make_shared<store::LedgerCheck>(path)) {}

LedgerWatch* LedgerWatch::start(const QString& path) {
    auto* watch = new LedgerWatch(path);
    std::shared_ptr<store::LedgerCheck> check = watch->check_;
    const quint64 ledger = Module1::dbGeneration();
    watch->thread_ = QThread::create([watch, check, ledger] {
        const store::LedgerCheck::Result result = check->run();
        const bool damaged = result == store::LedgerCheck::Result::Damaged;
        // Checking the copies reads each whole: here, not on the window's thread.
        std::optional<store::BackupCopy> copy;
        if (damaged) copy = store::newestGoodCopy(watch->path_);
        // Answered on the window's thread; dropped if the watch is gone.
        QMetaObject::invokeMethod(watch, [watch, check, result, damaged, copy, ledger] {
            if (damaged) reportDamagedLedger(watch->path_, check->detail(), copy, ledger);
            // Before the day's copy is taken, so that it holds sound sums.
            if (result == store::LedgerCheck::Result::StaleSums) repairSums(ledger);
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
void whenMainWindowFree(quint64 ledger, const std::function<void(QWidget* main)>& told) {
    if (Module1::dbGeneration() != ledger) return;
    ui::MainHost* host = ui::MainHost::current();
    QWidget* main = host ? host->window() : nullptr;
    if (QApplication::activeModalWidget() || !main || !main->isVisible() || !main->isEnabled()) {
        QTimer::singleShot(500, [=] { whenMainWindowFree(ledger, told); });
        return;
    }
    told(main);
}

} // namespace

void repairSums(quint64 ledger) {
    if (Module1::dbGeneration() != ledger || !Module1::hasDb()) return;
    try {
        store::summary::rebuild(Module1::db());
    } catch (const db::DbError& e) {
        whenMainWindowFree(ledger, [reason = e.reason()](QWidget* main) {
            ui::MessageBox::failure(main, QStringLiteral("集計が記録と一致していませんが、記録から作り直せませんでした。"), reason);
        });
        return;
    }
    whenMainWindowFree(ledger, [](QWidget* main) {
        if (ui::MainHost* host = ui::MainHost::current()) host->rebuildTotals();
        ui::MessageBox::notice(main, QStringLiteral("累計金額の集計が記録と一致していなかったため、記録から集計し直しました。"));
    });
}

void reportDamagedLedger(const QString& path, const QString& detail, const std::optional<store::BackupCopy>& copy,
                         quint64 ledger) {
    // The offer may replace the ledger and rebuild the main window.
    whenMainWindowFree(ledger, [=](QWidget* main) { tellDamage(main, path, detail, copy); });
}

void tellDamage(QWidget* main, const QString& path, const QString& detail, const std::optional<store::BackupCopy>& copy) {
    // The engine lists up to a hundred faults; the first names the kind.
    const QString first = detail.section(QLatin1Char('\n'), 0, 0);
    const QString damage = QStringLiteral("台帳のファイルが壊れています。\n%1\n"
                                          "このまま使うと、記録が失われたり、正しく読めなかったりするおそれがあります。")
                               .arg(QDir::toNativeSeparators(path)) +
                           (first.isEmpty() ? QString() : QStringLiteral("\n（%1）").arg(first));
    offerRestore(main, damage, copy);
}

} // namespace mainwin
