// Runs a program as the user "nobody": the second local user of the single-instance
// tests. Only root can do this; any other caller gets exit code 125.
// usage: run_as_nobody PROGRAM [ARGUMENTS...]
#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc < 2)
        return 125;
    const passwd* nobody = ::getpwnam("nobody");
    if (!nobody || ::setgroups(0, nullptr) != 0 || ::setgid(nobody->pw_gid) != 0
        || ::setuid(nobody->pw_uid) != 0) {
        std::perror("run_as_nobody");
        return 125;
    }
    ::execv(argv[1], argv + 1);
    std::perror("run_as_nobody");
    return 127;
}
