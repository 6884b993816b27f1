/*
 * Drains a child's output to the end, then reaps it for its status.
 */
#include "tests/support/Shell.h"

#include <sys/wait.h>

#include <cstdio>

namespace TestSupport {

int Shell(const std::string& command, std::string* out) {
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    char buffer[4096];
    // Reads even without `out`, since a full pipe would block the child.
    while (std::fgets(buffer, sizeof buffer, pipe)) {
        if (out) *out += buffer;
    }
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace TestSupport
