// Activation by program identifier and class identifier, and the checks on what is loaded.
#include "platform/com/Activation.h"
#include "platform/base/Registry.h"
#include "platform/com/Bstr.h"
#include "platform/com/Guid.h"
#include "platform/com/Registration.h"
#include "testing/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace platform::com;
using platform::Hive;
using platform::Registry;

namespace {

constexpr CLSID CLSID_TestObject = {0x5E1F0A11, 0x7C2B, 0x4D3E, {1, 2, 3, 4, 5, 6, 7, 8}};
constexpr GUID LIBID_Test = {0x5E1F0A12, 0x7C2B, 0x4D3E, {1, 2, 3, 4, 5, 6, 7, 8}};

ClassRegistration testClass()
{
    return {CLSID_TestObject, "Test Class", "Test.Object.1",
            "Test.Object",    "Apartment",  LIBID_Test};
}

class Activation : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(registerClass(testClass(), KVQ_COM_TEST_SERVER), S_OK); }
    std::string storeFile() const
    {
        return Registry::fileOfKey(Hive::ClassesRoot, classKey(CLSID_TestObject));
    }
    testing_support::ScopedConfigHome m_home;
};

} // namespace

TEST_F(Activation, ProgId_CreatesTheObjectAndUnloadsWhenReleased)
{
    IUnknown *object = nullptr;
    ASSERT_EQ(
        createInstanceByProgId("test.object", IID_IUnknown, reinterpret_cast<void **>(&object)),
        S_OK);
    ASSERT_NE(object, nullptr);
    CoFreeUnusedLibraries();
    EXPECT_EQ(loadedServerCount(), 1); // the object keeps its library loaded
    object->Release();
    CoFreeUnusedLibraries();
    EXPECT_EQ(loadedServerCount(), 0);
}

TEST_F(Activation, Registration_WritesTheKeysAndUnregistrationRemovesThem)
{
    const std::string key = classKey(CLSID_TestObject);
    EXPECT_EQ(Registry::getString(Hive::ClassesRoot, "Test.Object\\CurVer", ""), "Test.Object.1");
    EXPECT_EQ(Registry::getString(Hive::ClassesRoot, key + "\\InprocServer32", "ThreadingModel"),
              "Apartment");
    EXPECT_TRUE(Registry::keyExists(Hive::ClassesRoot, key + "\\Programmable"));
    // A second registration leaves one fresh class key: no stale subkey survives.
    ASSERT_TRUE(Registry::setString(Hive::ClassesRoot, key + "\\Stale", "", "x"));
    ASSERT_EQ(registerClass(testClass(), KVQ_COM_TEST_SERVER), S_OK);
    EXPECT_FALSE(Registry::keyExists(Hive::ClassesRoot, key + "\\Stale"));
    ASSERT_EQ(unregisterClass(testClass()), S_OK);
    EXPECT_FALSE(Registry::keyExists(Hive::ClassesRoot, "Test.Object"));
    EXPECT_FALSE(Registry::keyExists(Hive::ClassesRoot, "Test.Object.1"));
    EXPECT_FALSE(Registry::keyExists(Hive::ClassesRoot, key));
    IUnknown *object = nullptr;
    EXPECT_EQ(
        createInstanceByProgId("Test.Object", IID_IUnknown, reinterpret_cast<void **>(&object)),
        CO_E_CLASSSTRING);
    EXPECT_EQ(CoCreateInstance(CLSID_TestObject, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                               reinterpret_cast<void **>(&object)),
              REGDB_E_CLASSNOTREG);
}

TEST_F(Activation, LibraryPath_MustBeAbsoluteAndARegularFile)
{
    const std::string key = classKey(CLSID_TestObject) + "\\InprocServer32";
    testing_support::TempDir dir;
    for (const std::string &path :
         {std::string("libkvq_com_test_server.so"), dir.path(), dir.file("missing.so")}) {
        ASSERT_TRUE(Registry::setString(Hive::ClassesRoot, key, "", path));
        IUnknown *object = nullptr;
        EXPECT_EQ(CoCreateInstance(CLSID_TestObject, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                   reinterpret_cast<void **>(&object)),
                  CO_E_DLLNOTFOUND)
            << path;
        EXPECT_EQ(object, nullptr);
    }
    // A regular file that is no library fails to load and is reported, not run.
    ASSERT_TRUE(Registry::setString(Hive::ClassesRoot, key, "", dir.write("fake.so", "not elf")));
    IUnknown *object = nullptr;
    EXPECT_EQ(CoCreateInstance(CLSID_TestObject, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                               reinterpret_cast<void **>(&object)),
              CO_E_ERRORINDLL);
}

TEST_F(Activation, StoreOthersCanWrite_IsNotTrusted)
{
    const std::string file = storeFile();
    ASSERT_EQ(chmod(file.c_str(), 0622), 0);
    std::string why;
    EXPECT_FALSE(isPrivateStoreFile(file, &why));
    EXPECT_NE(why.find("others can write"), std::string::npos);
    IUnknown *object = nullptr;
    EXPECT_EQ(
        createInstanceByProgId("Test.Object", IID_IUnknown, reinterpret_cast<void **>(&object)),
        CO_E_CLASSSTRING);
    ASSERT_EQ(chmod(file.c_str(), 0600), 0);
    const std::string folder = file.substr(0, file.find_last_of('/'));
    ASSERT_EQ(chmod(folder.c_str(), 0777), 0);
    EXPECT_FALSE(isPrivateStoreFile(file));
    EXPECT_EQ(CoCreateInstance(CLSID_TestObject, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                               reinterpret_cast<void **>(&object)),
              REGDB_E_CLASSNOTREG);
    ASSERT_EQ(chmod(folder.c_str(), 0700), 0);
    EXPECT_TRUE(isPrivateStoreFile(file));
}

TEST_F(Activation, Factory_RefusesAggregationAndCountsServerLocks)
{
    IClassFactory *factory = nullptr;
    ASSERT_EQ(CoGetClassObject(CLSID_TestObject, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                               reinterpret_cast<void **>(&factory)),
              S_OK);
    IUnknown *object = nullptr;
    EXPECT_EQ(factory->CreateInstance(reinterpret_cast<IUnknown *>(factory), IID_IUnknown,
                                      reinterpret_cast<void **>(&object)),
              CLASS_E_NOAGGREGATION);
    EXPECT_EQ(
        factory->CreateInstance(nullptr, IID_IClassFactory, reinterpret_cast<void **>(&object)),
        E_NOINTERFACE);
    factory->LockServer(1);
    factory->Release();
    CoFreeUnusedLibraries();
    EXPECT_EQ(loadedServerCount(), 1);
    ASSERT_EQ(CoGetClassObject(CLSID_TestObject, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                               reinterpret_cast<void **>(&factory)),
              S_OK);
    factory->LockServer(0);
    factory->Release();
    CoFreeUnusedLibraries();
    EXPECT_EQ(loadedServerCount(), 0);
}
