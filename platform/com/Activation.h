// Activation of in-process servers: a program identifier or class identifier is looked up in
// the classes root (each key in the user's own classes store first, then in the machine-wide
// one, so that a user's own registration wins), and the library it names is loaded and asked for
// its class factory. Only a store that no one but its owner can change is trusted, read through the
// descriptor checked, and only an absolute path to a regular file is loaded: the very file the
// checks passed, opened once and loaded through that descriptor, so that no link, rename or swap
// after the check can lead the load elsewhere.
#pragma once

#include "platform/com/Interfaces.h"

#include <functional>
#include <string>

namespace platform::com {

HRESULT CLSIDFromProgID(LPCOLESTR lpszProgID, CLSID *pclsid);
HRESULT CoGetClassObject(REFCLSID rclsid, DWORD dwClsContext, void *pvReserved, REFIID riid,
                         void **ppv);
HRESULT CoCreateInstance(REFCLSID rclsid, IUnknown *pUnkOuter, DWORD dwClsContext, REFIID riid,
                         void **ppv);
// CLSIDFromProgID, then CoCreateInstance.
HRESULT createInstanceByProgId(const std::string &progId, REFIID riid, void **ppv);
// Unloads the loaded server libraries whose DllCanUnloadNow answers S_OK.
void CoFreeUnusedLibraries();
// The number of server libraries loaded now.
int loadedServerCount();

// True when the registry file lies in the user's configuration folder (or below it) and is
// trusted as platform/base/TrustedPath.h has it: the file, every folder from "/" down to it and
// any link on the way belong to the user (or root) and no one else can change them. why gets the
// reason otherwise. Values of the classes root are read only from such a file, through the
// descriptor that was checked.
bool isPrivateStoreFile(const std::string &path, std::string *why = nullptr);

// True when a file of the machine-wide classes store may be read: trusted as
// platform/base/TrustedPath.h has it, and the file and its folder both root's (what an
// installer run by root wrote), so that no user, not even the one reading, can have made it.
// why gets the reason otherwise. Values are read from it only then, through the descriptor that
// was checked.
bool isMachineStoreFile(const std::string &path, std::string *why = nullptr);

// True when a server library may be loaded: an absolute path to a regular file trusted as
// platform/base/TrustedPath.h has it (the file, every folder from "/" down, and a link on the
// way with the folders that hold it, all the user's or root's and closed to others, a sticky
// folder protecting only the user's and root's entries). why gets the reason otherwise.
bool isTrustedLibrary(const std::string &path, std::string *why = nullptr);

// For tests: called with the registered path and the descriptor of the checked file (the one the
// load goes through) once a server library has passed the checks and before it is loaded
// (nullptr removes it).
void setServerCheckedHook(std::function<void(const std::string &path, int descriptor)> hook);

} // namespace platform::com
