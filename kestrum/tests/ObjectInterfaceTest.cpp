// The object's interfaces, its module lock count, its type library and its string table.
#include "ObjectTestFixture.h"

#include "kestrum/DispIds.h"
#include "kestrum/KestrumStrings.h"
#include "kestrum/KestrumTypeLib.h"
#include "platform/com/Dispatch.h"
#include "platform/com/ErrorInfo.h"

#include <algorithm>
#include <set>
#include <string>

using namespace kestrum_test;

TEST(ObjectInterface, QueryInterface_GivesIC3DDispatchAndErrorSupport)
{
    // Each object comes from the library's factory; ASSERT stops the test if creation failed.
    Ref<IC3D> c3d = newC3D();
    ASSERT_TRUE(c3d);
    Ref<IDispatch> dispatch;
    EXPECT_EQ(c3d->QueryInterface(IID_IDispatch, dispatch.out()), S_OK);
    // IDispatch is the same interface pointer as IC3D, not a separate object.
    EXPECT_EQ(static_cast<void *>(dispatch.get()), static_cast<void *>(c3d.get()));
    Ref<ISupportErrorInfo> support;
    ASSERT_EQ(c3d->QueryInterface(IID_ISupportErrorInfo, support.out()), S_OK);
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(kestrum::IID_IC3D), S_OK);
    // Error information is supported for IC3D only; IDispatch gets S_FALSE, not a failure.
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IDispatch), S_FALSE);
    Ref<IUnknown> unknown;
    EXPECT_EQ(c3d->QueryInterface(IID_IClassFactory, unknown.out()), E_NOINTERFACE);
    EXPECT_FALSE(unknown);
    // A null output pointer gives E_POINTER before any interface lookup.
    EXPECT_EQ(c3d->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
}

TEST(ObjectInterface, LockCount_FollowsObjectsAndServerLocks)
{
    const KestrumLibrary &lib = library();
    ASSERT_NE(lib.canUnloadNow, nullptr);
    // Expects no object or server lock left from other tests at this point.
    EXPECT_EQ(lib.canUnloadNow(), S_OK);
    {
        Ref<IC3D> a = newC3D();
        Ref<IC3D> b = newC3D();
        EXPECT_EQ(lib.canUnloadNow(), S_FALSE);
        a.reset();
        // One live object is enough to keep the module loaded.
        EXPECT_EQ(lib.canUnloadNow(), S_FALSE);
    }
    EXPECT_EQ(lib.canUnloadNow(), S_OK);
    Ref<IClassFactory> factory;
    ASSERT_EQ(lib.getClassObject(kestrum::CLSID_C3D, IID_IClassFactory, factory.out()), S_OK);
    factory->LockServer(1);
    factory.reset();
    // Releasing the factory does not drop its LockServer(1): the lock is counted apart from the
    // objects.
    EXPECT_EQ(lib.canUnloadNow(), S_FALSE);
    ASSERT_EQ(lib.getClassObject(kestrum::CLSID_C3D, IID_IClassFactory, factory.out()), S_OK);
    // A second factory can undo the lock taken through the first, so the count belongs to the
    // module.
    factory->LockServer(0);
    factory.reset();
    EXPECT_EQ(lib.canUnloadNow(), S_OK);
}

TEST(ObjectInterface, ClassObject_OnlyForC3D)
{
    Ref<IClassFactory> factory;
    EXPECT_EQ(library().getClassObject(IID_IDispatch, IID_IClassFactory, factory.out()),
              CLASS_E_CLASSNOTAVAILABLE);
    // Even the right class id is refused with E_POINTER when the output pointer is null.
    EXPECT_EQ(library().getClassObject(kestrum::CLSID_C3D, IID_IClassFactory, nullptr), E_POINTER);
}

TEST(ObjectInterface, TwoObjects_KeepTheirOwnLastError)
{
    Ref<IC3D> a = newC3D(), b = newC3D();
    INT n = 0;
    // A new object has no file, so the read fails with 2010. The other object's last error stays
    // 0, because each object keeps its own.
    EXPECT_EQ(a->GetNumber3DPoints(&n), E_FAIL);
    EXPECT_EQ(lastError(a.get()), 2010);
    EXPECT_EQ(lastError(b.get()), 0);
}

