// The table-driven dispatcher.
#include "platform/com/Dispatch.h"

#include "platform/com/Bstr.h"
#include "platform/com/ErrorInfo.h"

#include <new>
#include <type_traits>

namespace platform::com {

namespace {

// Folds only the ASCII letters A to Z; any other code unit, such as an accented capital, is
// returned unchanged, so names with such letters match only with the same case.
char16_t lowerAscii(char16_t c)
{
    return (c >= u'A' && c <= u'Z') ? char16_t(c - u'A' + u'a') : c;
}

// Counts code units up to the terminating zero; a null name gives an empty view, which matches
// only an empty name because sameNameNoCase compares lengths first.
std::u16string_view nameView(LPOLESTR name)
{
    if (!name)
        return {};
    std::size_t n = 0;
    while (name[n])
        ++n;
    return std::u16string_view(name, n);
}

// Maps each ArgType to the VARTYPE that in arguments are converted to and out references are
// checked against; VT_EMPTY is reached only for a value outside the enumeration.
VARTYPE declaredType(ArgType t)
{
    switch (t) {
    case ArgType::Int:
        return VT_INT;
    case ArgType::UI1:
        return VT_UI1;
    case ArgType::R4:
        return VT_R4;
    case ArgType::Bstr:
        return VT_BSTR;
    case ArgType::Variant:
        return VT_VARIANT;
    }
    return VT_EMPTY;
}

// An out argument must be a reference to the declared type (INT also as VT_I4) or to a VARIANT.
bool acceptsOut(const VARIANT &a, ArgType t)
{
    // A null byref pointer is refused here, so writeOut can write through the reference without
    // checking it again.
    if (!(a.vt & VT_BYREF) || !a.byref)
        return false;
    const VARTYPE base = a.vt & ~VT_BYREF;
    // A VARIANT reference accepts every declared type, because writeOut then stores the value
    // together with its own type tag.
    if (base == VT_VARIANT)
        return true;
    if (t == ArgType::Int)
        return base == VT_INT || base == VT_I4;
    return base == declaredType(t);
}

// Fills the slot of an in parameter: a value already of the declared type is copied directly,
// anything else goes through VariantChangeType, and every conversion failure except overflow is
// reported as DISP_E_TYPEMISMATCH.
HRESULT readIn(const VARIANT &a, const ParamInfo &p, ArgSlot &slot)
{
    // An argument of the declared type itself is taken as it is, as the conversion below would.
    switch (p.type) {
    case ArgType::Int:
        if (a.vt == VT_I4 || a.vt == VT_INT) {
            slot.i = a.vt == VT_I4 ? a.lVal : a.intVal;
            return S_OK;
        }
        break;
    case ArgType::UI1:
        if (a.vt == VT_UI1) {
            slot.b = a.bVal;
            return S_OK;
        }
        // Example: a VT_I4 of 200 becomes the byte 200, while 300 or -1 fall through to the
        // conversion, whose DISP_E_OVERFLOW is passed on.
        if (a.vt == VT_I4 && a.lVal >= 0 && a.lVal <= 0xFF) { // a script's number
            slot.b = static_cast<BYTE>(a.lVal);
            return S_OK;
        }
        break;
    case ArgType::R4:
        if (a.vt == VT_R4) {
            slot.f = a.fltVal;
            return S_OK;
        }
        break;
    case ArgType::Bstr:
    case ArgType::Variant:
        break;
    }
    if (p.type == ArgType::Variant) {
        // In VARIANTs reach the method as the value they refer to.
        VARIANT value;
        if (HRESULT hr = variantDereference(a, value); FAILED(hr))
            return DISP_E_TYPEMISMATCH;
        slot.v = value;
        return S_OK;
    }
    VARIANT converted;
    VariantInit(&converted);
    const HRESULT hr = VariantChangeType(&converted, &a, 0, declaredType(p.type));
    // Overflow is kept apart so the client can tell a value out of range from a value of the wrong
    // kind.
    if (FAILED(hr))
        return hr == DISP_E_OVERFLOW ? hr : DISP_E_TYPEMISMATCH;
    switch (p.type) {
    case ArgType::Int:
        slot.i = converted.intVal;
        break;
    case ArgType::UI1:
        slot.b = converted.bVal;
        break;
    case ArgType::R4:
        slot.f = converted.fltVal;
        break;
    case ArgType::Bstr:
        // The slot now owns the converted BSTR; the CallSlots destructor frees it after the method
        // returns or the call is refused.
        slot.s = converted.bstrVal;
        break; // freed after the call
    case ArgType::Variant:
        break;
    }
    return S_OK;
}

// Moves an out value into the caller's reference; the caller's old content is freed.
void writeOut(VARIANT &a, ArgType t, ArgSlot &slot)
{
    const VARTYPE base = a.vt & ~VT_BYREF;
    // For a VARIANT reference the old content is cleared first and the value is stored with its
    // own type; a BSTR or VARIANT is handed over and the slot emptied, so the CallSlots destructor
    // does not free it a second time.
    if (base == VT_VARIANT) {
        VARIANT *target = a.pvarVal;
        VariantClear(target);
        switch (t) {
        case ArgType::Int:
            target->vt = VT_INT;
            target->intVal = slot.i;
            break;
        case ArgType::UI1:
            target->vt = VT_UI1;
            target->bVal = slot.b;
            break;
        case ArgType::R4:
            target->vt = VT_R4;
            target->fltVal = slot.f;
            break;
        case ArgType::Bstr:
            target->vt = VT_BSTR;
            target->bstrVal = slot.s;
            slot.s = nullptr;
            break;
        case ArgType::Variant:
            *target = slot.v;
            VariantInit(&slot.v);
            break;
        }
        return;
    }
    switch (t) {
    case ArgType::Int:
        *a.pintVal = slot.i;
        break;
    case ArgType::UI1:
        *a.pbVal = slot.b;
        break;
    case ArgType::R4:
        *a.pfltVal = slot.f;
        break;
    case ArgType::Bstr:
        // The caller's previous string is freed before ownership of the new one passes to the
        // reference.
        SysFreeString(*a.pbstrVal);
        *a.pbstrVal = slot.s;
        slot.s = nullptr;
        break;
    // Not reached for an accepted call: a Variant out parameter passes acceptsOut only as a
    // VARIANT reference, which is handled above.
    case ArgType::Variant:
        break;
    }
}

void fillException(EXCEPINFO *info, HRESULT hr)
{
    IErrorInfo *error = nullptr;
    // Taking the thread's error also clears it, so the error is consumed even when there is no
    // EXCEPINFO to fill, and it cannot show up in a later call.
    GetErrorInfo(0, &error);
    if (!info) {
        if (error)
            error->Release();
        return;
    }
    *info = EXCEPINFO{};
    info->scode = hr;
    // Without a posted error the caller still gets scode set to the method's HRESULT, with every
    // text left null.
    if (error) {
        error->GetSource(&info->bstrSource);
        error->GetDescription(&info->bstrDescription);
        error->GetHelpFile(&info->bstrHelpFile);
        error->GetHelpContext(&info->dwHelpContext);
        error->Release();
    }
}

} // namespace

// Lengths are compared first, so a UTF-16 name and a byte name match only with equal counts; each
// byte is widened as unsigned, so a byte above 0x7F compares as that code unit and not as a
// negative value.
bool sameNameNoCase(std::u16string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lowerAscii(a[i]) != lowerAscii(char16_t(static_cast<unsigned char>(b[i]))))
            return false;
    }
    return true;
}

