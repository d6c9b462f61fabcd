// Class and type-library registration in the classes root.
#include "platform/com/Registration.h"

#include "platform/base/Registry.h"
#include "platform/com/Guid.h"

#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <mutex>

namespace platform::com {

namespace {

using platform::Hive;
using platform::Registry;

// Guards g_scope, which registrationScope reads and setRegistrationScope writes, possibly from
// different threads.
std::mutex g_scopeMutex;
// Empty while no scope is set; registrationScope then decides by the effective user.
std::optional<RegistrationScope> g_scope;

// The keys of the scope's classes store, as the registry's operations take them.
class Store
{
public:
    // The scope is read once here, so every key of one register or unregister call lands in the
    // same store even if setRegistrationScope runs meanwhile.
    Store() : m_scope(registrationScope()) {}
    ClassesStoreKey at(const std::string &key) const { return classesStoreKey(m_scope, key); }
    bool setDefault(const std::string &key, const std::string &value) const
    {
        // The empty value name is what this file writes as a key's default value.
        return setString(key, "", value);
    }
    bool setString(const std::string &key, const std::string &name, const std::string &value) const
    {
        const ClassesStoreKey k = at(key);
        return Registry::setString(k.hive, k.key, name, value);
    }
    bool createKey(const std::string &key) const
    {
        const ClassesStoreKey k = at(key);
        return Registry::createKey(k.hive, k.key);
    }
    // Deletes the key when it is there; false only when it is and cannot be deleted.
    bool deleteIfThere(const std::string &key) const
    {
        const ClassesStoreKey k = at(key);
        // A missing key counts as success, so unregistering twice still succeeds.
        return !Registry::keyExists(k.hive, k.key) || Registry::deleteKey(k.hive, k.key);
    }
    bool hasNoSubKeys(const std::string &key) const
    {
        const ClassesStoreKey k = at(key);
        // False for a missing key as well as for a key that still has subkeys.
        return Registry::keyExists(k.hive, k.key) && Registry::subKeys(k.hive, k.key).empty();
    }

private:
    RegistrationScope m_scope;
};

// The ProgID key gets the description and a CLSID subkey; withCurVer adds CurVer naming the
// versioned ProgID, which registerClass asks for only on the version-independent key. The first
// failed write skips the rest.
bool writeProgId(const Store &store, const std::string &progId, const ClassRegistration &reg,
                 bool withCurVer)
{
    bool ok = store.setDefault(progId, reg.description);
    ok = ok && store.setDefault(progId + "\\CLSID", guidToString(reg.clsid));
    if (withCurVer)
        ok = ok && store.setDefault(progId + "\\CurVer", reg.progId);
    return ok;
}

std::string typeLibKey(const TypeLibRegistration &reg)
{
    // For example, a libid {...} with version "1.0" gives "TypeLib\{...}\1.0".
    return "TypeLib\\" + guidToString(reg.libid) + "\\" + reg.version;
}

} // namespace

RegistrationScope registrationScope()
{
    std::lock_guard<std::mutex> lock(g_scopeMutex);
    if (g_scope)
        return *g_scope;
    // No scope set: a process whose effective user is 0 (root) registers for all users, any other
    // process for the current user.
    return ::geteuid() == 0 ? RegistrationScope::AllUsers : RegistrationScope::CurrentUser;
}

void setRegistrationScope(std::optional<RegistrationScope> scope)
{
    std::lock_guard<std::mutex> lock(g_scopeMutex);
    g_scope = scope;
}

std::string classesStoreFolder(RegistrationScope scope)
{
    // The machine-wide store lives in the LocalMachine hive's folder, the user's store in the
    // ClassesRoot hive's folder.
    return Registry::hiveFolder(scope == RegistrationScope::AllUsers ? Hive::LocalMachine
                                                                     : Hive::ClassesRoot);
}

ClassesStoreKey classesStoreKey(RegistrationScope scope, const std::string &key)
{
    // Machine-wide keys sit under Software\Classes: "CLSID\{...}" becomes LocalMachine
    // "Software\Classes\CLSID\{...}", while the user's scope keeps the key as given under
    // ClassesRoot.
    if (scope == RegistrationScope::AllUsers)
        return {Hive::LocalMachine, "Software\\Classes\\" + key};
    return {Hive::ClassesRoot, key};
}

std::string classKey(const CLSID &clsid)
{
    return "CLSID\\" + guidToString(clsid);
}

HRESULT registerClass(const ClassRegistration &reg, const std::string &libraryPath)
{
    // Only an absolute path is accepted; an empty or relative one fails before anything is
    // written.
    if (libraryPath.empty() || libraryPath.front() != '/')
        return E_INVALIDARG;
    const Store store;
    const std::string key = classKey(reg.clsid);
    // Writes are chained with && so the first failure skips the rest and the call returns
    // REGDB_E_WRITEREGDB; keys already written stay.
    bool ok = writeProgId(store, reg.progId, reg, false);
    ok = ok && writeProgId(store, reg.versionIndependentProgId, reg, true);
    // The CLSID key itself stays when classes are unregistered.
    ok = ok && store.createKey("CLSID");
    // The class key is removed and written anew, so no stale subkey survives.
    ok = ok && store.deleteIfThere(key);
    ok = ok && store.setDefault(key, reg.description);
    ok = ok && store.setDefault(key + "\\ProgID", reg.progId);
    ok = ok && store.setDefault(key + "\\VersionIndependentProgID", reg.versionIndependentProgId);
    ok = ok && store.createKey(key + "\\Programmable");
    ok = ok && store.setDefault(key + "\\InprocServer32", libraryPath);
    ok = ok && store.setString(key + "\\InprocServer32", "ThreadingModel", reg.threadingModel);
    ok = ok && store.setDefault(key + "\\TypeLib", guidToString(reg.libid));
    return ok ? S_OK : REGDB_E_WRITEREGDB;
}

HRESULT unregisterClass(const ClassRegistration &reg)
{
    const Store store;
    bool ok = true;
    // The delete comes before && ok so every key is attempted even after an earlier one failed.
    for (const std::string &key : {reg.progId, reg.versionIndependentProgId, classKey(reg.clsid)})
        ok = store.deleteIfThere(key) && ok;
    return ok ? S_OK : REGDB_E_WRITEREGDB;
}

HRESULT registerTypeLib(const TypeLibRegistration &reg, const std::string &libraryPath)
{
    const Store store;
    const std::string key = typeLibKey(reg);
    bool ok = store.setDefault(key, reg.helpString);
    ok = ok && store.setDefault(key + "\\0\\linux", libraryPath);
    ok = ok && store.setDefault(key + "\\FLAGS", "0");
    return ok ? S_OK : REGDB_E_WRITEREGDB;
}

HRESULT unregisterTypeLib(const TypeLibRegistration &reg)
{
    const Store store;
    bool ok = store.deleteIfThere(typeLibKey(reg));
    // The library's key goes with its last version.
    const std::string libKey = "TypeLib\\" + guidToString(reg.libid);
    // ok is checked first, so a failed version delete leaves the library key alone.
    if (ok && store.hasNoSubKeys(libKey))
        ok = store.deleteIfThere(libKey);
    return ok ? S_OK : REGDB_E_WRITEREGDB;
}

std::string modulePathOf(const void *address)
{
    Dl_info info{};
    // No loaded object contains the address, or it has no file name: the result is empty.
    if (!dladdr(address, &info) || !info.dli_fname)
        return {};
    char resolved[PATH_MAX];
    // When the name cannot be resolved, it is returned as dladdr reported it.
    if (!realpath(info.dli_fname, resolved))
        return info.dli_fname;
    return resolved;
}

} // namespace platform::com
