// Registration of in-process server classes and type libraries in a classes store: the current
// user's (the registry store's classes root) or the machine-wide one, which activation reads
// after the user's own, so that a user's own registration wins.
#pragma once

#include "platform/base/Registry.h"
#include "platform/com/Types.h"

#include <optional>
#include <string>

namespace platform::com {

// Where registrations are written: the current user's classes store ($XDG_CONFIG_HOME/KVQ/), or
// the machine-wide one (the key Software\Classes of the machine-wide store, in the first folder
// of $XDG_CONFIG_DIRS, default /etc/xdg, then KVQ/), which activation trusts only when it is
// root's.
enum class RegistrationScope { CurrentUser, AllUsers };
// The scope of this process's registrations: the one set, else all users when the process runs
// as root (an installer registering a library it installed), else the current user.
RegistrationScope registrationScope();
// Sets the scope for the whole process (a server's DllRegisterServer and DllUnregisterServer
// take it from here); nullopt returns to the rule above.
void setRegistrationScope(std::optional<RegistrationScope> scope);
// The folder of a scope's classes store, from the environment at the time of the call.
std::string classesStoreFolder(RegistrationScope scope);
// The registry hive and key under which a scope keeps a key of the classes root.
struct ClassesStoreKey
{
    platform::Hive hive;
    std::string key;
};
ClassesStoreKey classesStoreKey(RegistrationScope scope, const std::string &key);

struct ClassRegistration
{
    CLSID clsid;
    std::string description;              // default value of the ProgID and class keys
    std::string progId;                   // "Program.Class.1"
    std::string versionIndependentProgId; // "Program.Class"
    std::string threadingModel;           // "Apartment"
    GUID libid;
};

struct TypeLibRegistration
{
    GUID libid;
    std::string version;    // "1.0"
    std::string helpString; // default value of the version key
};

// Each writes to and removes from the store of registrationScope().
// Writes the two program identifiers and the class key (removed and written anew, with ProgID,
// VersionIndependentProgID, Programmable, InprocServer32 and TypeLib). The CLSID parent key
// stays when the class is unregistered.
HRESULT registerClass(const ClassRegistration &reg, const std::string &libraryPath);
HRESULT unregisterClass(const ClassRegistration &reg);
HRESULT registerTypeLib(const TypeLibRegistration &reg, const std::string &libraryPath);
HRESULT unregisterTypeLib(const TypeLibRegistration &reg);

// The full path of the shared library (or program) that holds the given address.
std::string modulePathOf(const void *address);

// The registry key of a class: "CLSID\{...}".
std::string classKey(const CLSID &clsid);

} // namespace platform::com
