// The Python side of the component runtime: objects created by program identifier through the
// runtime's activation and called late-bound by name, with arguments and results converted the
// way scripting hosts convert them.
#include "platform/com/python/BridgeInternal.h"

#include "platform/base/Registry.h"
#include "platform/com/Activation.h"
#include "platform/com/Registration.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <cstddef>
#include <string>

using namespace platform::com;
using namespace platform::com::bridge;

namespace {

// What a failed activation means, in words a script's author can act on.
std::string activationMessage(const std::string &progId, HRESULT hr)
{
    using platform::Registry;
    const std::string stores = classesStoreFolder(RegistrationScope::CurrentUser) + " and " +
                               classesStoreFolder(RegistrationScope::AllUsers);
    // The program identifier did not resolve; the code then checks whether its CLSID key is
    // present anyway, which the messages below report as an untrusted store.
    if (hr == CO_E_CLASSSTRING) {
        const std::string key = progId + "\\CLSID";
        const ClassesStoreKey user = classesStoreKey(RegistrationScope::CurrentUser, key);
        const ClassesStoreKey machine = classesStoreKey(RegistrationScope::AllUsers, key);
        std::string why;
        if (Registry::keyExists(user.hive, user.key)) {
            // Called only for the reason it writes into why; its result is not used, and the
            // current user's store is checked before the machine-wide one.
            isPrivateStoreFile(Registry::fileOfKey(user.hive, user.key), &why);
            return "'" + progId + "' is registered in a classes store that is not trusted (" + why +
                   ")";
        }
        if (Registry::keyExists(machine.hive, machine.key)) {
            isMachineStoreFile(Registry::fileOfKey(machine.hive, machine.key), &why);
            return "'" + progId + "' is registered in the machine-wide classes store, which is " +
                   "not trusted (" + why + ")";
        }
        return "'" + progId + "' is not a registered program identifier (classes stores " + stores +
               ")";
    }
    if (hr == REGDB_E_CLASSNOTREG)
        return "the class of '" + progId + "' is not registered (classes stores " + stores + ")";
    // Any other failure gets a generic text; the caller adds the hexadecimal code and the runtime
    // text.
    return "'" + progId + "' cannot be created";
}

// Dispatch(prog_id) from Python: activates the class, asking for IDispatch, and wraps the result,
// or raises ComError.
PyObject *dispatchCreate(PyObject *, PyObject *args)
{
    const char *progId = nullptr;
    // The ":Dispatch" suffix names the function in argument errors; a non-text argument fails here
    // with the Python error already set.
    if (!PyArg_ParseTuple(args, "s:Dispatch", &progId))
        return nullptr;
    IDispatch *dispatch = nullptr;
    const HRESULT hr =
        createInstanceByProgId(progId, IID_IDispatch, reinterpret_cast<void **>(&dispatch));
    // A success code with no pointer is treated as a failure too, so the wrapper is never handed
    // null.
    if (FAILED(hr) || !dispatch) {
        ErrorDetails d;
        d.hresult = d.scode = hr;
        d.description = activationMessage(progId, hr);
        return raiseComError(
            "Dispatch (" + hex(hr) + ", " + runtimeText(hr) + "): " + d.description, d);
    }
    return wrapDispatch(dispatch);
}

// Loads a server library by its absolute path and calls one of its registration entry points,
// for all users or for the current user alone.
PyObject *callRegistration(PyObject *args, PyObject *kwargs, const char *entry, const char *what)
{
    static const char *keywords[] = {"path", "all_users", nullptr};
    PyObject *pathObject = nullptr;
    int allUsers = 0;
    // PyUnicode_FSConverter turns a str or path-like into a bytes object in the filesystem
    // encoding and hands over a new reference, dropped once the bytes are copied out.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O&|$p", const_cast<char **>(keywords),
                                     PyUnicode_FSConverter, &pathObject, &allUsers))
        return nullptr;
    const std::string path(PyBytes_AS_STRING(pathObject),
                           std::size_t(PyBytes_GET_SIZE(pathObject)));
    Py_DECREF(pathObject);
    struct stat st
    {
    };
    // Only absolute paths are accepted, so the library that is loaded does not depend on the
    // current directory or the loader's search path.
    if (path.empty() || path.front() != '/') {
        PyErr_Format(PyExc_ValueError, "%s needs the absolute path of the library", what);
        return nullptr;
    }
    // The path must name an existing regular file; a directory or a missing file raises
    // FileNotFoundError before dlopen is tried.
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        PyErr_Format(PyExc_FileNotFoundError, "no library at %s", path.c_str());
        return nullptr;
    }
    // RTLD_NOW resolves every symbol at load, so unresolved references fail here with dlerror's
    // text rather than later inside the entry point; RTLD_LOCAL keeps the library's symbols from
    // resolving those of later loads.
    void *handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char *why = dlerror();
        return raiseRuntime(CO_E_ERRORINDLL,
                            std::string(what) + ": " + path + ": " + (why ? why : "not loaded"));
    }
    auto fn = reinterpret_cast<DllRegisterServerFn>(dlsym(handle, entry));
    if (!fn) {
        dlclose(handle);
        return raiseRuntime(CO_E_ERRORINDLL, std::string(what) + ": " + path + " has no " + entry);
    }
    // The library's entry point writes where the runtime's scope says; set for this call only.
    const RegistrationScope scope =
        allUsers ? RegistrationScope::AllUsers : RegistrationScope::CurrentUser;
    setRegistrationScope(scope);
    const HRESULT hr = fn();
    // Reset right after the call, whether or not it failed, and before the library is closed.
    setRegistrationScope(std::nullopt);
    dlclose(handle);
    // A failing entry point's code becomes the ComError's hresult, with the store folder of the
    // chosen scope in the message.
    if (FAILED(hr))
        return raiseRuntime(hr,
                            std::string(what) + " of " + path + " in " + classesStoreFolder(scope));
    Py_RETURN_NONE;
}

