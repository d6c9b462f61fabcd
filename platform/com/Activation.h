// Activation of in-process servers: a program identifier or class identifier is looked up in
// the classes root, and the library it names is loaded and asked for its class factory. Only a
// store that no one but its owner can write is trusted, and only an absolute path to a regular
// file is loaded: the very file the checks passed, opened once and loaded through that
// descriptor, so that no link, rename or swap after the check can lead the load elsewhere.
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

// True when the registry file and its folders (up to the user's configuration folder) belong to
// the user (or root) and cannot be written by group or others. why gets the reason otherwise.
bool isPrivateStoreFile(const std::string &path, std::string *why = nullptr);

// True when a server library may be loaded: an absolute path to a regular file that belongs to
// the user (or root) and cannot be written by group or others, reached through folders from "/"
// down that belong to the user (or root) and where no one else may rename an entry (closed to
// group and others, or sticky with the entry belonging to the user or root). why gets the
// reason otherwise.
bool isTrustedLibrary(const std::string &path, std::string *why = nullptr);

// For tests: called with the registered path and the descriptor of the checked file (the one the
// load goes through) once a server library has passed the checks and before it is loaded
// (nullptr removes it).
void setServerCheckedHook(std::function<void(const std::string &path, int descriptor)> hook);

} // namespace platform::com
