// The Python bridge's errors: ComError with the fields of a failed call, and the runtime's own
// texts for the results that come from it rather than from an object.
#include "platform/com/python/BridgeInternal.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace platform::com::bridge {

// Created by the module's init; raiseComError calls it, so it must be set before any error is
// raised.
PyObject *g_comError = nullptr;

namespace {

// Takes over value's new reference; a null value, from a failed creation, leaves the attribute
// unset.
void setAttr(PyObject *obj, const char *name, PyObject *value)
{
    if (value) {
        PyObject_SetAttrString(obj, name, value);
        Py_DECREF(value);
    }
}

} // namespace

// The cast prints a failure code, which is negative as an HRESULT, as eight unsigned hex digits;
// "0x", eight digits and the terminator fit in 16 chars.
std::string hex(HRESULT hr)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(hr));
    return text;
}

// Returns string literals, so the text outlives the call; any code not listed reads "Call failed".
const char *runtimeText(HRESULT hr)
{
    switch (hr) {
    case E_NOTIMPL:
        return "Not implemented";
    case E_NOINTERFACE:
        return "No such interface supported";
    case E_POINTER:
        return "Invalid pointer";
    case E_FAIL:
        return "Unspecified error";
    case E_OUTOFMEMORY:
        return "Out of memory";
    case E_INVALIDARG:
        return "One or more arguments are invalid";
    case E_ACCESSDENIED:
        return "Access is denied";
    case CLASS_E_CLASSNOTAVAILABLE:
        return "The class is not available from its library";
    case REGDB_E_CLASSNOTREG:
        return "Class not registered";
    case REGDB_E_WRITEREGDB:
        return "Could not write the registration to the classes store";
    case CO_E_CLASSSTRING:
        return "Invalid class string";
    case CO_E_DLLNOTFOUND:
        return "The server library of the class cannot be found";
    case CO_E_ERRORINDLL:
        return "The server library of the class cannot be loaded";
    case DISP_E_UNKNOWNINTERFACE:
        return "Unknown interface";
    case DISP_E_MEMBERNOTFOUND:
        return "Member not found";
    case DISP_E_PARAMNOTFOUND:
        return "Parameter not found";
    case DISP_E_TYPEMISMATCH:
        return "Type mismatch";
    case DISP_E_UNKNOWNNAME:
        return "Unknown name";
    case DISP_E_NONAMEDARGS:
        return "Does not support named arguments";
    case DISP_E_BADVARTYPE:
        return "Bad variable type";
    case DISP_E_EXCEPTION:
        return "Exception occurred";
    case DISP_E_OVERFLOW:
        return "Out of present range";
    case DISP_E_BADINDEX:
        return "Invalid index";
    case DISP_E_BADPARAMCOUNT:
        return "Invalid number of parameters";
    default:
        return "Call failed";
    }
}

// Consumes d.code on every path: it is released if the exception cannot be built, and otherwise
// moved into the code attribute and nulled so the caller does not release it again. Always returns
// null, for return raiseComError(...).
PyObject *raiseComError(const std::string &message, ErrorDetails &d)
{
    PyObject *exc = PyObject_CallFunction(g_comError, "s", message.c_str());
    if (!exc) {
        Py_XDECREF(d.code);
        return nullptr;
    }
    // Both codes are stored as unsigned 32-bit values, so Python sees failure codes as positive
    // numbers.
    setAttr(exc, "hresult", PyLong_FromUnsignedLong(static_cast<std::uint32_t>(d.hresult)));
    setAttr(exc, "scode", PyLong_FromUnsignedLong(static_cast<std::uint32_t>(d.scode)));
    if (d.code)
        setAttr(exc, "code", d.code);
    else
        PyObject_SetAttrString(exc, "code", Py_None);
    d.code = nullptr;
    // Invalid UTF-8 is replaced rather than failing the raise.
    setAttr(
        exc, "description",
        PyUnicode_DecodeUTF8(d.description.data(), Py_ssize_t(d.description.size()), "replace"));
    setAttr(exc, "source",
            PyUnicode_DecodeUTF8(d.source.data(), Py_ssize_t(d.source.size()), "replace"));
    // A negative argerr means no argument is at fault, shown as None.
    if (d.argerr >= 0)
        setAttr(exc, "argerr", PyLong_FromLong(d.argerr));
    else
        PyObject_SetAttrString(exc, "argerr", Py_None);
    // PyErr_SetObject keeps its own reference to the instance, so ours is dropped.
    PyErr_SetObject(g_comError, exc);
    Py_DECREF(exc);
    return nullptr;
}

// For failures from the runtime itself: the description is runtimeText's fixed wording for hr.
PyObject *raiseRuntime(HRESULT hr, const std::string &what)
{
    ErrorDetails d;
    d.hresult = d.scode = hr;
    d.description = runtimeText(hr);
    return raiseComError(what + " (" + hex(hr) + "): " + d.description, d);
}

} // namespace platform::com::bridge
