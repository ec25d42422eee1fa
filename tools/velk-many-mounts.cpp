// Runs a command on a machine with as many mounts as a container host has.
//   velk-many-mounts MOUNTS -- COMMAND [ARG ...]
// Needs root. In a mount namespace of its own (nothing reaches the machine's
// own table), binds one empty folder on MOUNTS folders below a temporary
// folder, runs COMMAND there, and takes all of it down again: the mounts with
// the namespace's own copy of the temporary folder, then the folders. Prints
// "mounts=N" on standard error before the command runs and exits with the
// command's status.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ftw.h>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

int fail(const char* what)
{
    std::fprintf(stderr, "velk-many-mounts: %s: %s\n", what, std::strerror(errno));
    return 2;
}

int removeEntry(const char* path, const struct stat*, int, struct FTW*)
{
    return ::remove(path);
}

// Makes the mounts below `top`, itself a bind mount of itself so that one
// detach takes every mount below it down.
bool mountMany(const std::string& top, long count)
{
    const std::string source = top + "/empty";
    if (::mount(top.c_str(), top.c_str(), nullptr, MS_BIND, nullptr) != 0 || ::mkdir(source.c_str(), 0755) != 0)
        return false;
    for (long i = 0; i < count; ++i) {
        const std::string target = top + "/m" + std::to_string(i);
        if (::mkdir(target.c_str(), 0755) != 0 || ::mount(source.c_str(), target.c_str(), nullptr, MS_BIND, nullptr) != 0)
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    char* end = nullptr;
    const long count = argc > 3 ? std::strtol(argv[1], &end, 10) : -1;
    if (count < 0 || !end || *end != '\0' || std::strcmp(argv[2], "--") != 0) {
        std::fprintf(stderr, "usage: %s MOUNTS -- COMMAND [ARG ...]\n", argv[0]);
        return 2;
    }
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return fail("a mount namespace of its own");
    char folder[] = "/tmp/velk-many-mounts-XXXXXX";
    if (!::mkdtemp(folder))
        return fail("the temporary folder");
    const std::string top = folder;
    int status = 2;
    if (mountMany(top, count)) {
        std::fprintf(stderr, "mounts=%ld\n", count);
        const pid_t child = ::fork();
        if (child == 0) {
            ::execvp(argv[3], argv + 3);
            std::perror(argv[3]);
            ::_exit(127);
        }
        int waited = 0;
        if (child > 0 && ::waitpid(child, &waited, 0) == child)
            status = WIFEXITED(waited) ? WEXITSTATUS(waited) : 128 + WTERMSIG(waited);
    } else {
        fail("the mounts");
    }
    ::umount2(top.c_str(), MNT_DETACH);
    if (::nftw(top.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS) != 0)
        fail("removing the temporary folder");
    return status;
}
