#include "store/FileSync.h"
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace store {

namespace {

int sync(const QString& path, int flags) {
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0) return errno;
    const int rc = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return rc;
}

} // namespace

int syncFile(const QString& path) { return sync(path, O_RDONLY); }
int syncFolder(const QString& path) { return sync(path, O_RDONLY | O_DIRECTORY); }

} // namespace store
