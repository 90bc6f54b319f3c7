/*
 * Flushes a file's content, or a folder's entries, by opening it read-only and calling fsync, and
 * returns 0 or the errno of whichever step failed. fileFailure turns such a number into a message
 * for the user and a cause, with the system's strerror text added in full-width parentheses.
 */
#include "store/FileSync.h"
#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace store {

namespace {

int sync(const QString& path, int flags) {
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0) return errno;
    // errno is taken before close, which could overwrite it; the result of close is ignored.
    const int rc = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return rc;
}

} // namespace

int syncFile(const QString& path) { return sync(path, O_RDONLY); }
int syncFolder(const QString& path) { return sync(path, O_RDONLY | O_DIRECTORY); }

Failure fileFailure(int err) {
    QString why;
    Failure::Cause cause = Failure::Cause::Engine;
    switch (err) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        why = QStringLiteral("ディスクの空き容量が足りません。");
        cause = Failure::Cause::DiskFull;
        break;
    case EACCES:
    case EPERM:
    case EROFS:
        why = QStringLiteral("フォルダーが読み取り専用で、書き込めません。");
        cause = Failure::Cause::ReadOnly;
        break;
    case EIO:
        why = QStringLiteral("ファイルの読み書き中にエラーが起きました（入出力エラー）。");
        break;
    default:
        why = QStringLiteral("ファイルを操作できませんでした。");
    }
    return {why + QStringLiteral("（") + QString::fromLocal8Bit(std::strerror(err)) + QStringLiteral("）"), cause};
}

} // namespace store
