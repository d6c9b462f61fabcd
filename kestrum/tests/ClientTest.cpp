// What an outside program does: register the library, create C3D by its program identifier, work
// on a real file early-bound and late-bound, unregister.
#include "ObjectTestFixture.h"

#include "platform/base/Registry.h"
#include "platform/com/Activation.h"
#include "platform/com/Dispatch.h"
#include "platform/com/Guid.h"
#include "platform/com/Registration.h"

using namespace kestrum_test;
using platform::Hive;
using platform::Registry;

namespace {

// Each test runs with the library registered for the current user, with its own configuration home
// and a temporary directory for the files it saves.
class Client : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The user's own store, even when the tests run as root.
        platform::com::setRegistrationScope(platform::com::RegistrationScope::CurrentUser);
        // A null entry point would crash on the next line, so it is asserted first; a failed
        // ASSERT in SetUp stops the test before its body runs.
        ASSERT_NE(library().registerServer, nullptr);
        ASSERT_EQ(library().registerServer(), S_OK);
    }
    // Clears the scope override set in SetUp. The library is not unregistered here; only the
    // unregistration test does that.
    void TearDown() override { platform::com::setRegistrationScope(std::nullopt); }
    // Members are destroyed after TearDown has run, in reverse order, so the temporary directory
    // goes before the configuration home.
    testing_support::ScopedConfigHome m_home;
    testing_support::TempDir m_dir;
};

// The result only points at the caller's storage and owns nothing, so that storage must outlive
// the call. Invoke writes out values through the pointer.
VARIANT refTo(VARTYPE vt, void *p)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BYREF | vt;
    v.byref = p;
    return v;
}

// Late-bound call; out values come back through VARIANT references.
HRESULT call(IDispatch *d, const char *name, std::vector<VARIANT> args, EXCEPINFO *info = nullptr)
{
    // The argument vector is copied, but by-reference entries still point at the caller's
    // variables. Pass info only when the test inspects the failure text.
    return invokeByName(d, name, args, info);
}

} // namespace

TEST_F(Client, Registration_WritesBothProgIdsAndTheClassKey)
{
    const std::string clsid = guidToString(kestrum::CLSID_C3D);
    // The third argument names the value to read, and "" reads the key's default value.
    EXPECT_EQ(Registry::getString(Hive::ClassesRoot, "Kestrum.C3D.1", ""), "C3D Class");
    EXPECT_EQ(Registry::getString(Hive::ClassesRoot, "Kestrum.C3D.1\\CLSID", ""), clsid);
    EXPECT_EQ(Registry::getString(Hive::ClassesRoot, "Kestrum.C3D\\CurVer", ""), "Kestrum.C3D.1");
    const std::string key = "CLSID\\" + clsid;
    EXPECT_EQ(Registry::getString(Hive::ClassesRoot, key + "\\ProgID", ""), "Kestrum.C3D.1");
    EXPECT_EQ(Registry::getString(Hive::ClassesRoot, key + "\\VersionIndependentProgID", ""),
              "Kestrum.C3D");
    EXPECT_TRUE(Registry::keyExists(Hive::ClassesRoot, key + "\\Programmable"));
    const auto path = Registry::getString(Hive::ClassesRoot, key + "\\InprocServer32", "");
    // The lookup can come back empty, so it is asserted before front() and find() dereference it.
    ASSERT_TRUE(path);
    EXPECT_EQ(path->front(), '/');
    EXPECT_NE(path->find("libkestrum.so"), std::string::npos);
    // ThreadingModel is a named value under the same InprocServer32 key.
    EXPECT_EQ(Registry::getString(Hive::ClassesRoot, key + "\\InprocServer32", "ThreadingModel"),
              "Apartment");
    EXPECT_EQ(Registry::getString(Hive::ClassesRoot, key + "\\TypeLib", ""),
              guidToString(kestrum::LIBID_KESTRUMLib));
}

TEST_F(Client, BothProgIds_CreateTheSameClass)
{
    CLSID a{}, b{};
    ASSERT_EQ(CLSIDFromProgID(u"Kestrum.C3D", &a), S_OK);
    ASSERT_EQ(CLSIDFromProgID(u"Kestrum.C3D.1", &b), S_OK);
    // The versioned and version-independent program identifiers must resolve to one class, and
    // that class must be CLSID_C3D.
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(a == kestrum::CLSID_C3D);
}

