#pragma once

#include <string>

namespace TestSupport {

/// Runs `command` through /bin/sh, collecting its standard output in `out` when given; answers its exit
/// status, or -1 when it could not start or did not exit (killed by a signal).
int Shell(const std::string& command, std::string* out = nullptr);

}  // namespace TestSupport
