// Registration of in-process server classes and type libraries in the registry store's classes
// root, and the lookups that activation makes there.
#pragma once

#include "platform/com/Types.h"

#include <optional>
#include <string>

namespace platform::com {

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
