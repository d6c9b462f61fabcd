// The object's interfaces, its module lock count, its type library and its string table.
#include "ObjectTestFixture.h"

#include "kestrum/KestrumStrings.h"
#include "platform/com/Dispatch.h"
#include "platform/com/ErrorInfo.h"

#include <set>

using namespace kestrum_test;

TEST(ObjectInterface, QueryInterface_GivesIC3DDispatchAndErrorSupport)
{
    Ref<IC3D> c3d = newC3D();
    ASSERT_TRUE(c3d);
    Ref<IDispatch> dispatch;
    EXPECT_EQ(c3d->QueryInterface(IID_IDispatch, dispatch.out()), S_OK);
    EXPECT_EQ(static_cast<void *>(dispatch.get()), static_cast<void *>(c3d.get()));
    Ref<ISupportErrorInfo> support;
    ASSERT_EQ(c3d->QueryInterface(IID_ISupportErrorInfo, support.out()), S_OK);
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(kestrum::IID_IC3D), S_OK);
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IDispatch), S_FALSE);
    Ref<IUnknown> unknown;
    EXPECT_EQ(c3d->QueryInterface(IID_IClassFactory, unknown.out()), E_NOINTERFACE);
    EXPECT_FALSE(unknown);
    EXPECT_EQ(c3d->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
}

TEST(ObjectInterface, LockCount_FollowsObjectsAndServerLocks)
{
    const KestrumLibrary &lib = library();
    ASSERT_NE(lib.canUnloadNow, nullptr);
    EXPECT_EQ(lib.canUnloadNow(), S_OK);
    {
        Ref<IC3D> a = newC3D();
        Ref<IC3D> b = newC3D();
        EXPECT_EQ(lib.canUnloadNow(), S_FALSE);
        a.reset();
        EXPECT_EQ(lib.canUnloadNow(), S_FALSE);
    }
    EXPECT_EQ(lib.canUnloadNow(), S_OK);
    Ref<IClassFactory> factory;
    ASSERT_EQ(lib.getClassObject(kestrum::CLSID_C3D, IID_IClassFactory, factory.out()), S_OK);
    factory->LockServer(1);
    factory.reset();
    EXPECT_EQ(lib.canUnloadNow(), S_FALSE);
    ASSERT_EQ(lib.getClassObject(kestrum::CLSID_C3D, IID_IClassFactory, factory.out()), S_OK);
    factory->LockServer(0);
    factory.reset();
    EXPECT_EQ(lib.canUnloadNow(), S_OK);
}

TEST(ObjectInterface, ClassObject_OnlyForC3D)
{
    Ref<IClassFactory> factory;
    EXPECT_EQ(library().getClassObject(IID_IDispatch, IID_IClassFactory, factory.out()),
              CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(library().getClassObject(kestrum::CLSID_C3D, IID_IClassFactory, nullptr), E_POINTER);
}

TEST(ObjectInterface, TwoObjects_KeepTheirOwnLastError)
{
    Ref<IC3D> a = newC3D(), b = newC3D();
    INT n = 0;
    EXPECT_EQ(a->GetNumber3DPoints(&n), E_FAIL);
    EXPECT_EQ(lastError(a.get()), 2010);
    EXPECT_EQ(lastError(b.get()), 0);
}

TEST(ObjectInterface, TypeLibrary_Has87MethodsUnderTheirDispids)
{
    Ref<IC3D> c3d = newC3D();
    // Every dispid from 1 to 94 but 60, 61, 77, 78, 79, 85 and 88 names one method.
    const std::set<int> missing = {60, 61, 77, 78, 79, 85, 88};
    std::set<std::string> names;
    struct Known
    {
        const char *name;
        DISPID id;
    };
    const Known known[] = {
        {"Open", 1},          {"GetVersion", 80}, {"GetForceData", 86}, {"SetPointDataExFP", 94},
        {"getlasterror", 35}, {"ADDEVENT", 41},   {"SetAVRatio", 93},   {"Close", 2}};
    for (const Known &k : known) {
        std::u16string wide = utf16FromUtf8(k.name);
        LPOLESTR n[] = {wide.data()};
        DISPID id = 0;
        EXPECT_EQ(c3d->GetIDsOfNames(IID_NULL, n, 1, 0, &id), S_OK) << k.name;
        EXPECT_EQ(id, k.id) << k.name;
    }
    int methods = 0;
    for (int id = 1; id <= 94; ++id) {
        DISPPARAMS none{nullptr, nullptr, 0, 0};
        const HRESULT hr =
            c3d->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr);
        if (missing.count(id)) {
            EXPECT_EQ(hr, DISP_E_MEMBERNOTFOUND) << id;
        } else {
            // Close and SetStrictParameterChecking aside, no method takes no arguments.
            EXPECT_TRUE(hr == DISP_E_BADPARAMCOUNT || id == 2) << id;
            ++methods;
        }
    }
    EXPECT_EQ(methods, 87);
    UINT count = 9;
    EXPECT_EQ(c3d->GetTypeInfoCount(&count), S_OK);
}

