// The four entry points of the in-process server, with C linkage; the linker's version script
// keeps every other symbol of the library local.
#include "kestrum/CKestrumApp.h"
#include "platform/com/Registration.h"

using namespace platform::com;

extern "C" {

HRESULT DllCanUnloadNow()
{
    return kestrum::KestrumApp().Module().lockCount() == 0 ? S_OK : S_FALSE;
}

HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, void **ppv)
{
    return kestrum::KestrumApp().GetClassObject(rclsid, riid, ppv);
}

HRESULT DllRegisterServer()
{
    const std::string path = modulePathOf(reinterpret_cast<const void *>(&DllRegisterServer));
    if (path.empty())
        return E_UNEXPECTED;
    HRESULT hr = registerClass(kestrum::CKestrumApp::C3DRegistration(), path);
    if (SUCCEEDED(hr))
        hr = registerTypeLib(kestrum::CKestrumApp::TypeLibRegistration(), path);
    return hr;
}

HRESULT DllUnregisterServer()
{
    const HRESULT hr = unregisterClass(kestrum::CKestrumApp::C3DRegistration());
    const HRESULT hrLib = unregisterTypeLib(kestrum::CKestrumApp::TypeLibRegistration());
    return FAILED(hr) ? hr : hrLib;
}

} // extern "C"
