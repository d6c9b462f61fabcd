// Late binding from a compiled-in method table: names (compared without regard to case) to
// dispatch identifiers, and Invoke, which converts each argument to the declared type, passes
// by-reference out arguments back, and turns a failed call into DISP_E_EXCEPTION carrying the
// error the method posted.
#pragma once

#include "platform/base/NumberText.h"
#include "platform/com/Interfaces.h"
#include "platform/com/Variant.h"

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace platform::com {

// The argument types of automation methods: INT, UI1, R4, BSTR and VARIANT, in or out.
enum class ArgType : std::uint8_t { Int, UI1, R4, Bstr, Variant };

struct ArgSlot
{
    INT i = 0;
    BYTE b = 0;
    float f = 0;
    BSTR s = nullptr;
    VARIANT v{};
};

template <typename T> struct ArgTraits;
template <> struct ArgTraits<INT>
{
    static constexpr ArgType type = ArgType::Int;
    static constexpr bool out = false;
    static INT get(ArgSlot &s) { return s.i; }
};
template <> struct ArgTraits<INT *>
{
    static constexpr ArgType type = ArgType::Int;
    static constexpr bool out = true;
    static INT *get(ArgSlot &s) { return &s.i; }
};
template <> struct ArgTraits<BYTE>
{
    static constexpr ArgType type = ArgType::UI1;
    static constexpr bool out = false;
    static BYTE get(ArgSlot &s) { return s.b; }
};
template <> struct ArgTraits<BYTE *>
{
    static constexpr ArgType type = ArgType::UI1;
    static constexpr bool out = true;
    static BYTE *get(ArgSlot &s) { return &s.b; }
};
template <> struct ArgTraits<float>
{
    static constexpr ArgType type = ArgType::R4;
    static constexpr bool out = false;
    static float get(ArgSlot &s) { return s.f; }
};
template <> struct ArgTraits<float *>
{
    static constexpr ArgType type = ArgType::R4;
    static constexpr bool out = true;
    static float *get(ArgSlot &s) { return &s.f; }
};
template <> struct ArgTraits<BSTR>
{
    static constexpr ArgType type = ArgType::Bstr;
    static constexpr bool out = false;
    static BSTR get(ArgSlot &s) { return s.s; }
};
template <> struct ArgTraits<BSTR *>
{
    static constexpr ArgType type = ArgType::Bstr;
    static constexpr bool out = true;
    static BSTR *get(ArgSlot &s) { return &s.s; }
};
template <> struct ArgTraits<VARIANT>
{
    static constexpr ArgType type = ArgType::Variant;
    static constexpr bool out = false;
    static VARIANT get(ArgSlot &s) { return s.v; }
};
template <> struct ArgTraits<VARIANT *>
{
    static constexpr ArgType type = ArgType::Variant;
    static constexpr bool out = true;
    static VARIANT *get(ArgSlot &s) { return &s.v; }
};

struct ParamInfo
{
    std::string name;
    ArgType type;
    bool out;
};

struct MethodInfo
{
    std::string name;
    DISPID dispid;
    std::string helpString;
    std::vector<ParamInfo> params;
    HRESULT (*invoke)(void *self, ArgSlot *slots);
};

template <typename M> struct MethodTraits;
template <typename C, typename... A> struct MethodTraits<HRESULT (C::*)(A...)>
{
    using Class = C;
    static constexpr std::size_t arity = sizeof...(A);
    template <std::size_t I> using Arg = std::tuple_element_t<I, std::tuple<A...>>;
};

template <auto M> HRESULT invokeMethod(void *self, ArgSlot *slots)
{
    using T = MethodTraits<decltype(M)>;
    return [&]<std::size_t... I>(std::index_sequence<I...>)
    {
        return (static_cast<typename T::Class *>(self)->*M)(
            ArgTraits<typename T::template Arg<I>>::get(slots[I])...);
    }
    (std::make_index_sequence<T::arity>{});
}

// One table entry for the member function M of the interface that the dispatcher's self
// pointer points at; names gives the argument names in order.
template <auto M>
MethodInfo dispMethod(std::string_view name, DISPID dispid, std::string_view help,
                      std::initializer_list<const char *> names)
{
    using T = MethodTraits<decltype(M)>;
    MethodInfo m{std::string(name), dispid, std::string(help), {}, &invokeMethod<M>};
    m.params.resize(T::arity);
    [&]<std::size_t... I>(std::index_sequence<I...>)
    {
        ((m.params[I].type = ArgTraits<typename T::template Arg<I>>::type,
          m.params[I].out = ArgTraits<typename T::template Arg<I>>::out),
         ...);
    }
    (std::make_index_sequence<T::arity>{});
    std::size_t i = 0;
    for (const char *n : names) {
        if (i < m.params.size())
            m.params[i].name = n;
        ++i;
    }
    for (; i < m.params.size(); ++i)
        m.params[i].name = "arg" + platform::formatInt(static_cast<long long>(i));
    return m;
}

class DispatchTable
{
public:
    explicit DispatchTable(std::vector<MethodInfo> methods);

    const std::vector<MethodInfo> &methods() const { return m_methods; }
    const MethodInfo *find(DISPID dispid) const;
    const MethodInfo *findName(std::u16string_view name) const;

    // IDispatch::GetIDsOfNames: the first name is the method, the others its arguments.
    HRESULT getIDsOfNames(REFIID riid, LPOLESTR *rgszNames, UINT cNames, DISPID *rgDispId) const;
    // IDispatch::Invoke on self (the interface pointer the table's methods belong to). Returns
    //   what the method returned when it succeeded (S_OK, S_FALSE, ...), its out arguments
    //   written back through their references (the caller's old contents freed);
    //   DISP_E_EXCEPTION when the method failed: *pExcepInfo (when given) has its code in scode
    //     and the source and description of the error it posted; out arguments are written back;
    //   DISP_E_UNKNOWNINTERFACE for an riid other than IID_NULL;
    //   DISP_E_MEMBERNOTFOUND for an identifier not in the table, or wFlags with neither
    //     DISPATCH_METHOD nor DISPATCH_PROPERTYGET;
    //   DISP_E_NONAMEDARGS for named arguments; DISP_E_BADPARAMCOUNT for another number of
    //     arguments than the method's; E_INVALIDARG for arguments without their array;
    //   DISP_E_TYPEMISMATCH or DISP_E_OVERFLOW for an argument that does not convert to its
    //     declared type (or an out argument that is no reference to it or to a VARIANT), with
    //     *puArgErr (when given) its position in rgvarg; the method is not called;
    //   E_OUTOFMEMORY when memory ran out (std::bad_alloc), E_UNEXPECTED for any other
    //     exception: no exception leaves this function, and out arguments are left as they were.
    HRESULT invoke(void *self, DISPID dispIdMember, REFIID riid, WORD wFlags,
                   DISPPARAMS *pDispParams, VARIANT *pVarResult, EXCEPINFO *pExcepInfo,
                   UINT *puArgErr) const noexcept;

private:
    std::vector<MethodInfo> m_methods;
    // The index in m_methods + 1 (0: none) by dispatch identifier, for the identifiers from 0 to
    // 1023 (every table's); others are looked up in m_methods. The first of a repeated one.
    std::vector<std::uint32_t> m_byId;
};

// Case-insensitive comparison of ASCII letters in UTF-16 names.
bool sameNameNoCase(std::u16string_view a, std::string_view b);

// Late-bound call helper for clients: arguments in natural order (first argument first).
HRESULT invokeByName(IDispatch *dispatch, std::string_view name, std::vector<VARIANT> &args,
                     EXCEPINFO *pExcepInfo = nullptr, UINT *puArgErr = nullptr);

} // namespace platform::com
