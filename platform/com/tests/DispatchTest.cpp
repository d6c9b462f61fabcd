// Late binding through a method table: names, argument conversion, out arguments, failures.
#include "platform/com/Dispatch.h"
#include "platform/com/Bstr.h"
#include "platform/com/ErrorInfo.h"
#include "platform/com/SafeArray.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

using namespace platform::com;

namespace {

// Used only to tag the errors that Fail and the ErrorInfo test post; GetGUID must give it back
// unchanged.
constexpr IID IID_ISample = {0x1, 0x2, 0x3, {4, 5, 6, 7, 8, 9, 10, 11}};

// The methods after IDispatch are what dispMethod binds by member pointer. The table then converts
// each VARIANT argument to the parameter type shown here.
struct ISample : IDispatch
{
    virtual HRESULT Scale(INT nValue, float fFactor, float *pResult) = 0;
    virtual HRESULT Describe(BSTR sName, BYTE byFlag, BSTR *pText) = 0;
    virtual HRESULT Echo(VARIANT vIn, VARIANT *pOut) = 0;
    virtual HRESULT Series(INT nCount, VARIANT *pOut) = 0;
    virtual HRESULT Fail(INT nCode) = 0;
    // Throws what nKind names (0: std::bad_alloc, 1: another exception); the interface's
    // methods keep their exceptions in, so this stands for one that does not.
    virtual HRESULT Throw(INT nKind, BSTR sText, INT *pOut) = 0;
    // Thirteen numbers and their sum: more arguments than the slots kept on the stack; a
    // negative first number throws std::bad_alloc.
    virtual HRESULT Sum(INT n0, INT n1, INT n2, INT n3, INT n4, INT n5, INT n6, INT n7, INT n8,
                        INT n9, INT n10, INT n11, INT n12, INT *pSum) = 0;

protected:
    // A protected destructor keeps callers from deleting a Sample through an ISample pointer.
    ~ISample() = default;
};

// The table is built once, on the first call, and shared by every Sample. Each entry gives a name,
// a DISPID, a description and argument names. DISPIDs 5 and 6 are unused, so 7 is Fail and 42
// matches nothing.
const DispatchTable &sampleTable()
{
    static const DispatchTable table({
        dispMethod<&ISample::Scale>("Scale", 1, "method Scale", {"nValue", "fFactor", "pResult"}),
        dispMethod<&ISample::Describe>("Describe", 2, "method Describe",
                                       {"sName", "byFlag", "pText"}),
        dispMethod<&ISample::Echo>("Echo", 3, "method Echo", {"vIn", "pOut"}),
        dispMethod<&ISample::Series>("Series", 4, "method Series", {"nCount", "pOut"}),
        dispMethod<&ISample::Fail>("Fail", 7, "method Fail", {"nCode"}),
        dispMethod<&ISample::Throw>("Throw", 8, "method Throw", {"nKind", "sText", "pOut"}),
        dispMethod<&ISample::Sum>("Sum", 9, "method Sum", {}),
    });
    return table;
}

class Sample final : public ISample
{
public:
    // The tests keep Sample on the stack, so the reference counts stay fixed at 1 and nothing is
    // ever deleted.
    HRESULT QueryInterface(REFIID, void **) override { return E_NOINTERFACE; }
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    HRESULT GetTypeInfoCount(UINT *n) override
    {
        *n = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo **) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID riid, LPOLESTR *names, UINT n, LCID, DISPID *ids) override
    {
        return sampleTable().getIDsOfNames(riid, names, n, ids);
    }
    // The cast to ISample lets the table's member pointers be applied to this object.
    HRESULT Invoke(DISPID id, REFIID riid, LCID, WORD flags, DISPPARAMS *params, VARIANT *result,
                   EXCEPINFO *info, UINT *argErr) override
    {
        return sampleTable().invoke(static_cast<ISample *>(this), id, riid, flags, params, result,
                                    info, argErr);
    }
    HRESULT Scale(INT nValue, float fFactor, float *pResult) override
    {
        *pResult = float(nValue) * fFactor;
        return S_OK;
    }
    HRESULT Describe(BSTR sName, BYTE byFlag, BSTR *pText) override
    {
        *pText = bstrFromUtf8(utf8FromBstr(sName) + (byFlag ? "!" : "?"));
        return S_OK;
    }
    HRESULT Echo(VARIANT vIn, VARIANT *pOut) override
    {
        VariantInit(pOut);
        return VariantCopy(pOut, &vIn);
    }
    // An array of nCount numbers; made keeps the array that was handed out.
    HRESULT Series(INT nCount, VARIANT *pOut) override
    {
        // made is overwritten on each call so the test can compare it with the pointer the caller
        // receives.
        made = SafeArrayCreateVector(VT_R4, 0, ULONG(nCount));
        for (INT i = 0; i < nCount; ++i)
            static_cast<float *>(made->pvData)[i] = float(i);
        pOut->vt = VT_ARRAY | VT_R4;
        pOut->parray = made;
        return S_OK;
    }
    SAFEARRAY *made = nullptr;
    HRESULT Fail(INT nCode) override
    {
        // The error is posted for the thread before E_FAIL is returned; invoke turns this into
        // DISP_E_EXCEPTION and fills EXCEPINFO from it.
        postError(IID_ISample, "Sample.1", nCode == 1 ? "File is not open" : "other");
        return E_FAIL;
    }
    HRESULT Throw(INT nKind, BSTR, INT *pOut) override
    {
        *pOut = 1;
        if (nKind == 0)
            throw std::bad_alloc();
        throw std::runtime_error("not kept in");
    }
    HRESULT Sum(INT n0, INT n1, INT n2, INT n3, INT n4, INT n5, INT n6, INT n7, INT n8, INT n9,
                INT n10, INT n11, INT n12, INT *pSum) override
    {
        if (n0 < 0)
            throw std::bad_alloc();
        *pSum = n0 + n1 + n2 + n3 + n4 + n5 + n6 + n7 + n8 + n9 + n10 + n11 + n12;
        return S_OK;
    }
};

