// Reference counting for server objects and the class factory that creates them. Every live
// object and factory holds one lock on its module.
#pragma once

#include "platform/com/Interfaces.h"
#include "platform/com/Module.h"

#include <atomic>
#include <new>

namespace platform::com {

class ObjectRoot
{
public:
    explicit ObjectRoot(ComModule &module) : m_module(module) { m_module.lock(); }
    virtual ~ObjectRoot() { m_module.unlock(); }
    ObjectRoot(const ObjectRoot &) = delete;
    ObjectRoot &operator=(const ObjectRoot &) = delete;

protected:
    ULONG internalAddRef() { return ++m_refs; }
    ULONG internalRelease()
    {
        const ULONG left = --m_refs;
        if (left == 0)
            delete this;
        return left;
    }
    ComModule &module() const { return m_module; }

private:
    ComModule &m_module;
    std::atomic<ULONG> m_refs{1};
};

// T is constructed from the module with one reference and implements QueryInterface.
template <typename T> class ClassFactory final : public IClassFactory, private ObjectRoot
{
public:
    explicit ClassFactory(ComModule &module) : ObjectRoot(module) {}

    HRESULT QueryInterface(REFIID riid, void **ppv) override
    {
        if (!ppv)
            return E_POINTER;
        if (riid == IID_IUnknown || riid == IID_IClassFactory) {
            *ppv = static_cast<IClassFactory *>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return internalAddRef(); }
    ULONG Release() override { return internalRelease(); }

    HRESULT CreateInstance(IUnknown *pUnkOuter, REFIID riid, void **ppv) override
    {
        if (!ppv)
            return E_POINTER;
        *ppv = nullptr;
        if (pUnkOuter)
            return CLASS_E_NOAGGREGATION;
        // Creating the object lets no exception out to the client.
        try {
            T *object = new T(module());
            const HRESULT hr = object->QueryInterface(riid, ppv);
            object->Release();
            return hr;
        } catch (const std::bad_alloc &) {
            return E_OUTOFMEMORY;
        } catch (...) {
            return E_UNEXPECTED;
        }
    }
    HRESULT LockServer(int fLock) override
    {
        if (fLock)
            module().lock();
        else
            module().unlock();
        return S_OK;
    }
};

} // namespace platform::com
