#include "mainwin/LedgerWatch.h"
#include "platform/ui/MainHost.h"
#include "platform/ui/MessageBox.h"
#include "mainwin/Backups.h"
#include "store/Backups.h"
#include "store/LedgerCheck.h"
#include <QCoreApplication>
#include <QDir>
#include <QThread>

namespace mainwin {

LedgerWatch::LedgerWatch(const QString& path)
    : QObject(QCoreApplication::instance()), path_(path), check_(std::make_shared<store::LedgerCheck>(path)) {}

LedgerWatch* LedgerWatch::start(const QString& path) {
    auto* watch = new LedgerWatch(path);
    std::shared_ptr<store::LedgerCheck> check = watch->check_;
    watch->thread_ = QThread::create([watch, check] {
        const store::LedgerCheck::Result result = check->run();
        const bool damaged = result == store::LedgerCheck::Result::Damaged;
        // Checking the copies reads each whole: here, not on the window's thread.
        std::optional<store::BackupCopy> copy;
        if (damaged) copy = store::newestGoodCopy(watch->path_);
        // Answered on the window's thread; dropped if the watch is gone.
        QMetaObject::invokeMethod(watch, [watch, check, damaged, copy] {
            if (damaged) reportDamagedLedger(watch->path_, check->detail(), copy);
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

void reportDamagedLedger(const QString& path, const QString& detail, const std::optional<store::BackupCopy>& copy) {
    ui::MainHost* host = ui::MainHost::current();
    // The engine lists up to a hundred faults; the first names the kind.
    const QString first = detail.section(QLatin1Char('\n'), 0, 0);
    const QString damage = QStringLiteral("台帳のファイルが壊れています。\n%1\n"
                                          "このまま使うと、記録が失われたり、正しく読めなかったりするおそれがあります。")
                               .arg(QDir::toNativeSeparators(path)) +
                           (first.isEmpty() ? QString() : QStringLiteral("\n（%1）").arg(first));
    offerRestore(host ? host->window() : nullptr, damage, copy);
}

} // namespace mainwin
