// Class and type-library registration in the classes root.
#include "platform/com/Registration.h"

#include "platform/base/Registry.h"
#include "platform/com/Guid.h"

#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>

namespace platform::com {

namespace {

using platform::Hive;
using platform::Registry;

bool setDefault(const std::string &key, const std::string &value)
{
    return Registry::setString(Hive::ClassesRoot, key, "", value);
}

bool writeProgId(const std::string &progId, const ClassRegistration &reg, bool withCurVer)
{
    bool ok = setDefault(progId, reg.description);
    ok = ok && setDefault(progId + "\\CLSID", guidToString(reg.clsid));
    if (withCurVer)
        ok = ok && setDefault(progId + "\\CurVer", reg.progId);
    return ok;
}

std::string typeLibKey(const TypeLibRegistration &reg)
{
    return "TypeLib\\" + guidToString(reg.libid) + "\\" + reg.version;
}

} // namespace

std::string classKey(const CLSID &clsid)
{
    return "CLSID\\" + guidToString(clsid);
}

HRESULT registerClass(const ClassRegistration &reg, const std::string &libraryPath)
{
    if (libraryPath.empty() || libraryPath.front() != '/')
        return E_INVALIDARG;
    const std::string key = classKey(reg.clsid);
    bool ok = writeProgId(reg.progId, reg, false);
    ok = ok && writeProgId(reg.versionIndependentProgId, reg, true);
    // The CLSID key itself stays when classes are unregistered.
    ok = ok && Registry::createKey(Hive::ClassesRoot, "CLSID");
    // The class key is removed and written anew, so no stale subkey survives.
    if (ok && Registry::keyExists(Hive::ClassesRoot, key))
        ok = Registry::deleteKey(Hive::ClassesRoot, key);
    ok = ok && setDefault(key, reg.description);
    ok = ok && setDefault(key + "\\ProgID", reg.progId);
    ok = ok && setDefault(key + "\\VersionIndependentProgID", reg.versionIndependentProgId);
    ok = ok && Registry::createKey(Hive::ClassesRoot, key + "\\Programmable");
    ok = ok && setDefault(key + "\\InprocServer32", libraryPath);
    ok = ok && Registry::setString(Hive::ClassesRoot, key + "\\InprocServer32", "ThreadingModel",
                                   reg.threadingModel);
    ok = ok && setDefault(key + "\\TypeLib", guidToString(reg.libid));
    return ok ? S_OK : REGDB_E_WRITEREGDB;
}

HRESULT unregisterClass(const ClassRegistration &reg)
{
    bool ok = true;
    for (const std::string &key : {reg.progId, reg.versionIndependentProgId, classKey(reg.clsid)}) {
        if (Registry::keyExists(Hive::ClassesRoot, key))
            ok = Registry::deleteKey(Hive::ClassesRoot, key) && ok;
    }
    return ok ? S_OK : REGDB_E_WRITEREGDB;
}

HRESULT registerTypeLib(const TypeLibRegistration &reg, const std::string &libraryPath)
{
    const std::string key = typeLibKey(reg);
    bool ok = setDefault(key, reg.helpString);
    ok = ok && setDefault(key + "\\0\\linux", libraryPath);
    ok = ok && setDefault(key + "\\FLAGS", "0");
    return ok ? S_OK : REGDB_E_WRITEREGDB;
}

HRESULT unregisterTypeLib(const TypeLibRegistration &reg)
{
    const std::string key = typeLibKey(reg);
    bool ok = true;
    if (Registry::keyExists(Hive::ClassesRoot, key))
        ok = Registry::deleteKey(Hive::ClassesRoot, key);
    // The library's key goes with its last version.
    const std::string libKey = "TypeLib\\" + guidToString(reg.libid);
    if (ok && Registry::keyExists(Hive::ClassesRoot, libKey) &&
        Registry::subKeys(Hive::ClassesRoot, libKey).empty())
        ok = Registry::deleteKey(Hive::ClassesRoot, libKey);
    return ok ? S_OK : REGDB_E_WRITEREGDB;
}

std::string modulePathOf(const void *address)
{
    Dl_info info{};
    if (!dladdr(address, &info) || !info.dli_fname)
        return {};
    char resolved[PATH_MAX];
    if (!realpath(info.dli_fname, resolved))
        return info.dli_fname;
    return resolved;
}

} // namespace platform::com