TEST_F(Client, EarlyBound_OpensQueriesEditsSavesInAnotherFormatAndReadsBack)
{
    std::string vicon;
    ASSERT_NO_FATAL_FAILURE(testing_support::corpusFile("c3d/Vicon.c3d", vicon));
    // corpusFile leaves the path empty when the corpus file is not available, and the test then
    // ends without failing.
    if (vicon.empty())
        return;
    Ref<IC3D> c3d;
    ASSERT_EQ(createInstanceByProgId("Kestrum.C3D", kestrum::IID_IC3D, c3d.out()), S_OK);
    INT ret = -1, n = 0;
    ASSERT_EQ(c3d->Open(text(vicon).get(), 3, &ret), S_OK);
    EXPECT_EQ(ret, 0);
    EXPECT_EQ(c3d->GetNumber3DPoints(&n), S_OK);
    EXPECT_EQ(n, 51);
    EXPECT_EQ(c3d->GetAnalogChannels(&n), S_OK);
    EXPECT_EQ(n, 38);
    EXPECT_EQ(c3d->GetFileType(&n), S_OK);
    EXPECT_EQ(n, 1);
    INT first = 0, last = 0;
    c3d->GetVideoFrame(0, &first);
    c3d->GetVideoFrame(1, &last);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 580);
    Variant x;
    ASSERT_EQ(c3d->GetPointData(0, 0, 10, 1, x.out()), S_OK);
    ASSERT_EQ(x.vt(), VT_R4);
    // The original value is kept to show that the value read back after saving is the edited one
    // and not the old one.
    const float x10 = x.get()->fltVal;

    // Edit: a marker coordinate, an event, a group description.
    Variant newX(123.25f);
    ASSERT_EQ(c3d->SetPointData(0, 0, 10, *newX.get(), &ret), S_OK);
    INT eventIndex = -1;
    ASSERT_EQ(c3d->AddEvent(text("FOOTSTRIKE").get(), 1, 1.5f, &eventIndex), S_OK);
    INT point = -1;
    // The name is passed with surrounding spaces and is still found.
    ASSERT_EQ(c3d->GetGroupIndex(text(" point ").get(), &point), S_OK);
    ASSERT_GE(point, 0);
    ASSERT_EQ(c3d->SetGroupDescription(point, text("Edited by a client").get(), &ret), S_OK);
    BYTE modified = 0;
    c3d->IsModified(&modified);
    EXPECT_EQ(modified, 1);

    const std::string saved = m_dir.file("vicon_sgi.c3d");
    // Open reports 0 in ret, while SaveFile reports 1 on success.
    ASSERT_EQ(c3d->SaveFile(text(saved).get(), 3, &ret), S_OK);
    EXPECT_EQ(ret, 1);
    c3d->GetFileType(&n);
    EXPECT_EQ(n, 1); // the object's file keeps its own format

    Ref<IC3D> back;
    // The versioned identifier is used here so that both identifiers create working objects.
    ASSERT_EQ(createInstanceByProgId("Kestrum.C3D.1", kestrum::IID_IC3D, back.out()), S_OK);
    ASSERT_EQ(back->Open(text(saved).get(), 3, &ret), S_OK);
    back->GetFileType(&n);
    EXPECT_EQ(n, 3);
    Variant y;
    ASSERT_EQ(back->GetPointData(0, 0, 10, 1, y.out()), S_OK);
    EXPECT_FLOAT_EQ(y.get()->fltVal, 123.25f);
    // A neighbouring frame that was not edited must read the same in the converted file as in the
    // object that is still open.
    ASSERT_EQ(back->GetPointData(0, 0, 11, 1, y.out()), S_OK);
    Variant x11;
    c3d->GetPointData(0, 0, 11, 1, x11.out());
    EXPECT_FLOAT_EQ(y.get()->fltVal, x11.get()->fltVal);
    EXPECT_NE(x10, 123.25f);
    BstrHolder label, desc;
    ASSERT_EQ(back->GetEventLabel(eventIndex, label.out()), S_OK);
    // The label is stored as "FOOTSTRIKE" but only its first four characters come back.
    EXPECT_EQ(label.utf8(), "FOOT");
    ASSERT_EQ(back->GetGroupDescription(point, desc.out()), S_OK);
    EXPECT_EQ(desc.utf8(), "Edited by a client");
}

