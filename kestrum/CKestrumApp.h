// The library's application object: it initialises the component module with its object map
// when the library is loaded and terminates it when the library is unloaded.
#pragma once

#include "platform/com/Interfaces.h"
#include "platform/com/Module.h"
#include "platform/com/Registration.h"

namespace kestrum {

class CKestrumApp
{
public:
    CKestrumApp() { InitInstance(); }
    ~CKestrumApp() { ExitInstance(); }
    CKestrumApp(const CKestrumApp &) = delete;
    CKestrumApp &operator=(const CKestrumApp &) = delete;

    bool InitInstance();
    int ExitInstance();

    platform::com::ComModule &Module() { return m_module; }

    // The object map's one entry, C3D: its class factory and its registration.
    platform::com::HRESULT GetClassObject(const platform::com::CLSID &clsid,
                                          const platform::com::IID &iid, void **ppv);
    static const platform::com::ClassRegistration &C3DRegistration();
    static const platform::com::TypeLibRegistration &TypeLibRegistration();

private:
    platform::com::ComModule m_module;
    bool m_bInitialised = false;
};

CKestrumApp &KestrumApp();

} // namespace kestrum
