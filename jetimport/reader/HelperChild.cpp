/*
 * Runs the Jet reading helper as a child whose standard output arrives on a pipe, and ends it with
 * bounded waits. The constructor spawns it, read polls the pipe for bytes, end of output or a
 * timeout, and endStatus collects the exit status after output ends. stop closes the pipe before
 * killing and reaping, so a child blocked writing cannot stall the wait. pid_ and fd_ go back to
 * -1 once released, so stop may run again, as the destructor does.
 */
#include "jetimport/reader/HelperChild.h"
#include "jetimport/reader/JetFile.h"
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace jet {

namespace {
// How long an ended child may take to exit, and a killed one to be reaped.
constexpr int kEndMs = 2000;
constexpr int kReapMs = 5000;
} // namespace

HelperChild::HelperChild(std::vector<QByteArray> argv) {
    int fds[2];
    // O_CLOEXEC keeps both ends out of the child; only the dup2 copy on standard output reaches
    // it.
    if (pipe2(fds, O_CLOEXEC) != 0)
        throw Error(Error::Kind::NoReader, std::string("no pipe to the Jet reading helper: ") + std::strerror(errno));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // The Jet library talks on standard error about what it does not like.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> args;
    for (QByteArray& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    const int rc = posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    fd_ = fds[0];
    // posix_spawn returns its error number instead of setting errno; pid_ is cleared so stop only
    // closes the pipe.
    if (rc != 0) {
        pid_ = -1;
        stop();
        throw Error(Error::Kind::NoReader, "the Jet reading helper could not be started: " + std::string(std::strerror(rc)));
    }
}

HelperChild::~HelperChild() { stop(); }

qsizetype HelperChild::read(char* buffer, qsizetype size, int quietMs) {
    for (;;) {
        if (fd_ < 0) return 0;
        pollfd p{fd_, POLLIN, 0};
        const int ready = ::poll(&p, 1, quietMs);
        if (ready < 0 && errno == EINTR) continue;
        // Nothing arrived within quietMs.
        if (ready == 0) return -1;
        const ssize_t n = ready < 0 ? -1 : ::read(fd_, buffer, size_t(size));
        if (n < 0 && errno == EINTR) continue;
        if (n >= 0) return qsizetype(n);
        // The child may be blocked writing to the full pipe: it is stopped
        // first, or waiting for it would never end.
        const int err = errno;
        stop();
        throw Error(Error::Kind::Unreadable, std::string("reading from the Jet reading helper failed: ") + std::strerror(err));
    }
}

std::optional<int> HelperChild::endStatus() {
    int status = 0;
    // Without an exit within kEndMs the child is killed and no status is returned.
    if (pid_ > 0 && reap(kEndMs, &status)) return status;
    stop();
    return std::nullopt;
}

void HelperChild::stop() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        int status = 0;
        reap(kReapMs, &status);
        pid_ = -1;
    }
}

bool HelperChild::reap(int limitMs, int* status) {
    // Polls every 10 ms, so a limit of 2000 gives 201 waitpid calls.
    for (int waited = 0;; waited += 10) {
        const pid_t r = ::waitpid(pid_, status, WNOHANG);
        // A waitpid error other than EINTR also counts as gone, but only a reaped pid returns
        // true.
        if (r == pid_ || (r < 0 && errno != EINTR)) {
            pid_ = -1;
            return r > 0;
        }
        if (waited >= limitMs) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

} // namespace jet
