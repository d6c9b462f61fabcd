// A small dispatch server for the script bridge's tests: a method with two out arguments, one
// that hands its argument back as it arrived, one that fails with a posted error, and one that
// makes arrays of the element types a script cannot pass.
#include "platform/com/Dispatch.h"
#include "platform/com/ErrorInfo.h"
#include "platform/com/ObjectRoot.h"
#include "platform/com/Registration.h"
#include "platform/com/SafeArray.h"
#include "testing/ComTestServer.h"

using namespace platform::com;

namespace {

// The class identifier, which registration() records and KVQ_TEST_SERVER_ENTRIES is given.
constexpr CLSID CLSID_Calc = {0x3B0C58D2, 0x41A7, 0x4F6E, {0x9D, 0x21, 0x5A, 0x77, 0, 1, 2, 3}};
constexpr GUID LIBID_Calc = {0x3B0C58D3, 0x41A7, 0x4F6E, {0x9D, 0x21, 0x5A, 0x77, 0, 1, 2, 3}};
// QueryInterface accepts this interface identifier, IID_IUnknown and IID_IDispatch, and no others.
constexpr IID IID_ICalc = {0x3B0C58D4, 0x41A7, 0x4F6E, {0x9D, 0x21, 0x5A, 0x77, 0, 1, 2, 3}};

ComModule g_module;

struct ICalc : IDispatch
{
    virtual HRESULT DivMod(INT a, INT b, INT *quotient, INT *remainder) = 0;
    virtual HRESULT Echo(VARIANT value, VARIANT *copy) = 0;
    virtual HRESULT Convert(VARIANT value, INT vt, INT variants, VARIANT *array) = 0;

protected:
    // The destructor is protected, so a caller cannot delete through an ICalc pointer and must end
    // its use with Release.
    ~ICalc() = default;
};

const DispatchTable &calcTable()
{
    // The table is a function-local static, built once on first use and shared by GetIDsOfNames
    // and Invoke; each parameter list names the out arguments as well as the inputs.
    static const DispatchTable table({
        dispMethod<&ICalc::DivMod>("DivMod", 1, "quotient and remainder",
                                   {"a", "b", "quotient", "remainder"}),
        dispMethod<&ICalc::Echo>("Echo", 2, "the argument as it arrived", {"value", "copy"}),
        dispMethod<&ICalc::Convert>("Convert", 3,
                                    "the elements of an array converted to vt, as an array of vt "
                                    "or (variants not 0) of VARIANTs",
                                    {"value", "vt", "variants", "array"}),
    });
    return table;
}

ClassRegistration registration()
{
    // DllRegisterServer and DllUnregisterServer both take this one description, so unregistration
    // removes exactly the keys that registration wrote.
    return {CLSID_Calc, "Calc Class", "KvqTest.Calc.1", "KvqTest.Calc", "Apartment", LIBID_Calc};
}

class Calc final : public ICalc, private ObjectRoot
{
public:
    explicit Calc(ComModule &m) : ObjectRoot(m) {}
    HRESULT QueryInterface(REFIID riid, void **ppv) override
    {
        // For a refused identifier the out pointer is nulled, so the caller never reads a stale
        // value.
        if (!(riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_ICalc)) {
            *ppv = nullptr;
            return E_NOINTERFACE;
        }
        *ppv = static_cast<ICalc *>(this);
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return internalAddRef(); }
    ULONG Release() override { return internalRelease(); }
    // No type information is offered, so clients find methods by name through GetIDsOfNames.
    HRESULT GetTypeInfoCount(UINT *n) override
    {
        *n = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo **p) override
    {
        *p = nullptr;
        return E_NOTIMPL;
    }
    HRESULT GetIDsOfNames(REFIID riid, LPOLESTR *names, UINT n, LCID, DISPID *ids) override
    {
        return calcTable().getIDsOfNames(riid, names, n, ids);
    }
    HRESULT Invoke(DISPID id, REFIID riid, LCID, WORD flags, DISPPARAMS *params, VARIANT *result,
                   EXCEPINFO *info, UINT *argErr) override
    {
        // The table receives the object as ICalc so that it calls these methods through their
        // virtual entries.
        return calcTable().invoke(static_cast<ICalc *>(this), id, riid, flags, params, result, info,
                                  argErr);
    }

