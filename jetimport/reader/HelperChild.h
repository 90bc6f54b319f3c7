#pragma once
#include <QByteArray>
#include <optional>
#include <sys/types.h>
#include <vector>

namespace jet {

// A helper program run as a child whose standard output comes through a
// pipe (standard input and error go to /dev/null). However the reading ends,
// the child is stopped before it is waited for, and no wait is unbounded: a
// child blocked on a full pipe never leaves the parent waiting.
class HelperChild {
public:
    // Starts argv[0] with argv. Throws Error (NoReader) when it cannot start.
    explicit HelperChild(std::vector<QByteArray> argv);
    ~HelperChild(); // stops the child if it is still running
    HelperChild(const HelperChild&) = delete;
    HelperChild& operator=(const HelperChild&) = delete;

    // Reads what the child wrote, waiting at most quietMs for it: the number
    // of bytes read, 0 when its output has ended, -1 when nothing came in
    // time. A failed read stops the child and throws Error (Unreadable).
    qsizetype read(char* buffer, qsizetype size, int quietMs);
    // The child's output has ended: its wait status once it has ended too,
    // waiting a little; nothing when it had to be stopped.
    std::optional<int> endStatus();
    // Closes the pipe, kills the child and reaps it (a bounded wait).
    void stop();

    int outputFd() const { return fd_; }
    pid_t pid() const { return pid_; }

private:
    // Reaps the child within limitMs; false when it has not ended.
    bool reap(int limitMs, int* status);

    pid_t pid_ = -1;
    int fd_ = -1;
};

} // namespace jet
