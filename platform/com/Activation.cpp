// Finding, checking and loading server libraries.
#include "platform/com/Activation.h"

#include "platform/base/Registry.h"
#include "platform/com/Bstr.h"
#include "platform/com/Guid.h"
#include "platform/com/Registration.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <mutex>

namespace platform::com {

namespace {

using platform::Hive;
using platform::Registry;

std::mutex g_mutex;
std::map<std::string, void *> g_libraries; // real path -> dlopen handle
std::function<void(const std::string &)> g_checkedHook;

// A server library that passed the checks: its real path (no link in it) and the file found
// there, by device and inode.
struct CheckedServer
{
    std::string real;
    dev_t device = 0;
    ino_t inode = 0;
};

bool ownedAndClosed(const struct stat &st)
{
    const bool owner = st.st_uid == geteuid() || st.st_uid == 0;
    return owner && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

std::string parentOf(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos || slash == 0)
        return "/";
    return path.substr(0, slash);
}

// Reads a value of the classes root after checking that the file holding it is private.
bool readTrusted(const std::string &key, std::string &value)
{
    if (!Registry::keyExists(Hive::ClassesRoot, key))
        return false;
    if (!isPrivateStoreFile(Registry::fileOfKey(Hive::ClassesRoot, key)))
        return false;
    auto v = Registry::getString(Hive::ClassesRoot, key, "");
    if (!v)
        return false;
    value = *v;
    return true;
}

// Loads the checked file by its real path, whatever the registered path (a link) leads to by
// now, once sure that the real path still names the file that was checked.
HRESULT loadServer(const CheckedServer &server, void *&handle)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    if (auto it = g_libraries.find(server.real); it != g_libraries.end()) {
        handle = it->second;
        return S_OK;
    }
    struct stat st
    {
    };
    if (lstat(server.real.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
        st.st_dev != server.device || st.st_ino != server.inode)
        return E_ACCESSDENIED;
    handle = dlopen(server.real.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return CO_E_ERRORINDLL;
    g_libraries.emplace(server.real, handle);
    return S_OK;
}

bool checkServer(const std::string &path, CheckedServer &server, std::string *why)
{
    auto fail = [&](const std::string &reason) {
        if (why)
            *why = reason;
        return false;
    };
    struct stat st
    {
    };
    if (path.empty() || path.front() != '/' || stat(path.c_str(), &st) != 0)
        return fail("the server library cannot be found: " + path);
    if (!S_ISREG(st.st_mode))
        return fail("the server library is not a regular file: " + path);
    // A link is judged by the file it leads to and the folder that holds that file; that file is
    // then the one loaded.
    char *resolved = realpath(path.c_str(), nullptr);
    if (!resolved)
        return fail("the server library cannot be found: " + path);
    const std::string real(resolved);
    free(resolved);
    // The file itself, opened without following a link that might have taken its place.
    const int fd = open(real.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return fail("the server library cannot be found: " + real);
    const bool described = fstat(fd, &st) == 0;
    close(fd);
    if (!described || !S_ISREG(st.st_mode))
        return fail("the server library is not a regular file: " + real);
    if (!ownedAndClosed(st))
        return fail("the server library belongs to another user or others can write it: " + real);
    server.real = real;
    server.device = st.st_dev;
    server.inode = st.st_ino;
    const std::string folder = parentOf(real);
    if (stat(folder.c_str(), &st) != 0 || !ownedAndClosed(st))
        return fail("the folder of the server library belongs to another user or others can "
                    "write it: " +
                    folder);
    return true;
}

} // namespace

void setServerCheckedHook(std::function<void(const std::string &path)> hook)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_checkedHook = std::move(hook);
}

bool isPrivateStoreFile(const std::string &path, std::string *why)
{
    auto fail = [&](const std::string &reason) {
        if (why)
            *why = reason;
        return false;
    };
    struct stat st
    {
    };
    if (path.empty() || path.front() != '/' || lstat(path.c_str(), &st) != 0)
        return fail("the registry file cannot be found: " + path);
    if (!S_ISREG(st.st_mode))
        return fail("the registry file is not a regular file: " + path);
    if (!ownedAndClosed(st))
        return fail("others can write the registry file: " + path);
    // The folders from the file up to the one above the hive folder (the user's
    // configuration folder), that one included, must be closed as well; a folder anyone may
    // write lets anyone replace the file.
    const std::string top = parentOf(Registry::hiveFolder(Hive::ClassesRoot));
    std::string dir = parentOf(path);
    const bool inside =
        dir == top || top == "/" ||
        (dir.size() > top.size() && dir.compare(0, top.size(), top) == 0 && dir[top.size()] == '/');
    if (!inside)
        return fail("the registry file lies outside the user's configuration folder: " + path);
    for (;;) {
        if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
            return fail("the registry folder cannot be found: " + dir);
        if (!ownedAndClosed(st))
            return fail("others can write the registry folder: " + dir);
        if (dir.size() <= top.size() || dir == "/")
            break;
        dir = parentOf(dir);
    }
    return true;
}

bool isTrustedLibrary(const std::string &path, std::string *why)
{
    CheckedServer server;
    return checkServer(path, server, why);
}

HRESULT CLSIDFromProgID(LPCOLESTR lpszProgID, CLSID *pclsid)
{
    if (!lpszProgID || !pclsid)
        return E_INVALIDARG;
    std::u16string_view name(lpszProgID);
    const std::string progId = utf8FromUtf16(name);
    if (progId.empty() || progId.find('\\') != std::string::npos)
        return CO_E_CLASSSTRING;
    std::string text;
    if (!readTrusted(progId + "\\CLSID", text))
        return CO_E_CLASSSTRING;
    const auto clsid = guidFromString(text);
    if (!clsid)
        return CO_E_CLASSSTRING;
    *pclsid = *clsid;
    return S_OK;
}

HRESULT CoGetClassObject(REFCLSID rclsid, DWORD dwClsContext, void *, REFIID riid, void **ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    if (!(dwClsContext & CLSCTX_INPROC_SERVER))
        return REGDB_E_CLASSNOTREG;
    std::string path;
    if (!readTrusted(classKey(rclsid) + "\\InprocServer32", path))
        return REGDB_E_CLASSNOTREG;
    struct stat st
    {
    };
    if (path.empty() || path.front() != '/' || stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return CO_E_DLLNOTFOUND;
    CheckedServer server;
    if (!checkServer(path, server, nullptr))
        return E_ACCESSDENIED;
    std::function<void(const std::string &)> hook;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        hook = g_checkedHook;
    }
    if (hook)
        hook(path);
    void *handle = nullptr;
    if (HRESULT hr = loadServer(server, handle); FAILED(hr))
        return hr;
    auto getClassObject = reinterpret_cast<DllGetClassObjectFn>(dlsym(handle, "DllGetClassObject"));
    if (!getClassObject)
        return CO_E_ERRORINDLL;
    return getClassObject(rclsid, riid, ppv);
}

HRESULT CoCreateInstance(REFCLSID rclsid, IUnknown *pUnkOuter, DWORD dwClsContext, REFIID riid,
                         void **ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    IClassFactory *factory = nullptr;
    HRESULT hr = CoGetClassObject(rclsid, dwClsContext, nullptr, IID_IClassFactory,
                                  reinterpret_cast<void **>(&factory));
    if (FAILED(hr))
        return hr;
    hr = factory->CreateInstance(pUnkOuter, riid, ppv);
    factory->Release();
    return hr;
}

HRESULT createInstanceByProgId(const std::string &progId, REFIID riid, void **ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    const std::u16string wide = utf16FromUtf8(progId);
    CLSID clsid{};
    if (HRESULT hr = CLSIDFromProgID(wide.c_str(), &clsid); FAILED(hr))
        return hr;
    return CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, riid, ppv);
}

void CoFreeUnusedLibraries()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    for (auto it = g_libraries.begin(); it != g_libraries.end();) {
        auto canUnload = reinterpret_cast<DllCanUnloadNowFn>(dlsym(it->second, "DllCanUnloadNow"));
        if (canUnload && canUnload() == S_OK) {
            dlclose(it->second);
            it = g_libraries.erase(it);
        } else {
            ++it;
        }
    }
}

int loadedServerCount()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return static_cast<int>(g_libraries.size());
}

} // namespace platform::com
