// The application object and the object map of the library.
#include "kestrum/CKestrumApp.h"

#include "kestrum/CC3DObject.h"
#include "kestrum/IC3D.h"
#include "kestrum/KestrumTypeLib.h"
#include "platform/com/ObjectRoot.h"

#include <new>

namespace kestrum {

using namespace platform::com;

namespace {

// The library's one application object: building it runs InitInstance and destroying it runs
// ExitInstance, so the class object is handed out only while this object lives.
CKestrumApp theApp;

// The class object of C3D.
using C3DFactory = ClassFactory<CC3DObject>;

} // namespace

CKestrumApp &KestrumApp()
{
    return theApp;
}

bool CKestrumApp::InitInstance()
{
    m_bInitialised = true;
    return true;
}

int CKestrumApp::ExitInstance()
{
    m_bInitialised = false;
    return 0;
}

HRESULT CKestrumApp::GetClassObject(const CLSID &clsid, const IID &iid, void **ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    // A call before initialisation or after ExitInstance, or for any class but C3D, is refused
    // with *ppv left null.
    if (!m_bInitialised || !(clsid == CLSID_C3D))
        return CLASS_E_CLASSNOTAVAILABLE;
    auto *factory = new (std::nothrow) C3DFactory(m_module);
    if (!factory)
        return E_OUTOFMEMORY;
    // The caller gets whatever interface the factory answers for iid; the Release then drops the
    // reference this function took, leaving the caller's pointer (if any) as the factory's owner.
    const HRESULT hr = factory->QueryInterface(iid, ppv);
    factory->Release();
    return hr;
}

const ClassRegistration &CKestrumApp::C3DRegistration()
{
    static const ClassRegistration reg{CLSID_C3D,     kCoclassHelp, "Kestrum.C3D.1",
                                       "Kestrum.C3D", "Apartment",  LIBID_KESTRUMLib};
    return reg;
}

const TypeLibRegistration &CKestrumApp::TypeLibRegistration()
{
    static const platform::com::TypeLibRegistration reg{LIBID_KESTRUMLib, kTypeLibVersion,
                                                        kTypeLibHelp};
    return reg;
}

} // namespace kestrum
