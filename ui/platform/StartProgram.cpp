#include "ui/platform/StartProgram.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string>
#include <vector>

#include "ui/platform/Shell.h"

extern char** environ;

namespace brellix::ui {
namespace {

unsigned CodeOfError(int error) {
    switch (error) {
        case ENOENT: return kLaunchFileNotFound;
        case ENOTDIR: return kLaunchPathNotFound;
        case EACCES:
        case EPERM:
        case EISDIR: return kLaunchAccessDenied;
        case ENOMEM:
        case E2BIG: return kLaunchOutOfMemory;
        case EAGAIN: return kLaunchOutOfResources;
        default: return kLaunchBadFormat;  // ENOEXEC, ELIBBAD and the like: the file is no program
    }
}

bool IsRunnableFile(const QByteArray& path) {
    struct stat info {};
    return ::stat(path.constData(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.constData(), X_OK) == 0;
}

// Reads exactly n bytes unless the other end closes first; gives the count read.
std::size_t ReadFull(int fd, void* out, std::size_t n) {
    std::size_t done = 0;
    while (done < n) {
        const ssize_t got = ::read(fd, static_cast<char*>(out) + done, n - done);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

}  // namespace

QByteArray FindProgram(const QByteArray& name, unsigned& error) {
    error = kLaunchSucceeded;
    if (name.isEmpty()) {
        error = kLaunchFileNotFound;
        return {};
    }
    if (name.contains('/')) {
        const QByteArray path = AbsolutePath(name);
        struct stat info {};
        if (::stat(path.constData(), &info) != 0) {
            const int slash = path.lastIndexOf('/');
            struct stat folder {};
            const QByteArray parent = slash > 0 ? path.left(slash) : QByteArray("/");
            error = ::stat(parent.constData(), &folder) == 0 && S_ISDIR(folder.st_mode) ? kLaunchFileNotFound
                                                                                        : kLaunchPathNotFound;
            return {};
        }
        if (!S_ISREG(info.st_mode) || ::access(path.constData(), X_OK) != 0) {
            error = kLaunchAccessDenied;
            return {};
        }
        return path;
    }
    const char* pathVariable = ::getenv("PATH");
    const QByteArray folders = pathVariable ? QByteArray(pathVariable) : QByteArray("/usr/local/bin:/usr/bin:/bin");
    for (const QByteArray& folder : folders.split(':')) {
        if (folder.isEmpty()) continue;  // an empty entry would mean the working folder, which is never searched
        const QByteArray candidate = folder + '/' + name;
        if (IsRunnableFile(candidate)) return AbsolutePath(candidate);
    }
    error = kLaunchFileNotFound;
    return {};
}

QByteArray AbsolutePath(const QByteArray& name) {
    if (name.startsWith('/')) return name;
    std::string folder(PATH_MAX, '\0');
    if (!::getcwd(folder.data(), folder.size())) return name;
    folder.resize(std::char_traits<char>::length(folder.c_str()));
    QByteArray path(folder.data(), static_cast<qsizetype>(folder.size()));
    if (!path.endsWith('/')) path += '/';
    return path + name;
}

unsigned StartProgram(const QByteArray& path, const QList<QByteArray>& arguments, const QByteArray& directory) {
    // Everything the child needs is made before the fork: after it only
    // calls that are safe in a copy of a threaded process are made.
    std::vector<QByteArray> storage{path};
    for (const QByteArray& a : arguments) storage.push_back(a);
    std::vector<char*> argv;
    for (QByteArray& s : storage) argv.push_back(s.data());
    argv.push_back(nullptr);
    const QByteArray folder = directory;

    int report[2];  // the grandchild's exec error, or nothing when exec succeeds (the end closes on exec)
    if (::pipe2(report, O_CLOEXEC) != 0) return kLaunchOutOfResources;
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(report[0]);
        ::close(report[1]);
        return kLaunchOutOfResources;
    }
    if (child == 0) {
        // The child starts the program and ends at once, so that the program
        // is nobody's child to wait for: it is taken over by the system.
        ::close(report[0]);
        ::setsid();
        const pid_t grandchild = ::fork();
        if (grandchild == 0) {
            const int devnull = ::open("/dev/null", O_RDONLY);
            if (devnull >= 0) {
                ::dup2(devnull, STDIN_FILENO);
                if (devnull != STDIN_FILENO) ::close(devnull);
            }
            int error = 0;
            if (!folder.isEmpty() && ::chdir(folder.constData()) != 0) error = errno;
            if (error == 0) {
                ::execve(argv[0], argv.data(), environ);
                error = errno;
            }
            [[maybe_unused]] const ssize_t written = ::write(report[1], &error, sizeof error);
            ::_exit(127);
        }
        if (grandchild < 0) {
            const int error = EAGAIN;
            [[maybe_unused]] const ssize_t written = ::write(report[1], &error, sizeof error);
        }
        ::_exit(0);
    }
    ::close(report[1]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int error = 0;
    const std::size_t got = ReadFull(report[0], &error, sizeof error);
    ::close(report[0]);
    if (got == sizeof error) return CodeOfError(error);
    return kLaunchSucceeded;
}

}  // namespace brellix::ui
