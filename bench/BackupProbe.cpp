/*
 * Measures how backups and registrations affect each other on a benchmark ledger. A labelled
 * size's ledger becomes the session's ledger, and one backup is timed paced and one in a single
 * step. Twenty registrations are then timed without a backup. Six backups are each started through
 * BackupJob and met by a registration after a growing delay, with a count of how often the copy
 * started over. The connection is released and the program folders removed at the end.
 */
#include "bench/BackupProbe.h"
#include "bench/BenchLedger.h"
#include "bench/Ledgers.h"
#include "platform/db/Connection.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Program.h"
#include "settings/BackupJob.h"
#include "store/Backups.h"
#include "store/Session.h"
#include "store/Registration.h"
#include "store/Sql.h"
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <vector>

namespace bench {

namespace {

// Registers 15 rows at a time on date; categories must hold at least 15 names, one per row. fresh
// grows with each odd row, so every registration adds purposes never seen before.
struct Registrar {
    db::Connection& c;
    QStringList categories;
    QString date;
    int fresh = 0;

    // One registration of 15 rows; its time in ms.
    double once() {
        QList<store::EntryRow> rows;
        for (int i = 0; i < 15; ++i)
            rows.append({categories[i], i % 2 ? QStringLiteral("新しい用途%1").arg(++fresh) : QStringLiteral("スーパー"),
                         QStringLiteral("1,200")});
        QElapsedTimer t;
        t.start();
        // A refused registration is only reported; its time still counts.
        if (!store::registerEntryRows(c, date, QStringLiteral("登録の計測"), QTime(12, 0), rows))
            std::fprintf(stderr, "the rows were refused\n");
        return double(t.nsecsElapsed()) / 1e6;
    }
};

// ms is taken by value, so sorting leaves the caller's list alone; the median is the element at
// size/2, e.g. the 11th of 20 sorted times.
void report(const char* what, std::vector<double> ms) {
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    std::printf("  %s: %zu registrations, median %.1f ms, longest %.1f ms\n", what, ms.size(), ms[ms.size() / 2], ms.back());
}

} // namespace

int probeBackup(const QString& label, int argc, char** argv) {
    const Size* size = nullptr;
    for (const Size& s : sizes())
        if (s.label == label) size = &s;
    // An unknown size label returns 2 before any application object is made; with duplicate labels
    // the last match wins.
    if (!size) return 2;
    QApplication app(argc, argv);
    ui::MessageBox::setUnattended(true);
    auto conn = programLedger(*size);
    bench::session().replace(conn);
    const QString ledger = conn->path();
    ui::Program::setLedgerPath(ledger);
    // A fixed moment; each later backup adds its own number of seconds (60, then 120 plus the
    // offset), so no two backups share a moment.
    QDateTime when(QDate(2030, 1, 1), QTime(12, 0));

    Registrar reg{*conn, {}, dayText(lastDay(*conn))};
    for (db::Recordset r = conn->query(sql::kSelectOrdinaryCategories, {kHomeTab}); !r.eof(); r.moveNext())
        reg.categories << r.text(0);

    QElapsedTimer t;
    t.start();
    store::BackupResult r = store::takeBackup(ledger, when);
    std::printf("backup %s (%.0f MiB): %lld ms paced, nothing else running%s\n", label.toUtf8().constData(),
                double(QFileInfo(ledger).size()) / (1024.0 * 1024.0), static_cast<long long>(t.elapsed()),
                r ? "" : " FAILED");
    t.restart();
    store::BackupOptions whole;
    whole.pace = {-1, 0};
    r = store::takeBackup(ledger, when.addSecs(60), whole);
    std::printf("  in one step (as a restore keeps the ledger): %lld ms%s\n", static_cast<long long>(t.elapsed()),
                r ? "" : " FAILED");

    std::vector<double> quiet;
    for (int i = 0; i < 20; ++i) {
        quiet.push_back(reg.once());
        QThread::msleep(100);
    }
    report("without a backup", quiet);

    // Every write makes the copy start afresh: count how often it did.
    std::atomic<int> restarts{0};
    std::atomic<int> last{-1};
    store::BackupOptions counted;
    std::atomic<qint64> copied{0};
    counted.progress = [&](int remaining, int) {
        copied = t.elapsed();  // the last call comes one step before the end
        // A remaining count that rises again means the copy began over; the first call, with last
        // at -1, never counts.
        if (last >= 0 && remaining > last) ++restarts;
        last = remaining;
        return true;
    };
    // One registration per backup, at a different moment into each copy.
    std::vector<double> during;
    // Each offset is how long after the job's start the registration comes. A registration that
    // finds the job already ended is printed but left out of the during figures.
    for (int offset : {100, 400, 700, 1000, 1300, 1600}) {
        restarts = 0;
        last = -1;
        t.restart();
        BackupJob* job = BackupJob::start(ledger, when.addSecs(120 + offset), counted);
        bool ok = false;
        QString copy;
        QObject::connect(job, &BackupJob::finished, [&](const store::BackupResult& res) {
            ok = bool(res);
            if (res) copy = res->path;
        });
        QThread::msleep(offset);
        const bool whileCopying = BackupJob::running() != nullptr;
        const double ms = reg.once();
        if (whileCopying) during.push_back(ms);
        // Waits until the backup has ended, so the copy can be opened and its entry count compared
        // with the live ledger's.
        BackupJob::waitForRunning();
        // A registration made before the last page was copied is in the copy.
        const bool holds = ok && db::Connection::open(copy)->query(sql::kCountEntries).field(0) ==
                                     conn->query(sql::kCountEntries).field(0);
        std::printf("  registered %d ms into a backup%s: %.1f ms; last page step at %lld ms, checked and in place at %lld ms,"
                    " started afresh %d times; the copy %s the registration%s\n",
                    offset, whileCopying ? "" : " (already done)", ms, static_cast<long long>(copied.load()),
                    static_cast<long long>(t.elapsed()), restarts.load(), holds ? "holds" : "predates",
                    ok ? "" : " FAILED");
    }
    report("during the backup", during);
    // Both holders of the connection let it go before the program folders are removed.
    bench::session().replace(nullptr);
    conn.reset();
    removeProgramFolders();
    return 0;
}

} // namespace bench
