// The error object and the per-thread slot that holds the last error posted.
#include "platform/com/ErrorInfo.h"

#include "platform/com/Bstr.h"

#include <atomic>
#include <new>
#include <string>

namespace platform::com {

namespace {

// One object serves both for writing an error (ICreateErrorInfo) and for reading it (IErrorInfo);
// QueryInterface answers IUnknown with the IErrorInfo base, so each identity query yields the same
// pointer.
class CErrorInfo final : public IErrorInfo, public ICreateErrorInfo
{
public:
    HRESULT QueryInterface(REFIID riid, void **ppv) override
    {
        if (!ppv)
            return E_POINTER;
        if (riid == IID_IUnknown || riid == IID_IErrorInfo)
            *ppv = static_cast<IErrorInfo *>(this);
        else if (riid == IID_ICreateErrorInfo)
            *ppv = static_cast<ICreateErrorInfo *>(this);
        else {
            *ppv = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++m_refs; }
    // Returns the count after the decrement; the object deletes itself at zero, which is why the
    // destructor is private and instances come only from new.
    ULONG Release() override
    {
        const ULONG left = --m_refs;
        if (left == 0)
            delete this;
        return left;
    }

    HRESULT GetGUID(GUID *pGUID) override { return out(pGUID, m_guid); }
    HRESULT GetSource(BSTR *p) override { return outText(p, m_source); }
    HRESULT GetDescription(BSTR *p) override { return outText(p, m_description); }
    HRESULT GetHelpFile(BSTR *p) override { return outText(p, m_helpFile); }
    HRESULT GetHelpContext(DWORD *p) override { return out(p, m_helpContext); }

    HRESULT SetGUID(REFGUID g) override
    {
        m_guid = g;
        return S_OK;
    }
    HRESULT SetSource(LPCOLESTR s) override { return setText(m_source, s); }
    HRESULT SetDescription(LPCOLESTR s) override { return setText(m_description, s); }
    HRESULT SetHelpFile(LPCOLESTR s) override { return setText(m_helpFile, s); }
    HRESULT SetHelpContext(DWORD c) override
    {
        m_helpContext = c;
        return S_OK;
    }

private:
    ~CErrorInfo() = default;

    template <typename T> static HRESULT out(T *p, const T &value)
    {
        if (!p)
            return E_POINTER;
        *p = value;
        return S_OK;
    }
    static HRESULT outText(BSTR *p, const std::u16string &text)
    {
        if (!p)
            return E_POINTER;
        *p = bstrFromUtf16(text);
        // The caller owns the new BSTR; a failed allocation gives E_OUTOFMEMORY with *p null.
        return *p ? S_OK : E_OUTOFMEMORY;
    }
    static HRESULT setText(std::u16string &to, LPCOLESTR s)
    {
        // Copies up to the terminating zero; a null text leaves the field empty and still
        // succeeds.
        to.clear();
        if (s) {
            while (*s)
                to.push_back(*s++);
        }
        return S_OK;
    }

    // Starts at 1, so the creator holds the first reference.
    std::atomic<ULONG> m_refs{1};
    GUID m_guid = GUID_NULL;
    std::u16string m_source;
    std::u16string m_description;
    std::u16string m_helpFile;
    DWORD m_helpContext = 0;
};

// The thread's error; released when the thread ends.
struct ErrorSlot
{
    IErrorInfo *info = nullptr;
    ~ErrorSlot()
    {
        if (info)
            info->Release();
    }
};
// Each thread has its own slot, so an error posted on one thread is never seen by a call on
// another.
thread_local ErrorSlot t_error;

} // namespace

HRESULT CreateErrorInfo(ICreateErrorInfo **pperrinfo)
{
    if (!pperrinfo)
        return E_POINTER;
    auto *info = new (std::nothrow) CErrorInfo;
    *pperrinfo = info;
    return info ? S_OK : E_OUTOFMEMORY;
}

HRESULT SetErrorInfo(ULONG, IErrorInfo *perrinfo)
{
    // The new error is referenced before the old one is released, so setting the error the thread
    // already holds does not delete it.
    if (perrinfo)
        perrinfo->AddRef();
    if (t_error.info)
        t_error.info->Release();
    t_error.info = perrinfo;
    return S_OK;
}

HRESULT GetErrorInfo(ULONG, IErrorInfo **pperrinfo)
{
    if (!pperrinfo)
        return E_POINTER;
    *pperrinfo = t_error.info;
    // The thread's reference passes to the caller, who must release it, and the slot is left
    // empty.
    t_error.info = nullptr;
    return *pperrinfo ? S_OK : S_FALSE;
}

HRESULT postError(const GUID &iid, std::string_view source, std::string_view description)
{
    ICreateErrorInfo *create = nullptr;
    if (HRESULT hr = CreateErrorInfo(&create); FAILED(hr))
        return hr;
    // The texts are converted to UTF-16 first; setText copies them, so these locals may end before
    // the error object does.
    const std::u16string src = utf16FromUtf8(source);
    const std::u16string desc = utf16FromUtf8(description);
    create->SetGUID(iid);
    create->SetSource(src.c_str());
    create->SetDescription(desc.c_str());
    IErrorInfo *info = nullptr;
    // Reference counts: 1 after creation, 2 after QueryInterface, 1 after releasing create, 2 once
    // SetErrorInfo holds it, then 1 after releasing info, that one held by the thread's slot.
    create->QueryInterface(IID_IErrorInfo, reinterpret_cast<void **>(&info));
    create->Release();
    SetErrorInfo(0, info);
    info->Release();
    return S_OK;
}

} // namespace platform::com
