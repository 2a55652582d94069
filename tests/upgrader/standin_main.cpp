// A stand-in for Zk_ERP in the tests of zk_up: appends "PID PATH" to the file named by
// ZK_STANDIN_LOG when it starts, then waits until it is stopped.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

int main()
{
    if (const char* log = std::getenv("ZK_STANDIN_LOG")) {
        char path[PATH_MAX] = {};
        const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
        path[length > 0 ? length : 0] = '\0';
        if (FILE* file = std::fopen(log, "a")) {
            std::fprintf(file, "%d %s\n", static_cast<int>(getpid()), path);
            std::fclose(file);
        }
    }
    for (;;)
        pause();
}
