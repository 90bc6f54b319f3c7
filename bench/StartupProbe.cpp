/*
 * Measures one start-up of the program in its own process, against a fresh program-folder copy of
 * the chosen ledger. Before the clock starts it arranges the backup folder, so that a backup
 * either starts or is already present for today. It then times everything from QApplication to the
 * main window shown and the daily-backup decision. After that it waits for any backup and times
 * the correction window's first opening. Finally it extracts the previous year in the list window,
 * first as a list and then as a table. Figures go to standard output with the peak memory after
 * each step, and the program folders are removed whatever the outcome.
 */
#include "bench/StartupProbe.h"
#include "bench/Ledgers.h"
#include "correct/CorrectionWindow.h"
#include "listwin/ListWindow.h"
#include "mainwin/Backups.h"
#include "mainwin/MainWindow.h"
#include "mainwin/Startup.h"
#include "platform/ui/AppSetup.h"
#include "platform/ui/Clock.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Program.h"
#include "settings/BackupJob.h"
#include "store/Session.h"
#include "store/Backups.h"
#include "store/Session.h"
#include <QDir>
#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <cstdio>
#include "store/Session.h"

namespace bench {

namespace {

// The peak resident memory of this process so far, in MiB.
double peakMiB() {
    // Linux reports VmHWM in kB. For example, "VmHWM:   204800 kB" becomes 200.0. When the file
    // cannot be read or the line is absent, the result is 0.
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

} // namespace

// Returns 2 for a label not among the chosen sizes, 1 when the main window did not open, and 0
// after every step ran.
int probeStartup(const QString& label, int argc, char** argv, bool backupDay) {
    const Size* size = nullptr;
    for (const Size& s : sizes())
        if (s.label == label) size = &s;
    if (!size) return 2;
    // The copy is made before the clock starts: the user's file is simply there.
    ui::Program::setFolder(programFolder(*size));
    const QString backups = store::backupFolder(ui::Program::ledgerPath());
    // Wiped either way. Without backupDay, an empty file named as today's midnight backup is put
    // in place, so no backup starts.
    QDir(backups).removeRecursively();
    if (!backupDay) {
        QDir().mkpath(backups);
        QFile(QDir(backups).filePath(store::backupName(QDateTime(ui::Clock::today(), QTime(0, 0))))).open(QIODevice::WriteOnly);
    }

    // Started before QApplication exists, so the figure includes its construction.
    QElapsedTimer timer;
    timer.start();
    int status = 1;
    {
        QApplication app(argc, argv);
        ui::setUpApplication(app);
        ui::MessageBox::setUnattended(true);
        // The main window is opened only when opening the ledger at start-up succeeded.
        MainWindow* main = startup::openLedgerAtStartup(bench::session()) ? MainWindow::open(bench::session()) : nullptr;
        if (main) {
            // Lets the shown window process its pending events before the figure is taken.
            QApplication::processEvents();
            // Called before the time is read, so the start-up figure includes the decision whether
            // to back up.
            mainwin::startDailyBackup();
            const qint64 started = timer.elapsed();
            std::printf("start-up %s%s: %lld ms, peak memory %.1f MiB%s\n", label.toUtf8().constData(),
                        backupDay ? " on a backup day" : "", static_cast<long long>(started), peakMiB(),
                        QAccessible::isActive() ? " (accessibility on)" : "");
            if (BackupJob::running()) {
                BackupJob::waitForRunning();
                std::printf("  the day's backup done %lld ms after start\n", static_cast<long long>(timer.elapsed()));
            }

            // On the first tab, the largest; the first opening on a ledger
            // may build the pager's index.
            timer.restart();
            auto* correction = new CorrectionWindow(bench::session());
            correction->show();
            QApplication::processEvents();
            std::printf("  first opening of the correction window: %lld ms; peak memory %.1f MiB\n",
                        static_cast<long long>(timer.elapsed()), peakMiB());
            // Closed before the list window opens, so the list figures are not taken with it still
            // open.
            delete correction;

            auto* list = new ListWindow(bench::session());
            list->show();
            namespace names = listwin::names;
            // These controls are found by object name. The period is the whole of the year before
            // Clock::today's year.
            list->findChild<ui::ComboBox*>(names::kTabChooser)->setCurrentIndex(0);
            list->findChild<QRadioButton*>(names::kListFormat)->setChecked(true);
            list->findChild<QRadioButton*>(names::kGivenPeriod)->setChecked(true);
            const QString y = QString::number(ui::Clock::today().year() - 1);
            list->findChild<QLineEdit*>(names::kFromDate)->setText(y + QStringLiteral("0101"));
            list->findChild<QLineEdit*>(names::kToDate)->setText(y + QStringLiteral("1231"));
            auto* grid = list->findChild<ui::FlexGrid*>(listwin::names::kGrid);
            list->extract();
            // Right after extract, the grid holds only its first rows. The loop below lets idle
            // processing add the rest.
            std::printf("  a year in the list window: %d rows at first", grid->rowCount());
            // The rest as the idle moments read it.
            while (!list->listComplete()) QApplication::processEvents();
            std::printf(", %d in the end: peak memory %.1f MiB\n", grid->rowCount(), peakMiB());
            // The same period, extracted again in table format.
            list->findChild<QRadioButton*>(names::kTableFormat)->setChecked(true);
            list->extract();
            while (!list->listComplete()) QApplication::processEvents();
            std::printf("  the same year as a table (%d columns): peak memory %.1f MiB\n", grid->columnCount(), peakMiB());
            delete list;
            // Deleted inside the block, before the QApplication is destroyed.
            delete main;
            status = 0;
        }
    }
    // Runs after the application is gone, and also when the main window did not open.
    removeProgramFolders();
    return status;
}

} // namespace bench