PyObject *registerServer(PyObject *, PyObject *args, PyObject *kwargs)
{
    return callRegistration(args, kwargs, "DllRegisterServer", "registration");
}

PyObject *unregisterServer(PyObject *, PyObject *args, PyObject *kwargs)
{
    return callRegistration(args, kwargs, "DllUnregisterServer", "unregistration");
}

PyObject *freeUnusedLibraries(PyObject *, PyObject *)
{
    CoFreeUnusedLibraries();
    Py_RETURN_NONE;
}

PyObject *loadedServers(PyObject *, PyObject *)
{
    return PyLong_FromLong(loadedServerCount());
}

PyObject *classesStore(PyObject *, PyObject *args, PyObject *kwargs)
{
    static const char *keywords[] = {"all_users", nullptr};
    int allUsers = 0;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "|$p", const_cast<char **>(keywords), &allUsers))
        return nullptr;
    const std::string folder =
        classesStoreFolder(allUsers ? RegistrationScope::AllUsers : RegistrationScope::CurrentUser);
    return PyUnicode_DecodeFSDefaultAndSize(folder.data(), Py_ssize_t(folder.size()));
}

// The three keyword-taking functions have three parameters, so they are cast through a plain
// function pointer to fit the PyCFunction slot; METH_KEYWORDS makes Python call them with the
// keyword dictionary.
PyMethodDef moduleMethods[] = {
    {"Dispatch", dispatchCreate, METH_VARARGS,
     "Dispatch(prog_id) -> the object of the registered class, called late-bound by name."},
    {"register_server", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(registerServer)),
     METH_VARARGS | METH_KEYWORDS,
     "register_server(path, *, all_users=False): registers the server library for the current "
     "user, or for all users in the machine-wide classes store."},
    {"unregister_server",
     reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(unregisterServer)),
     METH_VARARGS | METH_KEYWORDS,
     "unregister_server(path, *, all_users=False): removes the server library's registration "
     "from the same store."},
    {"free_unused_libraries", freeUnusedLibraries, METH_NOARGS,
     "Unloads the server libraries that have no live object left."},
    {"loaded_server_count", loadedServers, METH_NOARGS,
     "The number of server libraries loaded now."},
    {"classes_store", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(classesStore)),
     METH_VARARGS | METH_KEYWORDS,
     "classes_store(*, all_users=False): the folder of the current user's classes store (or of "
     "the machine-wide one), which registration writes and activation reads."},
    {nullptr, nullptr, 0, nullptr}};

// A size of -1 keeps no per-module state: the module relies on the process-wide globals it sets at
// init.
PyModuleDef moduleDef = {PyModuleDef_HEAD_INIT,
                         "_bridge",
                         nullptr,
                         -1,
                         moduleMethods,
                         nullptr,
                         nullptr,
                         nullptr,
                         nullptr};

} // namespace

PyMODINIT_FUNC PyInit__bridge()
{
    // Types are readied first, so a failure returns before numpy is imported or any global is set.
    if (!readyTypes())
        return nullptr;

    // importNumpy loads numpy's C interface, which the array-building code needs before any of its
    // functions are called.
    if (!importNumpy())
        return nullptr;
    PyObject *numpy = PyImport_ImportModule("numpy");
    if (!numpy)
        return nullptr;
    // These globals hold their own references, so dropping the numpy module below leaves them
    // valid.
    g_npArray = PyObject_GetAttrString(numpy, "array");
    g_objectDtype = PyObject_CallMethod(numpy, "dtype", "s", "O");
    // One dtype for each variant type number up to VT_UINT that numpyType maps; the other slots of
    // g_dtypes stay null, and dtypeOf raises TypeError for them.
    for (VARTYPE vt = 0; vt <= VT_UINT; ++vt) {
        if (const char *name = numpyType(vt)) {
            g_dtypes[vt] = PyObject_CallMethod(numpy, "dtype", "s", name);
            if (!g_dtypes[vt]) {
                Py_DECREF(numpy);
                return nullptr;
            }
        }
    }
    Py_DECREF(numpy);
    if (!g_npArray || !g_objectDtype)
        return nullptr;

    PyObject *module = PyModule_Create(&moduleDef);
    if (!module)
        return nullptr;
    g_comError = PyErr_NewExceptionWithDoc(
        "kvq_com.ComError",
        "A failed call: hresult, scode, code (the object's own error code or None), "
        "description, source and argerr (the failing argument, from 0, or None).",
        nullptr, nullptr);
    if (!g_comError) {
        Py_DECREF(module);
        return nullptr;
    }
    // PyModule_AddObject takes a reference on success, so the extra one keeps g_comError alive for
    // raiseComError, which is called through the global.
    Py_INCREF(g_comError);
    PyModule_AddObject(module, "ComError", g_comError);
    Py_INCREF(&ObjectType);
    PyModule_AddObject(module, "Object", reinterpret_cast<PyObject *>(&ObjectType));
    return module;
}
