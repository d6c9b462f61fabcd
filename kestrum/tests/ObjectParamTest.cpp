// Groups and parameters through IC3D: lookups, strict names, the held copy, new parameters from
// client arrays, and edits read back from a saved file.
#include "ObjectTestFixture.h"

using namespace kestrum_test;

namespace {

// Fixture for the parameter tests: each test gets its own temporary folder and a new object, with
// the small file opened in it before the test body runs. m_dir is declared before c3d, so the
// object is released before the folder is removed.
class ObjectParams : public ::testing::Test
{
protected:
    void SetUp() override { openBuilt(c3d.get(), m_dir, smallBuilder()); }
    // Returns -2 only if GetParameterIndex leaves the output unwritten; an unknown name is
    // expected to come back as -1 with S_OK.
    INT index(const char *group, const char *name)
    {
        INT i = -2;
        EXPECT_EQ(c3d->GetParameterIndex(text(group).get(), text(name).get(), &i), S_OK);
        return i;
    }
    // Saves with 0 as the second argument and opens the result in a new object. Failures are only
    // recorded with EXPECT, so a test still goes on with the returned object.
    Ref<IC3D> saveAndReopen()
    {
        const std::string saved = m_dir.file("saved.c3d");
        INT ret = 0;
        EXPECT_EQ(c3d->SaveFile(text(saved).get(), 0, &ret), S_OK);
        Ref<IC3D> back = newC3D();
        EXPECT_EQ(back->Open(text(saved).get(), 3, &ret), S_OK);
        return back;
    }
    testing_support::TempDir m_dir;
    Ref<IC3D> c3d = newC3D();
};

} // namespace

// Group and parameter names are matched after trimming spaces and ignoring case. Group numbers are
// negative and parameter numbers positive: group 1 (ANALOG) reports -2, and its parameter
// GEN_SCALE, at index 10, reports 2.
TEST_F(ObjectParams, GroupIndex_TrimsAndIgnoresCase)
{
    INT i = -2;
    ASSERT_EQ(c3d->GetGroupIndex(text("  point ").get(), &i), S_OK);
    EXPECT_EQ(i, 0);
    EXPECT_EQ(index(" analog", "gen_scale "), 10);
    // A known group with an unknown parameter still returns S_OK and writes -1.
    EXPECT_EQ(index("ANALOG", "NOSUCH"), -1);
    INT number = 0;
    c3d->GetGroupNumber(1, &number);
    EXPECT_EQ(number, -2);
    c3d->GetParameterNumber(10, &number);
    EXPECT_EQ(number, 2);
}

// With strict checking on, FORCE_PLATFORM2 is refused with 2022 because its first six characters,
// FORCE_, match the existing FORCE_PLATFORM. With checking off, the same name is added.
TEST_F(ObjectParams, StrictNames_CompareSixCharacters)
{
    INT ret = 0;
    ASSERT_EQ(c3d->AddGroup(-3, text("FORCE_PLATFORM").get(), nullptr, 0, &ret), S_OK);
    EXPECT_EQ(c3d->AddGroup(0, text("FORCE_PLATFORM2").get(), nullptr, 0, &ret), E_FAIL);
    EXPECT_EQ(lastError(c3d.get()), 2022);
    c3d->SetStrictParameterChecking(0);
    // Given number 0, the new group lands at index 3 with number -4. Its name and description are
    // stored trimmed, and it reads back locked, matching the 1 passed after the description.
    ASSERT_EQ(c3d->AddGroup(0, text(" FORCE_PLATFORM2 ").get(), text(" d ").get(), 1, &ret), S_OK);
    EXPECT_EQ(ret, 3);
    INT number = 0;
    c3d->GetGroupNumber(3, &number);
    EXPECT_EQ(number, -4);
    BstrHolder name, desc;
    c3d->GetGroupName(3, name.out());
    c3d->GetGroupDescription(3, desc.out());
    EXPECT_EQ(name.utf8(), "FORCE_PLATFORM2");
    EXPECT_EQ(desc.utf8(), "d");
    BYTE locked = 0;
    c3d->GetGroupLock(3, &locked);
    EXPECT_EQ(locked, 1);
}

