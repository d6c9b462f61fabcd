// Rich error information: a server posts a description of its failure for the calling thread,
// and the client (or the dispatcher) takes it.
#pragma once

#include "platform/com/Interfaces.h"

#include <string>

namespace platform::com {

HRESULT CreateErrorInfo(ICreateErrorInfo **pperrinfo);
// Replaces the thread's error (nullptr clears it); the thread holds a reference.
HRESULT SetErrorInfo(ULONG dwReserved, IErrorInfo *perrinfo);
// Hands out the thread's error and clears it; S_FALSE and nullptr when there is none.
HRESULT GetErrorInfo(ULONG dwReserved, IErrorInfo **pperrinfo);

// Posts an error with the given texts (UTF-8) for the calling thread.
HRESULT postError(const GUID &iid, std::string_view source, std::string_view description);

} // namespace platform::com
