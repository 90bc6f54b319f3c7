#include "mainwin/LedgerWatch.h"
#include "platform/ui/MainHost.h"
#include "platform/ui/MessageBox.h"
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
        // Answered on the window's thread; dropped if the watch is gone.
        QMetaObject::invokeMethod(watch, [watch, check, result] {
            const bool damaged = result == store::LedgerCheck::Result::Damaged;
            if (damaged) reportDamagedLedger(watch->path_, check->detail());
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

void reportDamagedLedger(const QString& path, const QString& detail) {
    ui::MainHost* host = ui::MainHost::current();
    // The engine lists up to a hundred faults; the first names the kind.
    const QString first = detail.section(QLatin1Char('\n'), 0, 0);
    ui::MessageBox::notice(host ? host->window() : nullptr,
                           QStringLiteral("台帳のファイルが壊れています。\n%1\n"
                                          "このまま使うと、記録が失われたり、正しく読めなかったりするおそれがあります。\n"
                                          "バックアップがあれば、記帳録を終了してから、バックアップの台帳で置き換えてください。")
                                   .arg(QDir::toNativeSeparators(path)) +
                               (first.isEmpty() ? QString() : QStringLiteral("\n（%1）").arg(first)));
}

} // namespace mainwin
