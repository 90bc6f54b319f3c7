/*
 * Builds the backup list and its two buttons on the form, and keeps copies_ parallel to the grid,
 * so row r shows copies_[r - 1] and row 0 holds the headings. The backup folder is read by load,
 * which setShown runs on first showing. backUpNow starts a BackupJob and reloads the list when it
 * finishes. restore asks before replacing the ledger with the selected copy and calls restored_
 * once that succeeds.
 */
#include "settings/BackupPage.h"
#include "platform/ui/Clock.h"
#include "platform/ui/SpokenName.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Program.h"
#include "settings/BackupJob.h"
#include "settings/Restore.h"
#include "store/Backups.h"
#include "store/Amount.h"
#include <QDir>
#include <QFileInfo>
#include <QLocale>

namespace settings {

namespace {

// Below one megabyte the size is rounded up to whole kilobytes: 1500 bytes gives (1500 + 1023) /
// 1024 = 2 KB. From there on it shows megabytes with one decimal in the C locale, so 1572864 bytes
// shows 1.5 MB.
QString sizeText(qint64 bytes) {
    if (bytes < 1024 * 1024) return QStringLiteral("%1 KB").arg(store::groupDigits(QString::number((bytes + 1023) / 1024)));
    return QStringLiteral("%1 MB").arg(QLocale::c().toString(double(bytes) / (1024.0 * 1024.0), 'f', 1));
}

} // namespace

BackupPage::BackupPage(store::Session& ledger, QWidget* form, std::function<void()> restored) : QObject(form), ledger_(ledger), form_(form), restored_(std::move(restored)) {
    grid_ = new ui::FlexGrid(1, 3, 1, 0, form);
    grid_->setObjectName(QLatin1String(names::kBackupGrid));
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    ui::place(grid_, 240, 840, 5055, 5640);
    ui::setSpokenName(grid_, QStringLiteral("バックアップ一覧"));

    backupNowButton_ = new ui::CommandButton(QStringLiteral("今すぐバックアップ"), form);
    backupNowButton_->setObjectName(QLatin1String(names::kBackupNowButton));
    ui::place(backupNowButton_, 240, 6600, 2055, 375);
    restoreButton_ = new ui::CommandButton(QStringLiteral("復元"), form);
    restoreButton_->setObjectName(QLatin1String(names::kRestoreButton));
    ui::place(restoreButton_, 4080, 6600, 1215, 375);

    connect(backupNowButton_, &QPushButton::clicked, this, &BackupPage::backUpNow);
    connect(restoreButton_, &QPushButton::clicked, this, &BackupPage::restore);
}

void BackupPage::load() {
    loaded_ = true;
    const std::vector<store::BackupCopy> list = store::listCopies(ui::Program::ledgerPath());
    copies_.clear();
    // Keeps at least one data row under the headings, so an empty folder still shows one blank
    // row.
    grid_->setRowCount(1 + int(qMax<size_t>(list.size(), 1)));
    grid_->clear();
    grid_->setTwipsColumnWidth(0, 2295);
    grid_->setTwipsColumnWidth(1, 1335);
    grid_->setTwipsColumnWidth(2, 1095);
    const QStringList headings = {QStringLiteral("日時"), QStringLiteral("件数"), QStringLiteral("大きさ")};
    for (int c = 0; c < 3; ++c) grid_->setText(0, c, headings[c]);
    for (size_t i = 0; i < list.size(); ++i) {
        const store::BackupCopy& copy = list[i];
        const int r = int(i) + 1;
        copies_ << copy.path;
        grid_->setText(r, 0, copy.taken.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")));
        grid_->setText(r, 1, copy.entries ? store::groupDigits(QString::number(*copy.entries))
                                                : QStringLiteral("読めません"));
        grid_->setText(r, 2, sizeText(copy.size));
        // Alignment is set through the current cell, so each row's count and size cells are
        // visited in turn and right-aligned.
        grid_->setCurrentRow(r);
        for (int c = 1; c < 3; ++c) {
            grid_->setCurrentColumn(c);
            grid_->setCurrentCellAlignment(ui::CellAlignment::Right);
        }
    }
    grid_->setCurrentColumn(0);
    // Selects the first data row, so restore can act without a click; with no copies that row is
    // blank and restore stays disabled.
    grid_->setCurrentRow(1);
    grid_->setSelectionEndRow(1);
    restoreButton_->setEnabled(!copies_.isEmpty());
}

void BackupPage::setShown(bool shown) {
    if (shown && !loaded_) load();
    grid_->setVisible(shown);
    backupNowButton_->setVisible(shown);
    restoreButton_->setVisible(shown);
}

void BackupPage::backUpNow() {
    // start returns null while any other copy is still running. The copy is named after the
    // program clock's date and time.
    BackupJob* job = BackupJob::start(ui::Program::ledgerPath(), QDateTime(ui::Clock::today(), ui::Clock::now()));
    if (!job) {
        ui::MessageBox::notice(form_, QStringLiteral("バックアップを作成中です。終わってからもう一度押してください。"));
        return;
    }
    // Only the backup button is re-enabled when the job finishes; restore's state then comes from
    // load, which enables it when any copy is listed.
    backupNowButton_->setEnabled(false);
    restoreButton_->setEnabled(false);
    connect(job, &BackupJob::finished, this, [this](const store::BackupResult& r) {
        backupNowButton_->setEnabled(true);
        load();
        if (r)
            ui::MessageBox::notice(form_, QStringLiteral("バックアップを作成しました。\n%1").arg(QDir::toNativeSeparators(r->path)));
        else
            ui::MessageBox::failure(form_, QStringLiteral("バックアップを作成できませんでした。台帳はそのままです。"), r.reason());
    });
}

void BackupPage::restore() {
    // The grid row minus the heading row indexes copies_, so the heading row or the blank row gets
    // a notice instead.
    const int i = grid_->currentRow() - 1;
    if (i < 0 || i >= copies_.size()) {
        ui::MessageBox::notice(form_, QStringLiteral("復元するバックアップを選んでください。"));
        return;
    }
    const QString copy = copies_[i];
    const ui::Answer answer = ui::MessageBox::show(
        form_,
        QStringLiteral("%1 のバックアップで台帳を置き換えますか。\n"
                       "それまでの台帳はバックアップとして残します。")
            .arg(copyTimeText(copy)),
        ui::Buttons::YesNo, QStringLiteral("復元"));
    if (answer != ui::Answer::Yes) return;
    if (restoreFromCopy(form_, ledger_, copy)) {
        restored_();
        return;
    }
    // A failed restore reloads the list, so the list shows the folder as it stands afterwards.
    load();
}

} // namespace settings
