#include "privatebus/HelperProcess.h"

#include <QtCore/QProcess>

#include <csignal>

#include <sys/prctl.h>
#include <sys/resource.h>
#include <fcntl.h>
#include <unistd.h>

namespace pennrook::privatebus {

void startsAsHelper(QProcess& process)
{
    const pid_t program = ::getpid();
    // Runs in the child between fork and exec: async-signal-safe calls only.
    process.setChildProcessModifier([program] {
        // Close-on-exec rather than closed: QProcess still reports a failed exec through a
        // descriptor of its own until the exec.
        if (::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) != 0) {
            rlimit limit {};
            const int last = ::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
                                 ? int(limit.rlim_cur)
                                 : 65536;
            for (int fd = 3; fd < last; ++fd) {
                const int flags = ::fcntl(fd, F_GETFD);
                if (flags >= 0) ::fcntl(fd, F_SETFD, flags | FD_CLOEXEC);
            }
        }
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // The program may have ended before the request above took effect.
        if (::getppid() != program) ::_exit(127);
    });
}

}  // namespace pennrook::privatebus