// Builds a reference to the caller's own storage. The VARIANT owns nothing, so the tests never
// clear it.
VARIANT byRef(VARTYPE vt, void *p)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BYREF | vt;
    v.byref = p;
    return v;
}

} // namespace

// An argument name gets its position as its id: fFactor is Scale's second argument, so 1. An
// unknown name fails the call and sets DISPID_UNKNOWN in its slot.
TEST(Dispatch, Names_MatchWithoutRegardToCase)
{
    Sample s;
    std::u16string method = u"sCaLe", arg = u"FFACTOR";
    LPOLESTR names[] = {method.data(), arg.data()};
    DISPID ids[2] = {};
    ASSERT_EQ(s.GetIDsOfNames(IID_NULL, names, 2, 0, ids), S_OK);
    EXPECT_EQ(ids[0], 1);
    EXPECT_EQ(ids[1], 1);
    std::u16string unknown = u"Scales";
    names[0] = unknown.data();
    EXPECT_EQ(s.GetIDsOfNames(IID_NULL, names, 1, 0, ids), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(ids[0], DISPID_UNKNOWN);
}

TEST(Dispatch, Arguments_AreConvertedAndOutArgumentsWrittenBack)
{
    Sample s;
    float result = 0;
    // The text "3" must become INT 3 and 2.5 must become a float, so 3 * 2.5 = 7.5 reaches result
    // through the reference.
    Variant text("3"), factor(2.5);
    std::vector<VARIANT> args = {*text.get(), *factor.get(), byRef(VT_R4, &result)};
    ASSERT_EQ(invokeByName(&s, "Scale", args), S_OK);
    EXPECT_FLOAT_EQ(result, 7.5f);
}

TEST(Dispatch, OutArgument_AsVariantReference_TakesTheValue)
{
    Sample s;
    // out starts as the integer 5, and the call must replace it with a BSTR. The flag 1 is
    // nonzero, so the text ends in "!".
    Variant name("Kestrum"), flag(1), out(5);
    std::vector<VARIANT> args = {*name.get(), *flag.get(), byRef(VT_VARIANT, out.get())};
    ASSERT_EQ(invokeByName(&s, "Describe", args), S_OK);
    ASSERT_EQ(out.vt(), VT_BSTR);
    EXPECT_EQ(utf8FromBstr(out.get()->bstrVal), "Kestrum!");
}

TEST(Dispatch, BadCalls_AreRefusedWithStandardCodes)
{
    Sample s;
    Variant one(1), text("x");
    float result = 0;
    INT wrongType = 0;
    struct Case
    {
        const char *what;
        std::vector<VARIANT> args;
        HRESULT hr;
        UINT argErr;
    };
    // argErr counts as rgvarg does, from the last argument: the first of Scale's three arguments
    // is 2 and the out argument is 0. On a count mismatch the preset 99 stays untouched. The out
    // argument must be a reference of exactly VT_R4 with a non-null pointer.
    const std::vector<Case> cases = {
        {"too few", {*one.get()}, DISP_E_BADPARAMCOUNT, 99},
        {"text for INT", {*text.get(), *one.get(), byRef(VT_R4, &result)}, DISP_E_TYPEMISMATCH, 2},
        {"out by value", {*one.get(), *one.get(), *one.get()}, DISP_E_TYPEMISMATCH, 0},
        {"out of other type",
         {*one.get(), *one.get(), byRef(VT_I4, &wrongType)},
         DISP_E_TYPEMISMATCH,
         0},
        {"null reference", {*one.get(), *one.get(), byRef(VT_R4, nullptr)}, DISP_E_TYPEMISMATCH, 0},
    };
    for (Case c : cases) {
        UINT argErr = 99;
        EXPECT_EQ(invokeByName(&s, "Scale", c.args, nullptr, &argErr), c.hr) << c.what;
        EXPECT_EQ(argErr, c.argErr) << c.what;
    }
    // DISPID 42 is not in the table.
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    EXPECT_EQ(s.Invoke(42, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr),
              DISP_E_MEMBERNOTFOUND);
    DISPID named = 0;
    // The single argument is named with id 0, which Fail refuses. A property put on a method id
    // gives DISP_E_MEMBERNOTFOUND even with the named argument present.
    DISPPARAMS withNames{one.get(), &named, 1, 1};
    EXPECT_EQ(s.Invoke(7, IID_NULL, 0, DISPATCH_METHOD, &withNames, nullptr, nullptr, nullptr),
              DISP_E_NONAMEDARGS);
    EXPECT_EQ(s.Invoke(7, IID_NULL, 0, DISPATCH_PROPERTYPUT, &withNames, nullptr, nullptr, nullptr),
              DISP_E_MEMBERNOTFOUND);
}

TEST(Dispatch, FailedCall_BecomesExceptionWithTheDescription)
{
    Sample s;
    Variant code(1);
    std::vector<VARIANT> args = {*code.get()};
    EXCEPINFO info{};
    // The lower-case name resolves too. The three EXCEPINFO strings belong to the caller and are
    // freed here.
    ASSERT_EQ(invokeByName(&s, "fail", args, &info), DISP_E_EXCEPTION);
    EXPECT_EQ(info.scode, E_FAIL);
    EXPECT_EQ(utf8FromBstr(info.bstrDescription), "File is not open");
    EXPECT_EQ(utf8FromBstr(info.bstrSource), "Sample.1");
    SysFreeString(info.bstrDescription);
    SysFreeString(info.bstrSource);
    SysFreeString(info.bstrHelpFile);
}

// An exception thrown in a call becomes a code: none crosses Invoke to the client, the inputs
// converted for the call are freed (the sanitizer build checks the text's) and the caller's out
// argument keeps what it held.
TEST(Dispatch, ExceptionInACall_BecomesACode)
{
    Sample s;
    Variant text("freed after the call");
    struct Case
    {
        const char *what;
        const char *method;
        INT first;
        HRESULT hr;
    };
    // std::bad_alloc maps to E_OUTOFMEMORY and any other exception to E_UNEXPECTED. The Sum case
    // checks this for a call whose thirteen numbers exceed the slots kept on the stack.
    const Case cases[] = {
        {"memory ran out", "Throw", 0, E_OUTOFMEMORY},
        {"another exception", "Throw", 1, E_UNEXPECTED},
        {"memory ran out, many arguments", "Sum", -1, E_OUTOFMEMORY},
    };
    for (const Case &c : cases) {
        INT out = 7;
        Variant first(c.first);
        std::vector<VARIANT> args = {*first.get()};
        // Throw takes the number, a text and the out argument. Sum takes thirteen numbers, so the
        // first value is pushed again twelve more times, then the out argument.
        if (std::string_view(c.method) == "Throw") {
            args.push_back(*text.get());
        } else {
            for (int i = 1; i < 13; ++i)
                args.push_back(*first.get());
        }
        args.push_back(byRef(VT_INT, &out));
        EXCEPINFO info{};
        EXPECT_EQ(invokeByName(&s, c.method, args, &info), c.hr) << c.what;
        // out started at 7, and a null description shows that no EXCEPINFO text was filled for a
        // thrown exception.
        EXPECT_EQ(out, 7) << c.what;
        EXPECT_EQ(info.bstrDescription, nullptr) << c.what;
    }
}

TEST(Dispatch, ManyArguments_AreAllPassed)
{
    Sample s;
    std::vector<Variant> numbers;
    // Each number is a distinct power of two, 1 << 0 through 1 << 12, so the sum 2^13 - 1 = 8191
    // only comes out if every argument arrives exactly once.
    for (int i = 0; i < 13; ++i)
        numbers.emplace_back(1 << i);
    INT sum = 0;
    std::vector<VARIANT> args;
    for (Variant &n : numbers)
        args.push_back(*n.get());
    args.push_back(byRef(VT_INT, &sum));
    ASSERT_EQ(invokeByName(&s, "Sum", args), S_OK);
    EXPECT_EQ(sum, 8191); // each number once
}

TEST(Dispatch, InVariant_ByReference_ReachesTheMethodAsItsValue)
{
    Sample s;
    std::int16_t value = 12;
    Variant out;
    // Echo's parameter is a VARIANT, yet it receives VT_I2 holding 12 rather than the by-reference
    // form, so the reference is resolved before the call.
    std::vector<VARIANT> args = {byRef(VT_I2, &value), byRef(VT_VARIANT, out.get())};
    ASSERT_EQ(invokeByName(&s, "Echo", args), S_OK);
    EXPECT_EQ(out.vt(), VT_I2);
    EXPECT_EQ(out.get()->iVal, 12);
}

// A large result crosses Invoke as it is: the caller gets the method's own array, not a copy.
TEST(Dispatch, ArrayResult_IsMovedToTheCaller)
{
    Sample s;
    // 100000 floats make a large array. Equal pointers show the method's array was handed over,
    // and out's starting value 5 is replaced.
    Variant count(100000), out(5);
    std::vector<VARIANT> args = {*count.get(), byRef(VT_VARIANT, out.get())};
    ASSERT_EQ(invokeByName(&s, "Series", args), S_OK);
    ASSERT_EQ(out.vt(), VT_ARRAY | VT_R4);
    EXPECT_EQ(out.get()->parray, s.made);
    EXPECT_EQ(static_cast<const float *>(out.get()->parray->pvData)[99999], 99999.0f);
}

TEST(ErrorInfo, ThreadError_IsTakenOnce)
{
    // postError stores an error object for the thread. GetErrorInfo hands it to the caller, who
    // releases it, and clears it, so the second call gives S_FALSE and null.
    postError(IID_ISample, "Sample.1", "first");
    IErrorInfo *info = nullptr;
    ASSERT_EQ(GetErrorInfo(0, &info), S_OK);
    BstrHolder desc;
    info->GetDescription(desc.out());
    EXPECT_EQ(desc.utf8(), "first");
    GUID g{};
    info->GetGUID(&g);
    EXPECT_TRUE(g == IID_ISample);
    info->Release();
    EXPECT_EQ(GetErrorInfo(0, &info), S_FALSE);
    EXPECT_EQ(info, nullptr);
}