TEST(ObjectInterface, TypeLibrary_DispatchesEveryMethodOfTheTableUnderItsId)
{
    Ref<IC3D> c3d = newC3D();
    // Names are found without regard to case; these ids are the published ones.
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
    // Every method of the table, whatever its id: its name gives its id, and its id is
    // dispatched (a call without the method's arguments is refused for their count).
    std::set<DISPID> ids;
    DISPID largest = 0;
    for (const kestrum::DispIdEntry &entry : kestrum::kC3DDispIds) {
        SCOPED_TRACE(std::string(entry.name));
        // Collecting ids in a set lets the size check after the loop catch two entries sharing an
        // id.
        ids.insert(entry.id);
        largest = std::max(largest, entry.id);
        std::u16string wide = utf16FromUtf8(std::string(entry.name));
        LPOLESTR n[] = {wide.data()};
        DISPID id = 0;
        EXPECT_EQ(c3d->GetIDsOfNames(IID_NULL, n, 1, 0, &id), S_OK);
        EXPECT_EQ(id, entry.id);
        const platform::com::MethodInfo *method = kestrum::C3DDispatchTable().find(entry.id);
        ASSERT_NE(method, nullptr);
        DISPPARAMS none{nullptr, nullptr, 0, 0};
        const HRESULT hr =
            c3d->Invoke(entry.id, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr);
        // A method without parameters may fail for other reasons but must be found; one with
        // parameters must be refused for the missing arguments.
        if (method->params.empty()) {
            EXPECT_NE(hr, DISP_E_MEMBERNOTFOUND);
        } else {
            EXPECT_EQ(hr, DISP_E_BADPARAMCOUNT);
        }
    }
    EXPECT_EQ(ids.size(), kestrum::kC3DDispIds.size());
    // Of the first release's ids 1 to 94, those never given name no method, and no id around the
    // table's does either.
    const std::set<DISPID> gaps = {60, 61, 77, 78, 79, 85, 88};
    int dispatched = 0;
    // Scans from -1 to two past the largest id, so ids just outside the table are checked as well.
    for (DISPID id = -1; id <= largest + 2; ++id) {
        DISPPARAMS none{nullptr, nullptr, 0, 0};
        const HRESULT hr =
            c3d->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr);
        EXPECT_EQ(hr == DISP_E_MEMBERNOTFOUND, ids.count(id) == 0) << id;
        EXPECT_TRUE(ids.count(id) == 0 || gaps.count(id) == 0) << id;
        dispatched += id >= 1 && id <= 94 && hr != DISP_E_MEMBERNOTFOUND ? 1 : 0;
    }
    // Ids 1 to 94 number 94; the 7 gaps name no method, which leaves 94 − 7 = 87 ids that
    // dispatch.
    EXPECT_EQ(dispatched, 87);
    UINT count = 9;
    // Only the HRESULT is checked here; count starts at 9 but its final value is not compared.
    EXPECT_EQ(c3d->GetTypeInfoCount(&count), S_OK);
}

TEST(ObjectInterface, StringTable_HoldsEveryErrorText)
{
    int entries = 0;
    // Ids 2000 to 2059 are 60 ids; 59 have text, and 2014 is the one left empty.
    for (int id = 2000; id <= 2059; ++id)
        entries += kestrum::LoadKestrumString(id).empty() ? 0 : 1;
    EXPECT_EQ(entries, 59);
    EXPECT_TRUE(kestrum::LoadKestrumString(2014).empty());
    // Entry 2040 holds the version string that GetVersion returns.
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
    // A failed Open and a NewFile in between must not change the version string.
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
    // A by-reference INT is the form the out argument of Open must take late bound; the "out by
    // value" case passes a plain number instead.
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
    // Every case is refused by argument checking, so Open itself never runs.
    for (Case c : cases)
        EXPECT_EQ(invokeByName(d.get(), "Open", c.args), c.hr) << c.what;
    // A last error of 0 shows that no case reached Open.
    EXPECT_EQ(lastError(c3d.get()), 0); // nothing reached the method
    std::u16string unknown = u"OpenFile";
    LPOLESTR names[] = {unknown.data()};
    DISPID id = 0;
    EXPECT_EQ(d->GetIDsOfNames(IID_NULL, names, 1, 0, &id), DISP_E_UNKNOWNNAME);
    // The argument count of 3 with no argument array is refused with E_INVALIDARG.
    DISPPARAMS none{nullptr, nullptr, 3, 0};
    EXPECT_EQ(d->Invoke(1, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr),
              E_INVALIDARG);
}
