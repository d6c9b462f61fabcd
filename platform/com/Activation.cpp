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

#include <algorithm>
#include <functional>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace platform::com {

namespace {

using platform::Hive;
using platform::Registry;

// A loaded server library: its handle and the descriptor it was loaded through, which stays
// open while the library is loaded so that the loader's name for it ("/proc/self/fd/N") keeps
// naming that file and is not given to another one.
struct LoadedServer
{
    void *handle = nullptr;
    int fd = -1;
};

using FileId = std::pair<dev_t, ino_t>;

std::mutex g_mutex;
std::map<FileId, LoadedServer> g_libraries; // by the device and inode of the file loaded
std::function<void(const std::string &, int)> g_checkedHook;

// A server library that passed the checks: the file itself, open, which is what gets loaded.
struct CheckedServer
{
    CheckedServer() = default;
    ~CheckedServer()
    {
        if (fd >= 0)
            ::close(fd);
    }
    CheckedServer(const CheckedServer &) = delete;
    CheckedServer &operator=(const CheckedServer &) = delete;

    std::string real; // its real path when checked, for messages
    int fd = -1;
    FileId id{};
};

bool isOwned(const struct stat &st)
{
    return st.st_uid == geteuid() || st.st_uid == 0;
}

bool ownedAndClosed(const struct stat &st)
{
    return isOwned(st) && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// The standard rule for a folder on the way to a file: it belongs to the user or root, and no
// one else may rename what it holds: it is closed to group and others, or it is sticky (as /tmp
// is) and the entry that leads on belongs to the user or root.
bool isSafeFolder(const struct stat &folder, const struct stat &entry)
{
    if (!isOwned(folder))
        return false;
    if ((folder.st_mode & (S_IWGRP | S_IWOTH)) == 0)
        return true;
    return (folder.st_mode & S_ISVTX) != 0 && isOwned(entry);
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

std::vector<std::string> namesOf(const std::string &path)
{
    std::vector<std::string> names;
    std::size_t i = 0;
    while (i < path.size()) {
        const std::size_t slash = std::min(path.find('/', i), path.size());
        if (slash > i)
            names.push_back(path.substr(i, slash - i));
        i = slash + 1;
    }
    return names;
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

// Unloads a library; its descriptor is closed unless the loader keeps the library (one with
// unique symbols never goes), whose name must then stay that file's.
void unloadServer(LoadedServer &server)
{
    dlclose(server.handle);
    const std::string name = "/proc/self/fd/" + std::to_string(server.fd);
    if (void *kept = dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD)) {
        dlclose(kept);
        return; // the descriptor stays open with the library
    }
    dlerror(); // the probe's "not loaded" is no error of the caller's
    ::close(server.fd);
}

// Loads the checked file through its descriptor, so that whatever the path names by now, the
// file mapped is the one the checks passed.
HRESULT loadServer(CheckedServer &server, void *&handle)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    if (auto it = g_libraries.find(server.id); it != g_libraries.end()) {
        handle = it->second.handle;
        return S_OK;
    }
    const std::string name = "/proc/self/fd/" + std::to_string(server.fd);
    handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return CO_E_ERRORINDLL;
    g_libraries.emplace(server.id, LoadedServer{handle, server.fd});
    server.fd = -1; // now the loaded library's
    return S_OK;
}

// Opens the file at real (a path without links) one name at a time, never following a link,
// and checks every folder from "/" down by the descriptor opened, with the entry that leads on:
// what is reached is exactly the file held open, whatever is renamed or linked meanwhile.
// Gives the open file and its status, or -1 and the reason.
int openThroughSafeFolders(const std::string &real, struct stat &st, std::string &reason)
{
    reason = "the server library cannot be found: " + real;
    int folder = open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0 || fstat(folder, &st) != 0) {
        if (folder >= 0)
            close(folder);
        return -1;
    }
    const std::vector<std::string> names = namesOf(real);
    std::string folderPath = "/";
    for (std::size_t i = 0; i < names.size() && folder >= 0; ++i) {
        const int flags = i + 1 == names.size() ? O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC
                                                : O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
        int entry = openat(folder, names[i].c_str(), flags);
        struct stat entryStat
        {
        };
        if (entry >= 0 && fstat(entry, &entryStat) != 0) {
            close(entry);
            entry = -1;
        }
        if (entry >= 0 && !isSafeFolder(st, entryStat)) {
            reason = "the folder of the server library belongs to another user or others can "
                     "write it: " +
                     folderPath;
            close(entry);
            entry = -1;
        }
        close(folder);
        folder = entry;
        st = entryStat;
        folderPath = (folderPath == "/" ? "/" : folderPath + "/") + names[i];
    }
    return folder;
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
    // A link is judged by the file it leads to and the folders that lead there; that file is
    // then the one loaded.
    char *resolved = realpath(path.c_str(), nullptr);
    if (!resolved)
        return fail("the server library cannot be found: " + path);
    server.real = resolved;
    free(resolved);
    std::string reason;
    server.fd = openThroughSafeFolders(server.real, st, reason);
    if (server.fd < 0)
        return fail(reason);
    server.id = {st.st_dev, st.st_ino};
    if (!S_ISREG(st.st_mode))
        return fail("the server library is not a regular file: " + server.real);
    if (!ownedAndClosed(st))
        return fail("the server library belongs to another user or others can write it: " +
                    server.real);
    return true;
}

} // namespace

void setServerCheckedHook(std::function<void(const std::string &path, int descriptor)> hook)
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
    std::function<void(const std::string &, int)> hook;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        hook = g_checkedHook;
    }
    if (hook)
        hook(path, server.fd);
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
        auto canUnload =
            reinterpret_cast<DllCanUnloadNowFn>(dlsym(it->second.handle, "DllCanUnloadNow"));
        if (canUnload && canUnload() == S_OK) {
            unloadServer(it->second);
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
