// How many processors this process may run on.
#pragma once

#include <cstddef>

namespace platform {

// The processors of the process's affinity mask (at least 1): what a worker pool can use at
// once. A machine's count overstates it where the process is confined to some of them.
std::size_t usableProcessors();

} // namespace platform
