#include "mainwin/LedgerWatch.h"
#include "platform/ui/MainHost.h"
#include "platform/ui/MessageBox.h"
#include "mainwin/Backups.h"
#include "store/Backups.h"
#include "store/LedgerCheck.h"
#include "store/Module1.h"
#include <QApplication>
#include <QCoreApplication>
#include <QTimer>
#include <QWidget>
#include <QDir>
#include <QThread>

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
        QMetaObject::invokeMethod(watch, [watch, check, damaged, copy, ledger] {
            if (damaged) reportDamagedLedger(watch->path_, check->detail(), copy, ledger);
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

void reportDamagedLedger(const QString& path, const QString& detail, const std::optional<store::BackupCopy>& copy,
                         quint64 ledger) {
    // A restore has replaced the file that was checked: the finding is void.
    if (Module1::dbGeneration() != ledger) return;
    // The offer may replace the ledger and rebuild the main window, so it
    // waits until the user is at the main window alone: not over another
    // message, nor while the list, settings or correction window (the main
    // window disabled) or the sign-in window (it hidden) is open.
    ui::MainHost* host = ui::MainHost::current();
    QWidget* main = host ? host->window() : nullptr;
    if (QApplication::activeModalWidget() || !main || !main->isVisible() || !main->isEnabled()) {
        QTimer::singleShot(500, [=] { reportDamagedLedger(path, detail, copy, ledger); });
        return;
    }
    // The engine lists up to a hundred faults; the first names the kind.
    const QString first = detail.section(QLatin1Char('\n'), 0, 0);
    const QString damage = QStringLiteral("台帳のファイルが壊れています。\n%1\n"
                                          "このまま使うと、記録が失われたり、正しく読めなかったりするおそれがあります。")
                               .arg(QDir::toNativeSeparators(path)) +
                           (first.isEmpty() ? QString() : QStringLiteral("\n（%1）").arg(first));
    offerRestore(main, damage, copy);
}

} // namespace mainwin
