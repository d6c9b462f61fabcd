// Finding, checking and loading server libraries.
#include "platform/com/Activation.h"

#include "platform/base/Registry.h"
#include "platform/base/TrustedPath.h"
#include "platform/com/Bstr.h"
#include "platform/com/Guid.h"
#include "platform/com/Registration.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <mutex>
#include <utility>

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

std::string parentOf(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos || slash == 0)
        return "/";
    return path.substr(0, slash);
}

// Whether a file of the classes root lies in the user's configuration folder (the one above
// the hive folder) or below it.
bool isInConfigurationFolder(const std::string &path)
{
    const std::string top = parentOf(Registry::hiveFolder(Hive::ClassesRoot));
    const std::string dir = parentOf(path);
    return dir == top || top == "/" ||
           (dir.size() > top.size() && dir.compare(0, top.size(), top) == 0 &&
            dir[top.size()] == '/');
}

// The part of a reason for not trusting a store file that the trusted-path check gives, empty
// when it passed.
std::string storeProblem(const platform::TrustCheck &check, const std::string &path)
{
    switch (check.problem) {
    case platform::TrustProblem::None:
        return {};
    case platform::TrustProblem::NotRegular:
        return "the registry file is not a regular file: " + check.path;
    case platform::TrustProblem::UntrustedFolder:
        return "others can write the registry folder: " + check.path;
    case platform::TrustProblem::UntrustedFile:
        return "others can write the registry file: " + check.path;
    case platform::TrustProblem::NotAbsolute:
    case platform::TrustProblem::NotFound:
    case platform::TrustProblem::TooManyLinks:
        break;
    }
    return "the registry file cannot be found: " + path;
}

// Why a machine-wide store file that passed the trusted-path check as path (a path without
// links) is not root's, or empty when it and its folder are.
std::string notRootsStore(const std::string &path)
{
    struct stat file
    {
    };
    struct stat folder
    {
    };
    if (::lstat(path.c_str(), &file) != 0 || file.st_uid != 0)
        return "the machine-wide registry file does not belong to root: " + path;
    if (::lstat(parentOf(path).c_str(), &folder) != 0 || folder.st_uid != 0)
        return "the machine-wide registry folder does not belong to root: " + parentOf(path);
    return {};
}

// Reads a value of the classes root, only from a trusted store file and through the descriptor
// that was checked: the user's own store first, then the machine-wide one.
bool readTrusted(const std::string &key, std::string &value)
{
    if (isInConfigurationFolder(Registry::fileOfKey(Hive::ClassesRoot, key))) {
        if (auto v = Registry::getTrustedString(Hive::ClassesRoot, key, "")) {
            value = *v;
            return true;
        }
    }
    const ClassesStoreKey machine = classesStoreKey(RegistrationScope::AllUsers, key);
    platform::TrustCheck check;
    auto v = Registry::getTrustedString(machine.hive, machine.key, "", &check);
    // The file read passed the walk, so only root or the user could have renamed anything on its
    // way since; it must be root's too.
    if (!v || !notRootsStore(check.path).empty())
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

bool checkServer(const std::string &path, CheckedServer &server, std::string *why)
{
    auto fail = [&](const std::string &reason) {
        if (why)
            *why = reason;
        return false;
    };
    // A link is followed only once its own folders passed, and then judged by the file it leads
    // to and the folders that lead there; that file is then the one loaded.
    platform::TrustCheck check;
    server.fd = platform::openTrustedFile(path, check);
    switch (check.problem) {
    case platform::TrustProblem::None:
        break;
    case platform::TrustProblem::NotRegular:
        return fail("the server library is not a regular file: " + check.path);
    case platform::TrustProblem::UntrustedFolder:
        return fail("the folder of the server library belongs to another user or others can "
                    "write it: " +
                    check.path);
    case platform::TrustProblem::UntrustedFile:
        return fail("the server library belongs to another user or others can write it: " +
                    check.path);
    case platform::TrustProblem::NotAbsolute:
    case platform::TrustProblem::NotFound:
    case platform::TrustProblem::TooManyLinks:
        return fail("the server library cannot be found: " + path);
    }
    struct stat st
    {
    };
    if (server.fd < 0 || fstat(server.fd, &st) != 0)
        return fail("the server library cannot be found: " + path);
    server.real = check.path;
    server.id = {st.st_dev, st.st_ino};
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
    platform::TrustCheck check;
    const bool trusted = platform::isTrustedFile(path, &check);
    std::string problem = storeProblem(check, path);
    if (problem.empty() && !isInConfigurationFolder(path))
        problem = "the registry file lies outside the user's configuration folder: " + path;
    if (why && !problem.empty())
        *why = problem;
    return trusted && problem.empty();
}

bool isMachineStoreFile(const std::string &path, std::string *why)
{
    platform::TrustCheck check;
    const bool trusted = platform::isTrustedFile(path, &check);
    std::string problem = storeProblem(check, path);
    if (problem.empty())
        problem = notRootsStore(check.path);
    if (why && !problem.empty())
        *why = problem;
    return trusted && problem.empty();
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
