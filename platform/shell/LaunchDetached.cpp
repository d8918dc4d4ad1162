/*
 * Finds a program on PATH and starts it detached with a double fork. The intermediate child starts
 * a new session, forks the program, and exits at once, so the program's parent becomes init and
 * the caller only waits for that brief child. A close-on-exec pipe carries errno back from a
 * failed chdir or exec; an exec that succeeds closes the pipe with nothing written.
 */
#include "platform/shell/LaunchDetached.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// The caller's whole environment is passed to the started program.
extern char **environ;

namespace quillet {

namespace {

bool IsExecutableFile(const std::string &path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::string FindProgram(const std::string &name)
{
    if (name.empty())
        return {};
    // A name with a slash is taken as a path and is not searched for.
    if (name.find('/') != std::string::npos)
        return IsExecutableFile(name) ? name : std::string();
    const char *path = std::getenv("PATH");
    const std::string folders = path ? path : "/usr/local/bin:/usr/bin:/bin";
    std::size_t at = 0;
    while (at <= folders.size()) {
        // A missing final colon is treated as one at the end, so the last folder is still tried.
        const std::size_t colon = std::min(folders.find(':', at), folders.size());
        std::string folder = folders.substr(at, colon - at);
        // An empty entry means the current folder: PATH "/usr/bin::/bin" tries /usr/bin/name,
        // ./name, then /bin/name.
        if (folder.empty())
            folder = ".";
        const std::string candidate = folder + "/" + name;
        if (IsExecutableFile(candidate))
            return candidate;
        at = colon + 1;
    }
    return {};
}

bool StartDetached(const std::vector<std::string> &arguments, const std::string &workingFolder)
{
    if (arguments.empty())
        return false;
    const std::string program = FindProgram(arguments.front());
    if (program.empty())
        return false;

    // Everything the child needs is made before fork: after it, only calls that are safe
    // in a forked copy of a threaded process.
    std::vector<char *> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string &argument : arguments)
        argv.push_back(const_cast<char *>(argument.c_str()));
    // execve needs the argument list to end with a null pointer.
    argv.push_back(nullptr);

    // The grandchild reports a failed exec through this pipe; a successful exec closes it.
    int report[2];
    // Close-on-exec lets a successful exec shut the write end with nothing written.
    if (::pipe2(report, O_CLOEXEC) != 0)
        return false;

    const pid_t child = ::fork();
    if (child < 0) {
        ::close(report[0]);
        ::close(report[1]);
        return false;
    }
    if (child == 0) {
        ::close(report[0]);
        ::setsid();
        // A second fork leaves the program to init, so it is never our zombie.
        const pid_t grandchild = ::fork();
        // The intermediate child exits 0 only when the second fork succeeded; the caller reads
        // this as its status.
        if (grandchild != 0)
            ::_exit(grandchild < 0 ? 1 : 0);
        // A signal mask is inherited across exec, so it is cleared for the program.
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        int error = 0;
        if (!workingFolder.empty() && ::chdir(workingFolder.c_str()) != 0)
            error = errno;
        if (error == 0) {
            ::execve(program.c_str(), argv.data(), environ);
            error = errno;
        }
        [[maybe_unused]] const ssize_t written = ::write(report[1], &error, sizeof error);
        ::_exit(127);
    }
    ::close(report[1]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int error = 0;
    ssize_t got;
    // Blocks until the program has exec'd or died, because the grandchild holds the write end open
    // until then.
    while ((got = ::read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {
    }
    ::close(report[0]);
    const bool forked = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    // Success needs both a clean intermediate exit and zero bytes from the pipe, which means the
    // exec went through.
    return forked && got == 0;
}

}  // namespace quillet