// Index -1 names the held copy. Before anything is copied it fails with 2011. CopyParameter fills
// it with parameter 4 (LABELS), and a rename of -1 changes only the copy until
// RetrieveParameter(9) gives parameter 9 that name.
TEST_F(ObjectParams, HeldCopy_IsParameterMinusOne)
{
    BstrHolder name;
    EXPECT_EQ(c3d->GetParameterName(-1, name.out()), E_FAIL);
    EXPECT_EQ(lastError(c3d.get()), 2011);
    INT ret = 0;
    ASSERT_EQ(c3d->CopyParameter(4, &ret), S_OK);
    EXPECT_EQ(ret, 1);
    ASSERT_EQ(c3d->GetParameterName(-1, name.out()), S_OK);
    EXPECT_EQ(name.utf8(), "LABELS");
    ASSERT_EQ(c3d->SetParameterName(-1, text("MARKERS").get(), &ret), S_OK);
    ASSERT_EQ(c3d->RetrieveParameter(9, &ret), S_OK);
    EXPECT_EQ(ret, 1);
    BstrHolder retrieved;
    c3d->GetParameterName(9, retrieved.out());
    EXPECT_EQ(retrieved.utf8(), "MARKERS");
    INT dims = 0;
    c3d->GetParameterNumberDim(-1, &dims);
    EXPECT_EQ(dims, 2);
}

// Each value comes back as a VARIANT of the parameter's type: integers as VT_I4, reals as VT_R4,
// and character arrays as one VT_BSTR per item. Item 5 of the one-value USED still succeeds with
// VT_I4.
TEST_F(ObjectParams, Values_ComeAsTheParametersType)
{
    struct Case
    {
        const char *group, *name;
        int item;
        VARTYPE vt;
    };
    for (const Case &c : {Case{"POINT", "USED", 0, VT_I4}, Case{"POINT", "SCALE", 0, VT_R4},
                          Case{"POINT", "LABELS", 1, VT_BSTR}, Case{"POINT", "USED", 5, VT_I4}}) {
        Variant v;
        ASSERT_EQ(c3d->GetParameterValue(index(c.group, c.name), c.item, v.out()), S_OK);
        EXPECT_EQ(v.vt(), c.vt) << c.name;
    }
    Variant label;
    c3d->GetParameterValue(index("POINT", "LABELS"), 1, label.out());
    EXPECT_EQ(text(label.get()->bstrVal), "P002");
    INT type = 0, length = 0, dim = 0;
    const INT labels = index("POINT", "LABELS");
    c3d->GetParameterType(labels, &type);
    c3d->GetParameterLength(labels, &length);
    c3d->GetParameterDimension(labels, 0, &dim);
    // LABELS is a character parameter (type -1) of 4 characters per label (dimension 0) and 2
    // labels (length).
    EXPECT_EQ(type, -1);
    EXPECT_EQ(length, 2);
    EXPECT_EQ(dim, 4);
}

// 40000 is refused through ret 0 while the call still returns S_OK. The string "12" is converted
// and stored. A string longer than the 4-character first dimension is cut to it: LONGNAME becomes
// LONG.
TEST_F(ObjectParams, SetParameterValue_ConvertsOrStoresNothing)
{
    const INT used = index("POINT", "USED");
    INT ret = 9;
    ASSERT_EQ(c3d->SetParameterValue(used, 0, *Variant(40000).get(), &ret), S_OK);
    EXPECT_EQ(ret, 0);
    ASSERT_EQ(c3d->SetParameterValue(used, 0, *Variant("12").get(), &ret), S_OK);
    EXPECT_EQ(ret, 1);
    Variant v;
    c3d->GetParameterValue(used, 0, v.out());
    EXPECT_EQ(v.get()->lVal, 12);
    const INT labels = index("POINT", "LABELS");
    ASSERT_EQ(c3d->SetParameterValue(labels, 0, *Variant("LONGNAME").get(), &ret), S_OK);
    c3d->GetParameterValue(labels, 0, v.out());
    EXPECT_EQ(text(v.get()->bstrVal), "LONG");
    // These edits leave the modified flag as it was.
    BYTE modified = 9;
    c3d->IsModified(&modified);
    EXPECT_EQ(modified, 0);
}

