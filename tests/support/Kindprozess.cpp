/*
 * Runs a function in a forked copy of the process and brings its bytes back through a pipe, which
 * the parent reads to the end before it collects the exit status. The copy ends with code 0 when
 * the result was written, 2 after an exception, 3 when it could not become "nobody" and 4 when the
 * pipe took no more.
 */
#include "Kindprozess.h"

#include <cerrno>
#include <csignal>
#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Gives the process up to "nobody"; true when it runs as a user other than root now.
bool NiemandWerden()
{
    if (::geteuid() != 0)
        return true;
    const passwd* niemand = ::getpwnam("nobody");
    // The order matters: groups and group ID must change while the process is still root, because
    // after setuid it no longer has the right to.
    return niemand && ::setgroups(0, nullptr) == 0 && ::setgid(niemand->pw_gid) == 0 &&
           ::setuid(niemand->pw_uid) == 0 && ::geteuid() != 0;
}

void AllesSchreiben(int ziel, const QByteArray& bytes)
{
    for (qsizetype geschrieben = 0; geschrieben < bytes.size();) {
        const ssize_t n = ::write(ziel, bytes.constData() + geschrieben,
                                  static_cast<size_t>(bytes.size() - geschrieben));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            ::_exit(4);
        geschrieben += n;
    }
}

} // namespace

Kindlauf ImKindprozess(const std::function<QByteArray()>& aktion, bool alsNiemand)
{
    int rohr[2];
    if (::pipe(rohr) != 0)
        return {};
    // If fork fails, the parent path below closes both ends and returns the defaults, with code
    // -1.
    const pid_t kind = ::fork();
    if (kind == 0) {
        ::close(rohr[0]);
        if (alsNiemand && !NiemandWerden())
            ::_exit(3);
        try {
            AllesSchreiben(rohr[1], aktion());
        } catch (...) {
            ::_exit(2);
        }
        // No destructors, no test teardown: the copy only hands its result back.
        ::_exit(0);
    }
    ::close(rohr[1]);
    Kindlauf lauf;
    if (kind < 0) {
        ::close(rohr[0]);
        return lauf;
    }
    char puffer[4096];
    // Reading comes before waitpid, since a copy with more bytes than the pipe holds would block
    // in write and never exit. The loop ends because the parent has closed its own writing end;
    // otherwise read would never report the end.
    for (;;) {
        const ssize_t n = ::read(rohr[0], puffer, sizeof puffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        lauf.ergebnis.append(puffer, n);
    }
    ::close(rohr[0]);
    int status = 0;
    while (::waitpid(kind, &status, 0) < 0 && errno == EINTR) {
    }
    // Death by another signal leaves getötet false and gives code -1.
    lauf.getötet = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    lauf.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return lauf;
}