DispatchTable::DispatchTable(std::vector<MethodInfo> methods) : m_methods(std::move(methods))
{
    // Identifiers 0 to 1023 are indexed directly; a table with the identifiers 5 and 1000
    // allocates 1001 entries, while negative or larger identifiers are left to the linear search
    // in find.
    constexpr DISPID kIndexed = 1024;
    for (std::size_t i = 0; i < m_methods.size(); ++i) {
        const DISPID id = m_methods[i].dispid;
        if (id < 0 || id >= kIndexed)
            continue;
        const auto at = static_cast<std::size_t>(id);
        if (at >= m_byId.size())
            m_byId.resize(at + 1, 0);
        // Only the first entry with a given identifier is recorded, which agrees with the first
        // match returned by the linear search.
        if (m_byId[at] == 0)
            m_byId[at] = static_cast<std::uint32_t>(i + 1);
    }
}

const MethodInfo *DispatchTable::find(DISPID dispid) const
{
    if (dispid >= 0 && static_cast<std::size_t>(dispid) < m_byId.size()) {
        const std::uint32_t at = m_byId[static_cast<std::size_t>(dispid)];
        // Inside the indexed range a 0 entry means no method, with no fall back to the scan,
        // because the constructor indexed every in-range identifier of the table.
        return at ? &m_methods[at - 1] : nullptr;
    }
    for (const MethodInfo &m : m_methods) {
        if (m.dispid == dispid)
            return &m;
    }
    return nullptr;
}