// The arguments after the group give a character parameter (type -1) of 2 dimensions, {3, 2}: 3
// characters by 2 items. ABCDE is therefore cut to ABC, ZZZ finds no item, and the length is 2.
// The new parameter lands at index 11 here.
TEST_F(ObjectParams, AddParameter_TakesDimensionsAndDataFromArrays)
{
    INT at = -2;
    ASSERT_EQ(c3d->AddParameter(
                  text("NAMES").get(), text(" who ").get(), text("point").get(), 1, -1, 2,
                  *array<std::int16_t>(VT_I2, {3, 2}).get(),
                  *[] {
                      // COM's SafeArrayPutElement copies a BSTR into the array, so each local
                      // string is freed right after it is put.
                      SAFEARRAY *s = SafeArrayCreateVector(VT_BSTR, 0, 3);
                      LONG i = 0;
                      for (const char16_t *t : {u"ABCDE", u"XY", u"ZZZ"}) {
                          BSTR b = SysAllocString(t);
                          SafeArrayPutElement(s, &i, b);
                          SysFreeString(b);
                          ++i;
                      }
                      return Variant(s, VT_BSTR);
                  }()
                       .get(),
                  &at),
              S_OK);
    EXPECT_EQ(at, 11);
    Variant v;
    c3d->GetParameterValue(at, 0, v.out());
    EXPECT_EQ(text(v.get()->bstrVal), "ABC");
    c3d->GetParameterValue(at, 1, v.out());
    EXPECT_EQ(text(v.get()->bstrVal), "XY");
    INT length = 0;
    c3d->GetParameterLength(at, &length);
    EXPECT_EQ(length, 2);

    // A dimension list too short leaves every dimension 1; data of another type no values.
    ASSERT_EQ(c3d->AddParameter(text("COUNTS").get(), nullptr, text("ANALOG").get(), 0, 2, 2,
                                *array<std::int16_t>(VT_I2, {4}).get(),
                                *array<float>(VT_R4, {1.0f}).get(), &at),
              S_OK);
    // Only one dimension was listed for two, so the parameter has length 1. The float data does
    // not match its integer type, so its value is 0.
    c3d->GetParameterLength(at, &length);
    EXPECT_EQ(length, 1);
    c3d->GetParameterValue(at, 0, v.out());
    EXPECT_EQ(v.get()->lVal, 0);
    ASSERT_EQ(c3d->AddParameter(text("GAINS").get(), nullptr, text("ANALOG").get(), 0, 4, 1,
                                *array<std::int16_t>(VT_I2, {3}).get(),
                                *array<float>(VT_R4, {1.5f, 2.5f}).get(), &at),
              S_OK);
    // GAINS, with 3 items and only 2 floats given, is checked after a save and reopen. Item 1
    // holds 2.5 and item 2, which no data reached, reads 0.
    Ref<IC3D> back = saveAndReopen();
    INT gains = -1;
    back->GetParameterIndex(text("ANALOG").get(), text("GAINS").get(), &gains);
    ASSERT_GE(gains, 0);
    back->GetParameterValue(gains, 1, v.out());
    EXPECT_FLOAT_EQ(v.get()->fltVal, 2.5f);
    back->GetParameterValue(gains, 2, v.out());
    EXPECT_FLOAT_EQ(v.get()->fltVal, 0.0f);
}

// SCALE starts with one item per analog channel: 3. Adding 2 makes 5. Adding 251 more would make
// 256, past the 255 a byte holds, so the call fails with 2030 and leaves 5. Removing item 0 brings
// it to 4.
TEST_F(ObjectParams, GrowingADimension_StopsAtWhatAByteHolds)
{
    const INT scale = index("ANALOG", "SCALE");
    INT ret = 0, dim = 0;
    ASSERT_EQ(c3d->AddParameterData(scale, 2, &ret), S_OK);
    EXPECT_EQ(ret, 1);
    c3d->GetParameterDimension(scale, 0, &dim);
    EXPECT_EQ(dim, 5);
    EXPECT_EQ(c3d->AddParameterData(scale, 251, &ret), E_FAIL);
    EXPECT_EQ(lastError(c3d.get()), 2030);
    c3d->GetParameterDimension(scale, 0, &dim);
    EXPECT_EQ(dim, 5);
    ASSERT_EQ(c3d->RemoveParameterData(scale, 0, &ret), S_OK);
    EXPECT_EQ(ret, 1);
    c3d->GetParameterDimension(scale, 0, &dim);
    EXPECT_EQ(dim, 4);
}

