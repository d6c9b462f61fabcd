// A server library's module: the count of live objects, class factories and server locks that
// keeps the library loaded (the library may unload only at 0).
#pragma once

#include "platform/com/Types.h"

#include <atomic>

namespace platform::com {

class ComModule
{
public:
    LONG lock() { return ++m_locks; }
    LONG unlock() { return --m_locks; }
    LONG lockCount() const { return m_locks.load(); }

private:
    std::atomic<LONG> m_locks{0};
};

} // namespace platform::com