const MethodInfo *DispatchTable::findName(std::u16string_view name) const
{
    for (const MethodInfo &m : m_methods) {
        if (sameNameNoCase(name, m.name))
            return &m;
    }
    return nullptr;
}

HRESULT DispatchTable::getIDsOfNames(REFIID riid, LPOLESTR *rgszNames, UINT cNames,
                                     DISPID *rgDispId) const
{
    if (!(riid == IID_NULL))
        return DISP_E_UNKNOWNINTERFACE;
    if (cNames == 0)
        return S_OK;
    if (!rgszNames || !rgDispId)
        return E_POINTER;
    // The first name picks the method; for an unknown method every argument slot still receives
    // DISPID_UNKNOWN and the result is DISP_E_UNKNOWNNAME.
    const MethodInfo *m = findName(nameView(rgszNames[0]));
    rgDispId[0] = m ? m->dispid : DISPID_UNKNOWN;
    HRESULT hr = m ? S_OK : DISP_E_UNKNOWNNAME;
    // Each further name is resolved to its parameter position: with parameters x and y, the names
    // {"Foo", "Y"} give {Foo's dispid, 1}. The inner scan does not stop at a match, so for a
    // repeated parameter name the last position wins; one unknown argument name makes the result
    // DISP_E_UNKNOWNNAME while the known ones are still filled.
    for (UINT n = 1; n < cNames; ++n) {
        rgDispId[n] = DISPID_UNKNOWN;
        if (m) {
            for (std::size_t p = 0; p < m->params.size(); ++p) {
                if (sameNameNoCase(nameView(rgszNames[n]), m->params[p].name))
                    rgDispId[n] = static_cast<DISPID>(p);
            }
        }
        if (rgDispId[n] == DISPID_UNKNOWN)
            hr = DISP_E_UNKNOWNNAME;
    }
    return hr;
}

namespace {

// The slots of one call: on the stack for a call of a few arguments (every method's), else on
// the heap; the inputs converted into them are freed when the call is done, thrown out of or
// refused.
class CallSlots
{
public:
    CallSlots(const MethodInfo &m, UINT cArgs) : m_method(m), m_count(cArgs)
    {
        // Up to kLocalSlots arguments live in the inline buffer and are constructed in place;
        // above that count a vector supplies value-initialized slots.
        if (cArgs > kLocalSlots) {
            m_many.resize(cArgs);
            m_slots = m_many.data();
        } else {
            m_slots = reinterpret_cast<ArgSlot *>(m_local);
            for (UINT i = 0; i < cArgs; ++i)
                new (m_slots + i) ArgSlot();
        }
    }
    // Frees what the slots still own: converted in BSTRs, and out VARIANTs that writeOut did not
    // hand over, since it empties those it moves; VARIANTs of in parameters are not cleared here.
    ~CallSlots()
    {
        for (std::size_t i = 0; i < m_count; ++i) {
            if (m_slots[i].s)
                SysFreeString(m_slots[i].s);
            if (m_method.params[i].out && m_slots[i].v.vt != VT_EMPTY)
                VariantClear(&m_slots[i].v);
        }
    }
    CallSlots(const CallSlots &) = delete;
    CallSlots &operator=(const CallSlots &) = delete;