TEST(ObjectInterface, StringTable_HoldsEveryErrorText)
{
    int entries = 0;
    for (int id = 2000; id <= 2059; ++id)
        entries += kestrum::LoadKestrumString(id).empty() ? 0 : 1;
    EXPECT_EQ(entries, 59);
    EXPECT_TRUE(kestrum::LoadKestrumString(2014).empty());
    EXPECT_EQ(kestrum::LoadKestrumString(2040), "1.142");
    EXPECT_EQ(kestrum::LoadKestrumString(2015),
              "The requested data is not available in the mode the file was opened in");
    EXPECT_EQ(kestrum::LoadKestrumString(2059), "The file is being saved by another program");
    EXPECT_EQ(kestrum::LoadKestrumString(2036),
              "The frame limit of 65535 frames has been exceeded by this request");
}

TEST(ObjectInterface, Version_IsTheSameInEveryState)
{
    Ref<IC3D> c3d = newC3D();
    BstrHolder v;
    ASSERT_EQ(c3d->GetVersion(v.out()), S_OK);
    EXPECT_EQ(v.utf8(), "1.142");
    INT ret = 0;
    c3d->Open(text("/nonexistent/x.c3d").get(), 3, &ret);
    ASSERT_EQ(c3d->GetVersion(v.out()), S_OK);
    EXPECT_EQ(v.utf8(), "1.142");
    c3d->NewFile(text("").get(), 1, 1, 2, 2, 2, 100.0f, 0.1f, 5, &ret);
    ASSERT_EQ(c3d->GetVersion(v.out()), S_OK);
    EXPECT_EQ(v.utf8(), "1.142");
    EXPECT_EQ(c3d->GetVersion(nullptr), E_POINTER);
}

TEST(ObjectInterface, LateBoundBadArguments_AreRefusedWithStandardCodes)
{
    Ref<IC3D> c3d = newC3D();
    Ref<IDispatch> d;
    ASSERT_EQ(c3d->QueryInterface(IID_IDispatch, d.out()), S_OK);
    INT ret = 0;
    VARIANT out;
    VariantInit(&out);
    out.vt = VT_BYREF | VT_INT;
    out.pintVal = &ret;
    Variant name("x.c3d"), word("three"), mode(3), huge(1e12);
    Variant array(SafeArrayCreateVector(VT_I2, 0, 2), VT_I2);
    struct Case
    {
        const char *what;
        std::vector<VARIANT> args;
        HRESULT hr;
    };
    const std::vector<Case> cases = {
        {"text for INT", {*name.get(), *word.get(), out}, DISP_E_TYPEMISMATCH},
        {"array for INT", {*name.get(), *array.get(), out}, DISP_E_TYPEMISMATCH},
        {"number too large for INT", {*name.get(), *huge.get(), out}, DISP_E_OVERFLOW},
        {"out by value", {*name.get(), *mode.get(), *mode.get()}, DISP_E_TYPEMISMATCH},
        {"missing argument", {*name.get(), *mode.get()}, DISP_E_BADPARAMCOUNT},
    };
    for (Case c : cases)
        EXPECT_EQ(invokeByName(d.get(), "Open", c.args), c.hr) << c.what;
    EXPECT_EQ(lastError(c3d.get()), 0); // nothing reached the method
    std::u16string unknown = u"OpenFile";
    LPOLESTR names[] = {unknown.data()};
    DISPID id = 0;
    EXPECT_EQ(d->GetIDsOfNames(IID_NULL, names, 1, 0, &id), DISP_E_UNKNOWNNAME);
    DISPPARAMS none{nullptr, nullptr, 3, 0};
    EXPECT_EQ(d->Invoke(1, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr),
              E_INVALIDARG);
}
