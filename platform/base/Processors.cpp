// The process's affinity mask, counted.
#include "platform/base/Processors.h"

#include <sched.h>
#include <unistd.h>

namespace platform {

// Counts the CPUs in this process's affinity mask; when that call fails or counts none, it falls
// back to the online processor count, and to 1 when that is unknown too.
std::size_t usableProcessors()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        const int n = CPU_COUNT(&set);
        if (n > 0)
            return static_cast<std::size_t>(n);
    }
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    return online > 0 ? static_cast<std::size_t>(online) : 1;
}

} // namespace platform
