// The two entries every in-process test server exports, for a server of one class: whether the
// module may be unloaded (no object and no lock left), and the class factory of that class alone.
// Use once, at namespace scope, after the class: KVQ_TEST_SERVER_ENTRIES(Calc, CLSID_Calc,
// g_module)
#pragma once

#include "platform/com/ObjectRoot.h"

#define KVQ_TEST_SERVER_ENTRIES(Object, clsid, module)                                             \
    extern "C" __attribute__((visibility("default"))) platform::com::HRESULT DllCanUnloadNow()     \
    {                                                                                              \
        return (module).lockCount() == 0 ? platform::com::S_OK : platform::com::S_FALSE;           \
    }                                                                                              \
    extern "C" __attribute__((visibility("default"))) platform::com::HRESULT DllGetClassObject(    \
        platform::com::REFCLSID rclsid, platform::com::REFIID riid, void **ppv)                    \
    {                                                                                              \
        *ppv = nullptr;                                                                            \
        if (!(rclsid == (clsid)))                                                                  \
            return platform::com::CLASS_E_CLASSNOTAVAILABLE;                                       \
        auto *factory = new platform::com::ClassFactory<Object>(module);                           \
        const platform::com::HRESULT hr = factory->QueryInterface(riid, ppv);                      \
        factory->Release();                                                                        \
        return hr;                                                                                 \
    }