TEST_F(Client, LateBound_CallsByNameWithReferencesAndGetsErrorTexts)
{
    std::string file;
    ASSERT_NO_FATAL_FAILURE(testing_support::corpusFile("c3d/DEC_integer.c3d", file));
    if (file.empty())
        return;
    Ref<IDispatch> d;
    // Only IDispatch is requested, so every call in this test goes through Invoke by name.
    ASSERT_EQ(createInstanceByProgId("Kestrum.C3D", IID_IDispatch, d.out()), S_OK);

    // A failing call carries the description of its code.
    Variant points;
    EXCEPINFO info{};
    // The object has no file open yet. Invoke answers DISP_E_EXCEPTION and puts the object's own
    // code and its text into EXCEPINFO.
    EXPECT_EQ(call(d.get(), "GetNumber3DPoints", {refTo(VT_VARIANT, points.get())}, &info),
              DISP_E_EXCEPTION);
    EXPECT_EQ(utf8FromBstr(info.bstrDescription), "File is not open");
    EXPECT_EQ(info.scode, E_FAIL);
    // The caller owns the three strings in EXCEPINFO; freeing a null BSTR does nothing.
    SysFreeString(info.bstrDescription);
    SysFreeString(info.bstrSource);
    SysFreeString(info.bstrHelpFile);

    Variant name(file), mode("3"), ret; // a text converts to INT as a script would pass it
    // The method is named in lower case here and in upper case on the next call, so names match
    // without regard to case.
    ASSERT_EQ(call(d.get(), "open", {*name.get(), *mode.get(), refTo(VT_VARIANT, ret.get())}),
              S_OK);
    EXPECT_EQ(ret.get()->intVal, 0);
    ASSERT_EQ(call(d.get(), "GETNUMBER3DPOINTS", {refTo(VT_VARIANT, points.get())}), S_OK);
    EXPECT_EQ(points.vt(), VT_INT);
    EXPECT_EQ(points.get()->intVal, 23);
    INT type = 0;
    // A reference to VT_INT writes the result straight into the C++ variable, with no intermediate
    // VARIANT.
    ASSERT_EQ(call(d.get(), "GetFileType", {refTo(VT_INT, &type)}), S_OK);
    EXPECT_EQ(type, 2);

    // Edit the header gap, save as PC, read back early-bound.
    Variant gap(7);
    ASSERT_EQ(call(d.get(), "SetMaxInterpolationGap", {*gap.get(), refTo(VT_VARIANT, ret.get())}),
              S_OK);
    const std::string saved = m_dir.file("dec_as_pc.c3d");
    Variant target(saved), pc(1);
    ASSERT_EQ(call(d.get(), "SaveFile", {*target.get(), *pc.get(), refTo(VT_VARIANT, ret.get())}),
              S_OK);
    EXPECT_EQ(ret.get()->intVal, 1);
    Variant raw;
    // Start and end of -1 ask for every frame, and a scaled flag of 0 asks for raw values.
    Variant chan(0), cord(1), start(-1), scaled(std::uint8_t(0));
    ASSERT_EQ(call(d.get(), "GetPointDataEx",
                   {*chan.get(), *cord.get(), *start.get(), *start.get(), *scaled.get(),
                    refTo(VT_VARIANT, raw.get())}),
              S_OK);
    ASSERT_EQ(raw.vt(), VT_ARRAY | VT_VARIANT);

    Ref<IC3D> back;
    ASSERT_EQ(createInstanceByProgId("Kestrum.C3D", kestrum::IID_IC3D, back.out()), S_OK);
    INT r = -1, n = 0;
    ASSERT_EQ(back->Open(text(saved).get(), 3, &r), S_OK);
    back->GetFileType(&n);
    // The file opened here is of type 2, and after saving with format 1 it reopens as type 1.
    EXPECT_EQ(n, 1);
    back->GetMaxInterpolationGap(&n);
    EXPECT_EQ(n, 7);
    Variant backRaw;
    ASSERT_EQ(back->GetPointDataEx(0, 1, -1, -1, 0, backRaw.out()), S_OK);
    ASSERT_EQ(safeArrayElementCount(backRaw.get()->parray),
              safeArrayElementCount(raw.get()->parray));
    const auto *a = static_cast<const VARIANT *>(raw.get()->parray->pvData);
    const auto *b = static_cast<const VARIANT *>(backRaw.get()->parray->pvData);
    // Every raw value must survive the format change unchanged, element by element, as a 16-bit
    // integer.
    for (std::size_t i = 0; i < safeArrayElementCount(raw.get()->parray); ++i) {
        ASSERT_EQ(b[i].vt, VT_I2);
        ASSERT_EQ(a[i].iVal, b[i].iVal) << i;
    }
}

TEST_F(Client, Unregistration_MakesCreationFail)
{
    {
        // The scope releases the object before the server is unregistered.
        Ref<IC3D> c3d;
        ASSERT_EQ(createInstanceByProgId("Kestrum.C3D", kestrum::IID_IC3D, c3d.out()), S_OK);
    }
    ASSERT_EQ(library().unregisterServer(), S_OK);
    EXPECT_FALSE(Registry::keyExists(Hive::ClassesRoot, "Kestrum.C3D"));
    EXPECT_FALSE(Registry::keyExists(Hive::ClassesRoot, "Kestrum.C3D.1"));
    EXPECT_FALSE(
        Registry::keyExists(Hive::ClassesRoot, "CLSID\\" + guidToString(kestrum::CLSID_C3D)));
    // Only this class's own key is removed; the shared CLSID key stays.
    EXPECT_TRUE(Registry::keyExists(Hive::ClassesRoot, "CLSID"));
    Ref<IC3D> c3d;
    // Creating by program identifier and creating by class identifier fail with different codes,
    // and each is checked.
    EXPECT_EQ(createInstanceByProgId("Kestrum.C3D", kestrum::IID_IC3D, c3d.out()),
              CO_E_CLASSSTRING);
    EXPECT_EQ(CoCreateInstance(kestrum::CLSID_C3D, nullptr, CLSCTX_INPROC_SERVER, kestrum::IID_IC3D,
                               c3d.out()),
              REGDB_E_CLASSNOTREG);
    // The failed creation leaves the out pointer null.
    EXPECT_FALSE(c3d);
}