    ArgSlot *data() { return m_slots; }

private:
    static constexpr UINT kLocalSlots = 12;
    // Because ArgSlot needs no destructor, the objects constructed in place in m_local are never
    // destroyed explicitly.
    static_assert(std::is_trivially_destructible_v<ArgSlot>);
    // Refers to the caller's MethodInfo, so a CallSlots must not outlive it.
    const MethodInfo &m_method;
    UINT m_count;
    alignas(ArgSlot) unsigned char m_local[kLocalSlots * sizeof(ArgSlot)];
    std::vector<ArgSlot> m_many;
    ArgSlot *m_slots = nullptr;
};

// Converts the arguments, calls the method and writes its out arguments back; may throw (an
// allocation that fails), which the caller turns into a code.
HRESULT callMethod(const MethodInfo &m, void *self, DISPPARAMS *pDispParams, UINT cArgs,
                   VARIANT *pVarResult, EXCEPINFO *pExcepInfo, UINT *puArgErr)
{
    CallSlots call(m, cArgs);
    ArgSlot *slots = call.data();
    for (UINT i = 0; i < cArgs; ++i) {
        const ParamInfo &p = m.params[i];
        // DISPPARAMS keeps arguments last first: with three arguments parameter 0 is rgvarg[2] and
        // parameter 2 is rgvarg[0], and puArgErr reports this rgvarg index.
        VARIANT &a = pDispParams->rgvarg[cArgs - 1 - i];
        HRESULT hr = S_OK;
        if (p.out)
            hr = acceptsOut(a, p.type) ? S_OK : DISP_E_TYPEMISMATCH;
        else
            hr = readIn(a, p, slots[i]);
        // A refused argument returns before the method runs, and the CallSlots destructor frees
        // the inputs already converted.
        if (FAILED(hr)) {
            if (puArgErr)
                *puArgErr = cArgs - 1 - i;
            return hr;
        }
        // Out slots start empty, so the method writes into a fresh VARIANT and the destructor's
        // clear has nothing left over from before to release.
        if (p.out)
            VariantInit(&slots[i].v);
    }
    // The result is only set to empty; the method's values reach the caller through its out
    // arguments.
    if (pVarResult)
        VariantInit(pVarResult);

    // Clearing the thread's error first means fillException reports only an error posted during
    // this call.
    SetErrorInfo(0, nullptr);
    const HRESULT hr = m.invoke(self, slots);
    // Out arguments are written back whether the method succeeded or failed, before a failure is
    // turned into DISP_E_EXCEPTION.
    for (UINT i = 0; i < cArgs; ++i) {
        if (m.params[i].out)
            writeOut(pDispParams->rgvarg[cArgs - 1 - i], m.params[i].type, slots[i]);
    }
    if (FAILED(hr)) {
        fillException(pExcepInfo, hr);
        return DISP_E_EXCEPTION;
    }
    // A success code such as S_FALSE is passed on unchanged.
    return hr;
}

} // namespace

HRESULT DispatchTable::invoke(void *self, DISPID dispIdMember, REFIID riid, WORD wFlags,
                              DISPPARAMS *pDispParams, VARIANT *pVarResult, EXCEPINFO *pExcepInfo,
                              UINT *puArgErr) const noexcept
{
    if (!(riid == IID_NULL))
        return DISP_E_UNKNOWNINTERFACE;
    const MethodInfo *m = find(dispIdMember);
    // A property get is served like a method call, while a call carrying only a put flag finds no
    // member.
    if (!m || !(wFlags & (DISPATCH_METHOD | DISPATCH_PROPERTYGET)))
        return DISP_E_MEMBERNOTFOUND;
    // A null pDispParams counts as a call with no arguments.
    const UINT cArgs = pDispParams ? pDispParams->cArgs : 0;
    if (pDispParams && pDispParams->cNamedArgs)
        return DISP_E_NONAMEDARGS;
    if (cArgs != m->params.size())
        return DISP_E_BADPARAMCOUNT;
    if (cArgs && !pDispParams->rgvarg)
        return E_INVALIDARG;
    // No exception leaves for the client: the caller may be C, a script's runtime or another
    // library built with other exceptions.
    try {
        return callMethod(*m, self, pDispParams, cArgs, pVarResult, pExcepInfo, puArgErr);
    } catch (const std::bad_alloc &) {
        SetErrorInfo(0, nullptr);
        return E_OUTOFMEMORY;
    } catch (...) {
        SetErrorInfo(0, nullptr);
        return E_UNEXPECTED;
    }
}

HRESULT invokeByName(IDispatch *dispatch, std::string_view name, std::vector<VARIANT> &args,
                     EXCEPINFO *pExcepInfo, UINT *puArgErr)
{
    if (!dispatch)
        return E_POINTER;
    // Only the method name is passed, so only the method's identifier is asked for.
    std::u16string wide = utf16FromUtf8(name);
    LPOLESTR names[] = {wide.data()};
    DISPID id = DISPID_UNKNOWN;
    if (HRESULT hr = dispatch->GetIDsOfNames(IID_NULL, names, 1, 0, &id); FAILED(hr))
        return hr;
    // Invoke takes the arguments last first.
    std::vector<VARIANT> reversed(args.rbegin(), args.rend());
    // An empty argument list passes a null array, which DispatchTable::invoke accepts because
    // cArgs is then 0.
    DISPPARAMS params{reversed.empty() ? nullptr : reversed.data(), nullptr,
                      static_cast<UINT>(reversed.size()), 0};
    VARIANT result;
    VariantInit(&result);
    const HRESULT hr =
        dispatch->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, &result, pExcepInfo, puArgErr);
    // The call's result is not returned and is cleared here.
    VariantClear(&result);
    // In arguments are the caller's; by-reference ones were written through their pointers.
    return hr;
}

} // namespace platform::com
