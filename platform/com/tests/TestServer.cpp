// A minimal in-process server for the activation tests: one class whose objects count as locks.
#include "platform/com/ObjectRoot.h"
#include "platform/com/Registration.h"
#include "testing/ComTestServer.h"

using namespace platform::com;

namespace {

// The class identifier handed to the entry macro at the end, together with TestObject and the
// module it counts against.
constexpr CLSID CLSID_TestObject = {0x5E1F0A11, 0x7C2B, 0x4D3E, {1, 2, 3, 4, 5, 6, 7, 8}};

ComModule g_module;

// Built on the module, so ObjectRoot can count each live object as a lock on g_module for as long
// as it has references.
class TestObject final : public IUnknown, private ObjectRoot
{
public:
    explicit TestObject(ComModule &m) : ObjectRoot(m) {}
    HRESULT QueryInterface(REFIID riid, void **ppv) override
    {
        // Only IUnknown is offered; any other interface clears *ppv and returns E_NOINTERFACE.
        if (!(riid == IID_IUnknown)) {
            *ppv = nullptr;
            return E_NOINTERFACE;
        }
        *ppv = static_cast<IUnknown *>(this);
        // The pointer handed out carries its own reference, which the caller later gives back with
        // Release.
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return internalAddRef(); }
    ULONG Release() override { return internalRelease(); }
};

} // namespace

KVQ_TEST_SERVER_ENTRIES(TestObject, CLSID_TestObject, g_module)