// Every edit must survive SaveFile and Open. The trimmed new group name is found in lower case.
// Adding EXTRA makes 3 groups and the deleted RATE is gone. FRAMES, changed to type 4, reads back
// its value 10 as a float.
TEST_F(ObjectParams, GroupAndParameterEdits_AreReadBackFromTheSavedFile)
{
    INT ret = 0;
    ASSERT_EQ(c3d->SetGroupName(1, text(" ANALOG_X ").get(), &ret), S_OK);
    ASSERT_EQ(c3d->SetGroupLock(1, 1, &ret), S_OK);
    ASSERT_EQ(c3d->SetParameterDescription(0, text("markers in use").get(), &ret), S_OK);
    ASSERT_EQ(c3d->SetParameterLock(0, 1, &ret), S_OK);
    ASSERT_EQ(c3d->SetParameterType(index("POINT", "FRAMES"), 4, &ret), S_OK);
    ASSERT_EQ(c3d->AddGroup(0, text("EXTRA").get(), nullptr, 0, &ret), S_OK);
    ASSERT_EQ(c3d->DeleteParameter(index("POINT", "RATE"), &ret), S_OK);
    Ref<IC3D> back = saveAndReopen();
    INT i = -1, n = 0;
    back->GetGroupIndex(text("analog_x").get(), &i);
    EXPECT_EQ(i, 1);
    BYTE locked = 0;
    back->GetGroupLock(1, &locked);
    EXPECT_EQ(locked, 1);
    back->GetNumberGroups(&n);
    EXPECT_EQ(n, 3);
    back->GetParameterIndex(text("POINT").get(), text("RATE").get(), &i);
    EXPECT_EQ(i, -1);
    BstrHolder desc;
    back->GetParameterDescription(0, desc.out());
    EXPECT_EQ(desc.utf8(), "markers in use");
    back->GetParameterIndex(text("POINT").get(), text("FRAMES").get(), &i);
    INT type = 0;
    back->GetParameterType(i, &type);
    EXPECT_EQ(type, 4);
    Variant frames;
    back->GetParameterValue(i, 0, frames.out());
    EXPECT_FLOAT_EQ(frames.get()->fltVal, 10.0f);
}

// DeleteGroup(1, 1) takes ANALOG and its parameters, leaving 5 parameters. DeleteGroup(0, 0) takes
// POINT but leaves its parameters, so 5 remain with no groups.
TEST_F(ObjectParams, DeleteGroup_TakesItsParametersWhenAsked)
{
    INT ret = 0, n = 0;
    ASSERT_EQ(c3d->DeleteGroup(1, 1, &ret), S_OK);
    c3d->GetNumberParameters(&n);
    EXPECT_EQ(n, 5);
    ASSERT_EQ(c3d->DeleteGroup(0, 0, &ret), S_OK);
    c3d->GetNumberParameters(&n);
    EXPECT_EQ(n, 5);
    c3d->GetNumberGroups(&n);
    EXPECT_EQ(n, 0);
}

// Item indexes at or past the item count return ret 1 and remove nothing, and -1 returns ret 0.
// The cases run in order on one object, so every case before the last sees the full count.
TEST_F(ObjectParams, RemoveParameterData_RefusesOnlyNegativeItems)
{
    const INT scale = index("ANALOG", "SCALE");
    INT items = 0;
    ASSERT_EQ(c3d->GetParameterDimension(scale, 0, &items), S_OK);
    ASSERT_GT(items, 1);
    struct Case
    {
        INT item, ret, itemsAfter;
    };
    // In order: only the last case removes anything.
    const Case cases[] = {
        {items, 1, items},
        {items + 200, 1, items},
        {-1, 0, items},
        {items - 1, 1, items - 1},
    };
    for (const Case &c : cases) {
        INT ret = -5, dim = 0;
        EXPECT_EQ(c3d->RemoveParameterData(scale, c.item, &ret), S_OK) << c.item;
        EXPECT_EQ(ret, c.ret) << c.item;
        c3d->GetParameterDimension(scale, 0, &dim);
        EXPECT_EQ(dim, c.itemsAfter) << c.item;
    }
}