    HRESULT DivMod(INT a, INT b, INT *quotient, INT *remainder) override
    {
        *quotient = *remainder = 0;
        if (b == 0) {
            postError(IID_ICalc, "KvqTest.Calc.1", "Division by zero");
            return E_FAIL;
        }
        *quotient = a / b;
        *remainder = a % b;
        return S_OK;
    }
    // VariantCopy leaves a VT_BYREF value as a reference, so the caller gets back the argument's
    // type exactly as it was passed.
    HRESULT Echo(VARIANT value, VARIANT *copy) override { return VariantCopy(copy, &value); }
    HRESULT Convert(VARIANT value, INT vt, INT variants, VARIANT *array) override
    {
        VariantInit(array);
        VARIANT v;
        // Only a one-dimensional array is accepted, after the argument has been read through any
        // reference.
        if (FAILED(variantDereference(value, v)) || !(v.vt & VT_ARRAY) || !v.parray ||
            v.parray->cDims != 1)
            return E_INVALIDARG;
        SAFEARRAY *in = v.parray;
        const auto target = static_cast<VARTYPE>(vt);
        const ULONG n = in->rgsabound[0].cElements;
        // The result always has lower bound 0; an empty input gives an empty array.
        SAFEARRAY *out = SafeArrayCreateVector(variants ? VARTYPE(VT_VARIANT) : target, 0, n);
        if (!out)
            return E_INVALIDARG;
        for (ULONG i = 0; i < n; ++i) {
            // The input may start at any lower bound: with lLbound 1 and i 0, element 1 is read
            // and written to slot 0.
            const LONG from = in->rgsabound[0].lLbound + LONG(i), to = LONG(i);
            VARIANT element, converted;
            VariantInit(&element);
            VariantInit(&converted);
            if (in->vt == VT_VARIANT) {
                SafeArrayGetElement(in, &from, &element);
            } else {
                // A plain element is copied into the value union and given the array's type so
                // that VariantChangeType can read it.
                SafeArrayGetElement(in, &from, &element.dblVal); // the value union's start
                element.vt = in->vt;
            }
            HRESULT hr = VariantChangeType(&converted, &element, 0, target);
            if (SUCCEEDED(hr)) {
                // A VARIANT element is stored through its address, a BSTR by the string itself,
                // and any other type through the address of its value.
                if (variants)
                    hr = SafeArrayPutElement(out, &to, &converted);
                else if (target == VT_BSTR)
                    hr = SafeArrayPutElement(out, &to, converted.bstrVal);
                else
                    hr = SafeArrayPutElement(out, &to, &converted.dblVal);
            }
            VariantClear(&element);
            VariantClear(&converted);
            // On a failure the partly filled array is destroyed before the error is returned, so
            // nothing is leaked.
            if (FAILED(hr)) {
                SafeArrayDestroy(out);
                return hr;
            }
        }
        // The out argument gets its type only on success; otherwise it stays as VariantInit left
        // it.
        array->vt = VT_ARRAY | (variants ? VARTYPE(VT_VARIANT) : target);
        array->parray = out;
        return S_OK;
    }
};

} // namespace

KVQ_TEST_SERVER_ENTRIES(Calc, CLSID_Calc, g_module)

extern "C" {

__attribute__((visibility("default"))) HRESULT DllRegisterServer()
{
    // The path is found from this function's own address, so the path registered is the path of
    // the loaded library.
    const std::string path = modulePathOf(reinterpret_cast<const void *>(&DllRegisterServer));
    return registerClass(registration(), path);
}

__attribute__((visibility("default"))) HRESULT DllUnregisterServer()
{
    return unregisterClass(registration());
}

} // extern "C"
