// The four entry points of the in-process server, with C linkage; the linker's version script
// keeps every other symbol of the library local.
#include "kestrum/CKestrumApp.h"
#include "platform/com/Registration.h"

#include <new>

using namespace platform::com;

// The library is built with hidden visibility; only these four are given default visibility.
#define KESTRUM_EXPORT __attribute__((visibility("default")))

extern "C" {

KESTRUM_EXPORT HRESULT DllCanUnloadNow()
{
    return kestrum::KestrumApp().Module().lockCount() == 0 ? S_OK : S_FALSE;
}

KESTRUM_EXPORT HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, void **ppv)
{
    try {
        return kestrum::KestrumApp().GetClassObject(rclsid, riid, ppv);
    } catch (const std::bad_alloc &) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_UNEXPECTED;
    }
}

KESTRUM_EXPORT HRESULT DllRegisterServer()
try {
    const std::string path = modulePathOf(reinterpret_cast<const void *>(&DllRegisterServer));
    if (path.empty())
        return E_UNEXPECTED;
    HRESULT hr = registerClass(kestrum::CKestrumApp::C3DRegistration(), path);
    if (SUCCEEDED(hr))
        hr = registerTypeLib(kestrum::CKestrumApp::TypeLibRegistration(), path);
    return hr;
} catch (const std::bad_alloc &) {
    return E_OUTOFMEMORY;
} catch (...) {
    return E_UNEXPECTED;
}

KESTRUM_EXPORT HRESULT DllUnregisterServer()
try {
    const HRESULT hr = unregisterClass(kestrum::CKestrumApp::C3DRegistration());
    const HRESULT hrLib = unregisterTypeLib(kestrum::CKestrumApp::TypeLibRegistration());
    return FAILED(hr) ? hr : hrLib;
} catch (const std::bad_alloc &) {
    return E_OUTOFMEMORY;
} catch (...) {
    return E_UNEXPECTED;
}

} // extern "C"