namespace {

// The groups' names, then the parameters' names, as the object lists them.
std::vector<std::string> listed(IC3D *c3d)
{
    std::vector<std::string> names;
    INT groups = 0, params = 0;
    EXPECT_EQ(c3d->GetNumberGroups(&groups), S_OK);
    for (INT i = 0; i < groups; ++i) {
        // Starts null so that SysFreeString, which does nothing on null, stays harmless if the
        // name call writes nothing.
        BSTR name = nullptr;
        EXPECT_EQ(c3d->GetGroupName(i, &name), S_OK);
        // The "group " prefix keeps a group apart from a parameter of the same name in the
        // compared list.
        names.push_back("group " + text(name));
        SysFreeString(name);
    }
    EXPECT_EQ(c3d->GetNumberParameters(&params), S_OK);
    for (INT i = 0; i < params; ++i) {
        BSTR name = nullptr;
        EXPECT_EQ(c3d->GetParameterName(i, &name), S_OK);
        names.push_back(text(name));
        SysFreeString(name);
    }
    return names;
}

} // namespace

// For each processor, every chain case's kept records must be listed in the order listed() uses:
// groups first (group 0 in kept), then parameters, each in kept order. They must be unchanged
// after a save with int(p) as the second argument and a reopen.
TEST(ObjectParamChain, EveryRecordTheChainHolds_IsListedAndKeptBySaves)
{
    using testing_support::C3dBuilder;
    using testing_support::C3dProcessor;
    for (C3dProcessor p : {C3dProcessor::Pc, C3dProcessor::Dec, C3dProcessor::Sgi}) {
        for (const testing_support::C3dChainCase &c : C3dBuilder::chainCases(p)) {
            SCOPED_TRACE(c.what);
            std::vector<std::string> want;
            for (const auto &[group, name] : c.kept)
                if (group == 0)
                    want.push_back("group " + name);
            for (const auto &[group, name] : c.kept)
                if (group != 0)
                    want.push_back(name);
            testing_support::TempDir dir;
            Ref<IC3D> c3d = newC3D();
            openBuilt(c3d.get(), dir, c.file);
            EXPECT_EQ(listed(c3d.get()), want);
            INT ret = 0;
            ASSERT_EQ(c3d->SaveFile(text(dir.file("saved.c3d")).get(), int(p), &ret), S_OK);
            Ref<IC3D> back = newC3D();
            ASSERT_EQ(back->Open(text(dir.file("saved.c3d")).get(), 3, &ret), S_OK);
            EXPECT_EQ(listed(back.get()), want);
        }
    }
}

// The builder's two misleading files must still open in mode 3. Force data of plate 2 must be
// readable, and the SGI file must report 16 analog channels.
TEST(ObjectParamChain, ForcePlatesAndChannelsOfMisleadingSections_AreThere)
{
    using testing_support::C3dBuilder;
    using testing_support::C3dProcessor;
    testing_support::TempDir dir;
    Ref<IC3D> plates = newC3D();
    openBuilt(plates.get(), dir, C3dBuilder::forcePlatePastDeclaredEndFile(C3dProcessor::Pc));
    Variant forces;
    // On failure, the object's last error is printed with the message.
    EXPECT_EQ(plates->GetForceData(2, 0, 1, 2, forces.out()), S_OK) << lastError(plates.get());
    Ref<IC3D> channels = newC3D();
    openBuilt(channels.get(), dir, C3dBuilder::channelCountWordFile(C3dProcessor::Sgi), 3,
              "channels.c3d");
    INT analog = 0;
    EXPECT_EQ(channels->GetAnalogChannels(&analog), S_OK);
    EXPECT_EQ(analog, 16);
}
