#include "base/open_files.h"

#include <sys/resource.h>

namespace zarnex {

void RaiseOpenFileLimit() {
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= limit.rlim_max)
        return;
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &limit); // nothing is lost when refused: the limit stays
}

} // namespace zarnex
