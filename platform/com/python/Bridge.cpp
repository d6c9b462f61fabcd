// The Python side of the component runtime: objects created by program identifier through the
// runtime's activation and called late-bound by name, with arguments and results converted the
// way scripting hosts convert them.
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "platform/base/Registry.h"
#include "platform/com/Activation.h"
#include "platform/com/Bstr.h"
#include "platform/com/Interfaces.h"
#include "platform/com/SafeArray.h"
#include "platform/com/Variant.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

using namespace platform::com;

namespace {

// Methods take at most this many arguments; the count is looked for up to here.
constexpr int kMaxArguments = 32;

PyObject *g_comError = nullptr;   // kvq_com.ComError
PyObject *g_frombuffer = nullptr; // numpy.frombuffer
PyObject *g_npArray = nullptr;    // numpy.array
PyObject *g_objectDtype = nullptr;

// ---- Errors ----

std::string hex(HRESULT hr)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(hr));
    return text;
}

// The runtime's own texts for the results that come from it rather than from an object.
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

struct ErrorDetails
{
    HRESULT hresult = S_OK;
    HRESULT scode = S_OK;
    PyObject *code = nullptr; // the object's own error code, or nullptr
    std::string description;
    std::string source;
    long argerr = -1; // the failing argument, counted from 0 in call order
};

void setAttr(PyObject *obj, const char *name, PyObject *value)
{
    if (value) {
        PyObject_SetAttrString(obj, name, value);
        Py_DECREF(value);
    }
}

// Raises ComError with its fields; takes the reference to details.code.
PyObject *raiseComError(const std::string &message, ErrorDetails &d)
{
    PyObject *exc = PyObject_CallFunction(g_comError, "s", message.c_str());
    if (!exc) {
        Py_XDECREF(d.code);
        return nullptr;
    }
    setAttr(exc, "hresult", PyLong_FromUnsignedLong(static_cast<std::uint32_t>(d.hresult)));
    setAttr(exc, "scode", PyLong_FromUnsignedLong(static_cast<std::uint32_t>(d.scode)));
    if (d.code)
        setAttr(exc, "code", d.code);
    else
        PyObject_SetAttrString(exc, "code", Py_None);
    d.code = nullptr;
    setAttr(
        exc, "description",
        PyUnicode_DecodeUTF8(d.description.data(), Py_ssize_t(d.description.size()), "replace"));
    setAttr(exc, "source",
            PyUnicode_DecodeUTF8(d.source.data(), Py_ssize_t(d.source.size()), "replace"));
    if (d.argerr >= 0)
        setAttr(exc, "argerr", PyLong_FromLong(d.argerr));
    else
        PyObject_SetAttrString(exc, "argerr", Py_None);
    PyErr_SetObject(g_comError, exc);
    Py_DECREF(exc);
    return nullptr;
}

PyObject *raiseRuntime(HRESULT hr, const std::string &what)
{
    ErrorDetails d;
    d.hresult = d.scode = hr;
    d.description = runtimeText(hr);
    return raiseComError(what + " (" + hex(hr) + "): " + d.description, d);
}

// ---- Python to VARIANT ----

bool toVariant(PyObject *value, VARIANT &out);

BSTR bstrFromUnicode(PyObject *text)
{
    PyObject *utf16 = PyUnicode_AsEncodedString(text, "utf-16-le", "surrogatepass");
    if (!utf16)
        return nullptr;
    const auto *chars = reinterpret_cast<const OLECHAR *>(PyBytes_AS_STRING(utf16));
    const auto n = static_cast<UINT>(PyBytes_GET_SIZE(utf16) / 2);
    BSTR b = SysAllocStringLen(chars, n);
    Py_DECREF(utf16);
    if (!b)
        PyErr_NoMemory();
    return b;
}

bool setBstr(VARIANT &out, BSTR b)
{
    if (!b) {
        if (!PyErr_Occurred())
            PyErr_NoMemory();
        return false;
    }
    out.vt = VT_BSTR;
    out.bstrVal = b;
    return true;
}

SAFEARRAY *newVector(VARTYPE vt, Py_ssize_t n)
{
    if (n < 0 || static_cast<unsigned long long>(n) > std::numeric_limits<ULONG>::max()) {
        PyErr_SetString(PyExc_OverflowError, "the sequence is too long for an array");
        return nullptr;
    }
    SAFEARRAY *psa = SafeArrayCreateVector(vt, 0, static_cast<ULONG>(n));
    if (!psa)
        PyErr_NoMemory();
    return psa;
}

// The array element type of a buffer's one-character format; 0 when there is none.
VARTYPE bufferElementType(const Py_buffer &view)
{
    const char *f = view.format ? view.format : "B";
    if (*f == '<' || *f == '=' || *f == '@')
        ++f;
    if (!f[0] || f[1])
        return 0;
    switch (f[0]) {
    case 'b':
        return VT_I1;
    case 'B':
        return VT_UI1;
    case 'h':
        return VT_I2;
    case 'H':
        return VT_UI2;
    case 'i':
    case 'I':
    case 'l':
    case 'L':
    case 'q':
    case 'Q':
    case 'n':
    case 'N':
        // Integers of 4 bytes keep their type; wider ones become 4-byte integers when they fit.
        return view.itemsize == 4 ? (f[0] == 'I' || f[0] == 'L' || f[0] == 'N' ? VT_UI4 : VT_I4)
                                  : VT_I4;
    case 'f':
        return VT_R4;
    case 'd':
        return VT_R8;
    case '?':
        return VT_UI1; // booleans as 1 and 0, as for single values
    default:
        return 0;
    }
}

// A typed one-dimensional array from a buffer (numpy arrays, array.array); false without an
// error set when the object has no usable buffer.
bool arrayFromBuffer(PyObject *obj, VARIANT &out, bool &handled)
{
    handled = false;
    if (!PyObject_CheckBuffer(obj) || PyBytes_Check(obj) || PyByteArray_Check(obj))
        return true;
    Py_buffer view;
    if (PyObject_GetBuffer(obj, &view, PyBUF_C_CONTIGUOUS | PyBUF_FORMAT) != 0) {
        PyErr_Clear();
        return true;
    }
    const VARTYPE vt = bufferElementType(view);
    if (vt == 0 || view.ndim != 1) {
        PyBuffer_Release(&view);
        return true;
    }
    handled = true;
    const Py_ssize_t n = view.itemsize ? view.len / view.itemsize : 0;
    SAFEARRAY *psa = newVector(vt, n);
    if (!psa) {
        PyBuffer_Release(&view);
        return false;
    }
    const auto *src = static_cast<const unsigned char *>(view.buf);
    if (vt == VT_UI1 && view.format && std::strchr(view.format, '?')) {
        auto *dst = static_cast<std::uint8_t *>(psa->pvData);
        for (Py_ssize_t i = 0; i < n; ++i)
            dst[i] = src[i] ? 1 : 0;
    } else if ((vt == VT_I4 || vt == VT_UI4) && view.itemsize == 8) {
        const bool isUnsigned = view.format && std::strpbrk(view.format, "LQN");
        auto *dst = static_cast<std::int32_t *>(psa->pvData);
        for (Py_ssize_t i = 0; i < n; ++i) {
            std::int64_t v;
            std::memcpy(&v, src + i * 8, 8);
            if ((isUnsigned && static_cast<std::uint64_t>(v) > INT32_MAX) ||
                (!isUnsigned && (v < INT32_MIN || v > INT32_MAX))) {
                SafeArrayDestroy(psa);
                PyBuffer_Release(&view);
                PyErr_SetString(PyExc_OverflowError,
                                "an array element does not fit a 4-byte integer");
                return false;
            }
            dst[i] = static_cast<std::int32_t>(v);
        }
    } else if (static_cast<std::size_t>(view.itemsize) == safeArrayElementSize(vt)) {
        std::memcpy(psa->pvData, src, static_cast<std::size_t>(view.len));
    } else {
        SafeArrayDestroy(psa);
        PyBuffer_Release(&view);
        PyErr_SetString(PyExc_TypeError, "unsupported array element size");
        return false;
    }
    PyBuffer_Release(&view);
    out.vt = VT_ARRAY | vt;
    out.parray = psa;
    return true;
}

bool isInteger(PyObject *o)
{
    return PyLong_Check(o) && !PyBool_Check(o);
}

// A sequence as an array of the object's narrowest fitting type: texts as BSTR, booleans as
// bytes of 1 and 0, integers as 2-byte integers when all fit (4-byte otherwise), reals (with
// integers) as 4-byte reals; anything else as VARIANTs.
bool arrayFromSequence(PyObject *obj, VARIANT &out)
{
    PyObject *seq = PySequence_Fast(obj, "a sequence is expected");
    if (!seq)
        return false;
    const Py_ssize_t n = PySequence_Fast_GET_SIZE(seq);
    PyObject **items = PySequence_Fast_ITEMS(seq);
    bool allText = n > 0, allBool = n > 0, allInt = n > 0, allNumber = n > 0, fitsI2 = true,
         fitsI4 = true;
    for (Py_ssize_t i = 0; i < n; ++i) {
        PyObject *o = items[i];
        allText = allText && PyUnicode_Check(o);
        allBool = allBool && PyBool_Check(o);
        const bool integer = isInteger(o);
        allInt = allInt && integer;
        allNumber = allNumber && (integer || PyFloat_Check(o));
        if (integer && (fitsI2 || fitsI4)) {
            int overflow = 0;
            const long long v = PyLong_AsLongLongAndOverflow(o, &overflow);
            fitsI4 = fitsI4 && !overflow && v >= INT32_MIN && v <= INT32_MAX;
            fitsI2 = fitsI2 && !overflow && v >= INT16_MIN && v <= INT16_MAX;
        }
    }
    VARTYPE vt = VT_VARIANT;
    if (allText)
        vt = VT_BSTR;
    else if (allBool)
        vt = VT_UI1;
    else if (allInt && fitsI2)
        vt = VT_I2;
    else if (allInt && fitsI4)
        vt = VT_I4;
    else if (allNumber)
        vt = VT_R4;
    SAFEARRAY *psa = newVector(vt, n);
    if (!psa) {
        Py_DECREF(seq);
        return false;
    }
    for (Py_ssize_t i = 0; i < n; ++i) {
        PyObject *o = items[i];
        bool ok = true;
        switch (vt) {
        case VT_BSTR:
            static_cast<BSTR *>(psa->pvData)[i] = bstrFromUnicode(o);
            ok = static_cast<BSTR *>(psa->pvData)[i] != nullptr;
            break;
        case VT_UI1:
            static_cast<std::uint8_t *>(psa->pvData)[i] = o == Py_True ? 1 : 0;
            break;
        case VT_I2:
            static_cast<std::int16_t *>(psa->pvData)[i] =
                static_cast<std::int16_t>(PyLong_AsLong(o));
            break;
        case VT_I4:
            static_cast<std::int32_t *>(psa->pvData)[i] =
                static_cast<std::int32_t>(PyLong_AsLong(o));
            break;
        case VT_R4:
            static_cast<float *>(psa->pvData)[i] = static_cast<float>(PyFloat_AsDouble(o));
            break;
        default:
            ok = toVariant(o, static_cast<VARIANT *>(psa->pvData)[i]);
            break;
        }
        if (!ok || PyErr_Occurred()) {
            SafeArrayDestroy(psa);
            Py_DECREF(seq);
            return false;
        }
    }
    Py_DECREF(seq);
    out.vt = VT_ARRAY | vt;
    out.parray = psa;
    return true;
}

PyTypeObject ObjectType{}; // filled in when the module loads

struct ObjectData
{
    PyObject_HEAD IDispatch *dispatch;
    PyObject *ids; // lower-case name -> (dispid, argument count or -1)
    DISPID lastErrorId;
    PyObject *weakrefs;
};

// Converts a Python value to a new VARIANT the caller clears; false with an exception set.
bool toVariant(PyObject *value, VARIANT &out)
{
    VariantInit(&out);
    if (value == Py_None)
        return true;
    // Booleans go as the numbers 1 and 0: the objects' flags are bytes, and a VT_BOOL true
    // (-1) does not convert to a byte.
    if (PyBool_Check(value)) {
        out.vt = VT_UI1;
        out.bVal = value == Py_True ? 1 : 0;
        return true;
    }
    if (PyLong_Check(value)) {
        int overflow = 0;
        const long long v = PyLong_AsLongLongAndOverflow(value, &overflow);
        if (!overflow && v >= INT32_MIN && v <= INT32_MAX) {
            out.vt = VT_I4;
            out.lVal = static_cast<std::int32_t>(v);
            return true;
        }
        // Too large for a 4-byte integer: a real, which the object may still take or refuse.
        const double d = PyLong_AsDouble(value);
        if (d == -1.0 && PyErr_Occurred())
            return false;
        out.vt = VT_R8;
        out.dblVal = d;
        return true;
    }
    if (PyFloat_Check(value)) {
        out.vt = VT_R8;
        out.dblVal = PyFloat_AS_DOUBLE(value);
        return true;
    }
    if (PyUnicode_Check(value))
        return setBstr(out, bstrFromUnicode(value));
    // Bytes are text as the files hold it (Windows-1252).
    if (PyBytes_Check(value)) {
        return setBstr(out, bstrFromAnsi(std::string_view(PyBytes_AS_STRING(value),
                                                          std::size_t(PyBytes_GET_SIZE(value)))));
    }
    if (PyObject_TypeCheck(value, &ObjectType)) {
        auto *o = reinterpret_cast<ObjectData *>(value);
        out.vt = VT_DISPATCH;
        out.pdispVal = o->dispatch;
        if (o->dispatch)
            o->dispatch->AddRef();
        return true;
    }
    // A path object names a file: its text, or its bytes read as UTF-8.
    if (PyObject_HasAttrString(value, "__fspath__")) {
        PyObject *path = PyOS_FSPath(value);
        if (!path)
            return false;
        bool ok = false;
        if (PyUnicode_Check(path)) {
            ok = setBstr(out, bstrFromUnicode(path));
        } else {
            ok = setBstr(out, bstrFromUtf8(std::string_view(PyBytes_AS_STRING(path),
                                                            std::size_t(PyBytes_GET_SIZE(path)))));
        }
        Py_DECREF(path);
        return ok;
    }
    bool handled = false;
    if (!arrayFromBuffer(value, out, handled))
        return false;
    if (handled)
        return true;
    if (PySequence_Check(value) && !PyByteArray_Check(value))
        return arrayFromSequence(value, out);
    PyErr_Format(PyExc_TypeError, "a %s cannot be passed to an automation object",
                 Py_TYPE(value)->tp_name);
    return false;
}

// ---- VARIANT to Python ----

PyObject *wrapDispatch(IDispatch *dispatch); // takes a reference

PyObject *fromBstr(BSTR b)
{
    const std::u16string_view text = bstrView(b);
    return PyUnicode_DecodeUTF16(reinterpret_cast<const char *>(text.data()),
                                 Py_ssize_t(text.size() * 2), "surrogatepass", nullptr);
}

// The numpy type of an array element type, or of the value of a VARIANT element; nullptr for
// types that become Python objects. VT_BOOL is numpy's bool (the values are written as 1 and 0).
const char *numpyType(VARTYPE vt)
{
    switch (vt) {
    case VT_I1:
        return "i1";
    case VT_UI1:
        return "u1";
    case VT_BOOL:
        return "?";
    case VT_I2:
        return "<i2";
    case VT_UI2:
        return "<u2";
    case VT_I4:
    case VT_INT:
    case VT_ERROR:
        return "<i4";
    case VT_UI4:
    case VT_UINT:
        return "<u4";
    case VT_R4:
        return "<f4";
    case VT_R8:
        return "<f8";
    default:
        return nullptr;
    }
}

// The size in a numpy array of an element of a type numpyType names.
std::size_t numpySize(VARTYPE vt)
{
    return vt == VT_BOOL ? 1 : safeArrayElementSize(vt);
}

// numpy.dtype objects by element type, made when the module loads: every array result needs
// one, and a type given as text would be parsed again at each call.
PyObject *g_dtypes[VT_UINT + 1] = {};

PyObject *dtypeOf(VARTYPE vt)
{
    PyObject *dtype = vt <= VT_UINT ? g_dtypes[vt] : nullptr;
    if (!dtype)
        PyErr_Format(PyExc_TypeError, "no numpy type for variant type %d", int(vt));
    return dtype;
}

// A numpy array over a new buffer of n elements of a type; data is where to write them. The
// buffer is not cleared: the caller writes every element.
PyObject *newNumeric(VARTYPE vt, std::size_t n, void **data)
{
    PyObject *dtype = dtypeOf(vt);
    if (!dtype)
        return nullptr;
    PyObject *buffer = PyByteArray_FromStringAndSize(nullptr, Py_ssize_t(n * numpySize(vt)));
    if (!buffer)
        return nullptr;
    *data = PyByteArray_AS_STRING(buffer);
    PyObject *array = PyObject_CallFunctionObjArgs(g_frombuffer, buffer, dtype, nullptr);
    Py_DECREF(buffer);
    return array;
}

PyObject *fromVariant(const VARIANT &v);

// A numpy array of Python objects.
PyObject *objectArray(PyObject *list)
{
    if (!list)
        return nullptr;
    PyObject *array = PyObject_CallFunctionObjArgs(g_npArray, list, g_objectDtype, nullptr);
    Py_DECREF(list);
    return array;
}

// Writes the values of n VARIANT elements as T (read from the value union by get) and tells
// whether every element had the type vt. One pass: the type is checked as the value is copied.
template <typename T, typename Get>
bool copyValues(const VARIANT *e, std::size_t n, VARTYPE vt, void *data, Get get)
{
    auto *dst = static_cast<T *>(data);
    unsigned differ = 0;
    for (std::size_t i = 0; i < n; ++i) {
        differ |= unsigned(e[i].vt ^ vt);
        dst[i] = get(e[i]);
    }
    return differ == 0;
}

// VARIANT elements: a typed numpy array when every element has one numeric type, written in
// one pass over the elements; else an array of Python objects.
PyObject *fromVariantElements(const VARIANT *e, std::size_t n)
{
    const VARTYPE vt = n ? e[0].vt : VARTYPE(VT_EMPTY);
    if (n && numpyType(vt)) {
        void *data = nullptr;
        PyObject *array = newNumeric(vt, n, &data);
        if (!array)
            return nullptr;
        bool same = false;
        switch (vt) {
        case VT_BOOL:
            same = copyValues<std::uint8_t>(
                e, n, vt, data, [](const VARIANT &v) { return std::uint8_t(v.boolVal ? 1 : 0); });
            break;
        case VT_R4:
            same = copyValues<float>(e, n, vt, data, [](const VARIANT &v) { return v.fltVal; });
            break;
        case VT_R8:
            same = copyValues<double>(e, n, vt, data, [](const VARIANT &v) { return v.dblVal; });
            break;
        default:
            // The value sits at the start of the value union whatever its integer type.
            switch (safeArrayElementSize(vt)) {
            case 1:
                same = copyValues<std::uint8_t>(e, n, vt, data,
                                                [](const VARIANT &v) { return v.bVal; });
                break;
            case 2:
                same = copyValues<std::uint16_t>(e, n, vt, data,
                                                 [](const VARIANT &v) { return v.uiVal; });
                break;
            default:
                same = copyValues<std::uint32_t>(e, n, vt, data,
                                                 [](const VARIANT &v) { return v.ulVal; });
                break;
            }
            break;
        }
        if (same)
            return array;
        Py_DECREF(array); // mixed types: Python objects after all
    }
    PyObject *list = PyList_New(Py_ssize_t(n));
    if (!list)
        return nullptr;
    for (std::size_t i = 0; i < n; ++i) {
        PyObject *item = fromVariant(e[i]);
        if (!item) {
            Py_DECREF(list);
            return nullptr;
        }
        PyList_SET_ITEM(list, Py_ssize_t(i), item);
    }
    return objectArray(list);
}

// An array as a numpy array of its element type (the elements in storage order).
PyObject *fromArray(SAFEARRAY *psa, VARTYPE elementType)
{
    if (!psa)
        Py_RETURN_NONE;
    const std::size_t n = safeArrayElementCount(psa);
    if (elementType == VT_VARIANT)
        return fromVariantElements(static_cast<const VARIANT *>(psa->pvData), n);
    if (elementType == VT_BOOL) {
        void *data = nullptr;
        PyObject *array = newNumeric(VT_BOOL, n, &data);
        if (array) {
            const auto *src = static_cast<const VARIANT_BOOL *>(psa->pvData);
            for (std::size_t i = 0; i < n; ++i)
                static_cast<unsigned char *>(data)[i] = src[i] ? 1 : 0;
        }
        return array;
    }
    if (numpyType(elementType)) {
        // The storage is the numpy layout already: one copy.
        void *data = nullptr;
        PyObject *array = newNumeric(elementType, n, &data);
        if (array && n)
            std::memcpy(data, psa->pvData, n * safeArrayElementSize(elementType));
        return array;
    }
    PyObject *list = PyList_New(Py_ssize_t(n));
    if (!list)
        return nullptr;
    for (std::size_t i = 0; i < n; ++i) {
        VARIANT element;
        VariantInit(&element);
        element.vt = elementType;
        switch (elementType) {
        case VT_BSTR:
            element.bstrVal = static_cast<BSTR *>(psa->pvData)[i];
            break;
        case VT_DISPATCH:
            element.pdispVal = static_cast<IDispatch **>(psa->pvData)[i];
            break;
        case VT_UNKNOWN:
            element.punkVal = static_cast<IUnknown **>(psa->pvData)[i];
            break;
        default:
            element.vt = VT_EMPTY;
            break;
        }
        PyObject *item = fromVariant(element); // borrows, the array keeps its elements
        if (!item) {
            Py_DECREF(list);
            return nullptr;
        }
        PyList_SET_ITEM(list, Py_ssize_t(i), item);
    }
    return objectArray(list);
}

// A new Python value for a VARIANT; the VARIANT stays the caller's.
PyObject *fromVariant(const VARIANT &src)
{
    VARIANT v;
    if (FAILED(variantDereference(src, v))) {
        PyErr_SetString(PyExc_TypeError, "an unreadable by-reference value came back");
        return nullptr;
    }
    if (v.vt & VT_ARRAY)
        return fromArray(v.parray, v.vt & VT_TYPEMASK);
    switch (v.vt) {
    case VT_EMPTY:
    case VT_NULL:
        Py_RETURN_NONE;
    case VT_I1:
        return PyLong_FromLong(v.cVal);
    case VT_UI1:
        return PyLong_FromLong(v.bVal);
    case VT_I2:
        return PyLong_FromLong(v.iVal);
    case VT_UI2:
        return PyLong_FromLong(v.uiVal);
    case VT_I4:
        return PyLong_FromLong(v.lVal);
    case VT_INT:
        return PyLong_FromLong(v.intVal);
    case VT_UI4:
        return PyLong_FromUnsignedLong(v.ulVal);
    case VT_UINT:
        return PyLong_FromUnsignedLong(v.uintVal);
    case VT_ERROR:
        return PyLong_FromLong(v.scode);
    case VT_R4:
        return PyFloat_FromDouble(v.fltVal);
    case VT_R8:
        return PyFloat_FromDouble(v.dblVal);
    case VT_BOOL:
        return PyBool_FromLong(v.boolVal != 0);
    case VT_BSTR:
        return fromBstr(v.bstrVal);
    case VT_DISPATCH:
        if (!v.pdispVal)
            Py_RETURN_NONE;
        v.pdispVal->AddRef();
        return wrapDispatch(v.pdispVal);
    case VT_UNKNOWN: {
        IDispatch *d = nullptr;
        if (v.punkVal &&
            SUCCEEDED(v.punkVal->QueryInterface(IID_IDispatch, reinterpret_cast<void **>(&d))))
            return wrapDispatch(d);
        Py_RETURN_NONE;
    }
    default:
        PyErr_Format(PyExc_TypeError, "a value of variant type %d came back", int(v.vt));
        return nullptr;
    }
}

// ---- Objects and their methods ----

std::string lowerAscii(std::string s)
{
    for (char &c : s) {
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return s;
}

// The dispatch identifier of a name, or DISPID_UNKNOWN; hr gets the result of the lookup.
DISPID lookUp(IDispatch *dispatch, const std::string &name, HRESULT &hr)
{
    std::u16string wide = utf16FromUtf8(name);
    LPOLESTR names[] = {wide.data()};
    DISPID id = DISPID_UNKNOWN;
    hr = dispatch->GetIDsOfNames(IID_NULL, names, 1, 0, &id);
    return SUCCEEDED(hr) ? id : DISPID_UNKNOWN;
}

struct MethodData
{
    PyObject_HEAD ObjectData *owner;
    PyObject *name; // as the script spelled it
    PyObject *key;  // lower case, the owner's cache key
    DISPID dispid;
};

PyTypeObject MethodType{};

// The slot an out argument comes back in: a reference to a VARIANT holding "no argument", so
// that it reads as missing if the method takes it as an in argument instead.
VARIANT missingMarker()
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_ERROR;
    v.scode = DISP_E_PARAMNOTFOUND;
    return v;
}

bool isMarker(const VARIANT &v)
{
    return v.vt == VT_ERROR && v.scode == DISP_E_PARAMNOTFOUND;
}

// The object's own code for its last failure, when it has a GetLastError method.
PyObject *objectErrorCode(ObjectData *o)
{
    if (o->lastErrorId == DISPID_UNKNOWN - 1) {
        HRESULT hr = S_OK;
        o->lastErrorId = lookUp(o->dispatch, "GetLastError", hr);
    }
    if (o->lastErrorId == DISPID_UNKNOWN)
        return nullptr;
    VARIANT slot = missingMarker();
    VARIANT arg;
    VariantInit(&arg);
    arg.vt = VT_BYREF | VT_VARIANT;
    arg.pvarVal = &slot;
    DISPPARAMS params{&arg, nullptr, 1, 0};
    VARIANT result;
    VariantInit(&result);
    EXCEPINFO info{};
    const HRESULT hr = o->dispatch->Invoke(o->lastErrorId, IID_NULL, 0, DISPATCH_METHOD, &params,
                                           &result, &info, nullptr);
    PyObject *code = nullptr;
    if (SUCCEEDED(hr) && !isMarker(slot)) {
        code = fromVariant(slot);
        if (!code)
            PyErr_Clear();
    }
    if (hr == DISP_E_EXCEPTION) {
        SysFreeString(info.bstrSource);
        SysFreeString(info.bstrDescription);
        SysFreeString(info.bstrHelpFile);
    }
    VariantClear(&slot);
    VariantClear(&result);
    return code;
}

struct CallArgs
{
    std::vector<VARIANT> in;    // the script's arguments, in call order
    std::vector<VARIANT> outs;  // the out slots after them
    std::vector<VARIANT> slots; // the by-reference arguments pointing at outs
    std::vector<VARIANT> rgvarg;
    ~CallArgs()
    {
        for (VARIANT &v : in)
            VariantClear(&v);
        for (VARIANT &v : outs)
            VariantClear(&v);
    }
    // Lays the arguments out last first with extra out slots after the script's.
    DISPPARAMS layout(std::size_t extra)
    {
        for (VARIANT &v : outs)
            VariantClear(&v);
        outs.assign(extra, missingMarker());
        slots.resize(extra);
        for (std::size_t i = 0; i < extra; ++i) {
            VariantInit(&slots[i]);
            slots[i].vt = VT_BYREF | VT_VARIANT;
            slots[i].pvarVal = &outs[i];
        }
        rgvarg.clear();
        for (std::size_t i = extra; i-- > 0;)
            rgvarg.push_back(slots[i]);
        for (std::size_t i = in.size(); i-- > 0;)
            rgvarg.push_back(in[i]);
        return DISPPARAMS{rgvarg.empty() ? nullptr : rgvarg.data(), nullptr,
                          static_cast<UINT>(rgvarg.size()), 0};
    }
};

PyObject *methodName(MethodData *m)
{
    return m->name;
}

PyObject *failedCall(MethodData *m, CallArgs &args, HRESULT hr, EXCEPINFO &info, UINT argErr)
{
    const char *name = PyUnicode_AsUTF8(methodName(m));
    std::string what = std::string(name ? name : "?");
    ErrorDetails d;
    d.hresult = hr;
    d.scode = hr;
    if (hr == DISP_E_EXCEPTION) {
        if (info.pfnDeferredFillIn)
            info.pfnDeferredFillIn(&info);
        d.scode = info.scode ? info.scode : hr;
        d.description = utf8FromBstr(info.bstrDescription);
        d.source = utf8FromBstr(info.bstrSource);
        SysFreeString(info.bstrSource);
        SysFreeString(info.bstrDescription);
        SysFreeString(info.bstrHelpFile);
        d.code = objectErrorCode(m->owner);
        if (d.description.empty())
            d.description = runtimeText(d.scode);
        std::string message = what + " failed (" + hex(d.scode);
        if (d.code) {
            PyObject *text = PyObject_Str(d.code);
            if (text) {
                message += ", code " + std::string(PyUnicode_AsUTF8(text));
                Py_DECREF(text);
            }
        }
        return raiseComError(message + "): " + d.description, d);
    }
    d.description = runtimeText(hr);
    std::string message = what + " (" + hex(hr) + "): " + d.description;
    if (hr == DISP_E_TYPEMISMATCH || hr == DISP_E_OVERFLOW || hr == DISP_E_PARAMNOTFOUND) {
        const std::size_t total = args.rgvarg.size();
        if (argErr < total) {
            d.argerr = long(total - 1 - argErr);
            if (std::size_t(d.argerr) >= args.in.size())
                message += " (argument " + std::to_string(d.argerr + 1) + " is missing)";
            else
                message += " in argument " + std::to_string(d.argerr + 1);
        }
    } else if (hr == DISP_E_BADPARAMCOUNT) {
        message += " (" + std::to_string(args.in.size()) + " given)";
    }
    return raiseComError(message, d);
}

// Calls the method: the script's arguments, then as many out slots as the method takes. The
// count is not published by the object, so the first call tries counts upward until the object
// stops refusing it (a refused count is answered before anything runs) and keeps what it found.
PyObject *methodCall(PyObject *self, PyObject *pyArgs, PyObject *kwargs)
{
    auto *m = reinterpret_cast<MethodData *>(self);
    ObjectData *o = m->owner;
    if (kwargs && PyDict_Size(kwargs) > 0) {
        PyErr_SetString(PyExc_TypeError, "automation methods take no named arguments");
        return nullptr;
    }
    if (!o->dispatch) {
        PyErr_SetString(PyExc_ValueError, "the object has been released");
        return nullptr;
    }
    CallArgs args;
    const Py_ssize_t n = PyTuple_GET_SIZE(pyArgs);
    args.in.resize(std::size_t(n));
    for (VARIANT &v : args.in)
        VariantInit(&v);
    for (Py_ssize_t i = 0; i < n; ++i) {
        if (!toVariant(PyTuple_GET_ITEM(pyArgs, i), args.in[std::size_t(i)]))
            return nullptr;
    }

    long known = -1;
    if (PyObject *entry = PyDict_GetItem(o->ids, m->key))
        known = PyLong_AsLong(PyTuple_GET_ITEM(entry, 1));
    std::size_t extraFirst = 0, extraLast = kMaxArguments > n ? std::size_t(kMaxArguments - n) : 0;
    if (known >= 0) {
        extraFirst = extraLast = known >= n ? std::size_t(known - n) : 0;
    }

    HRESULT hr = DISP_E_BADPARAMCOUNT;
    VARIANT result;
    VariantInit(&result);
    EXCEPINFO info{};
    UINT argErr = UINT(-1);
    for (std::size_t extra = extraFirst; extra <= extraLast; ++extra) {
        if (known >= 0 && known < n)
            break; // more arguments than the method takes
        DISPPARAMS params = args.layout(extra);
        info = EXCEPINFO{};
        argErr = UINT(-1);
        hr = o->dispatch->Invoke(m->dispid, IID_NULL, 0, DISPATCH_METHOD | DISPATCH_PROPERTYGET,
                                 &params, &result, &info, &argErr);
        if (hr != DISP_E_BADPARAMCOUNT) {
            if (known < 0) {
                PyObject *entry = Py_BuildValue("(in)", m->dispid, Py_ssize_t(n + extra));
                if (entry) {
                    PyDict_SetItem(o->ids, m->key, entry);
                    Py_DECREF(entry);
                }
            }
            break;
        }
    }
    if (FAILED(hr)) {
        VariantClear(&result);
        return failedCall(m, args, hr, info, argErr);
    }

    // The result, then every out slot the method wrote.
    std::vector<PyObject *> values;
    auto give = [&](PyObject *value) {
        if (!value) {
            for (PyObject *v : values)
                Py_DECREF(v);
            VariantClear(&result);
            return false;
        }
        values.push_back(value);
        return true;
    };
    if (result.vt != VT_EMPTY && !give(fromVariant(result)))
        return nullptr;
    VariantClear(&result);
    for (const VARIANT &out : args.outs) {
        if (!isMarker(out) && !give(fromVariant(out)))
            return nullptr;
    }
    if (values.empty())
        Py_RETURN_NONE;
    if (values.size() == 1)
        return values[0];
    PyObject *tuple = PyTuple_New(Py_ssize_t(values.size()));
    if (!tuple) {
        for (PyObject *v : values)
            Py_DECREF(v);
        return nullptr;
    }
    for (std::size_t i = 0; i < values.size(); ++i)
        PyTuple_SET_ITEM(tuple, Py_ssize_t(i), values[i]);
    return tuple;
}

void methodDealloc(PyObject *self)
{
    auto *m = reinterpret_cast<MethodData *>(self);
    Py_XDECREF(reinterpret_cast<PyObject *>(m->owner));
    Py_XDECREF(m->name);
    Py_XDECREF(m->key);
    Py_TYPE(self)->tp_free(self);
}

PyObject *methodRepr(PyObject *self)
{
    auto *m = reinterpret_cast<MethodData *>(self);
    return PyUnicode_FromFormat("<automation method %U>", m->name);
}

PyObject *wrapDispatch(IDispatch *dispatch)
{
    auto *o = PyObject_New(ObjectData, &ObjectType);
    if (!o) {
        dispatch->Release();
        return nullptr;
    }
    o->dispatch = dispatch;
    o->ids = PyDict_New();
    o->lastErrorId = DISPID_UNKNOWN - 1;
    o->weakrefs = nullptr;
    if (!o->ids) {
        Py_DECREF(o);
        return nullptr;
    }
    return reinterpret_cast<PyObject *>(o);
}

void objectDealloc(PyObject *self)
{
    auto *o = reinterpret_cast<ObjectData *>(self);
    if (o->weakrefs)
        PyObject_ClearWeakRefs(self);
    if (o->dispatch)
        o->dispatch->Release();
    o->dispatch = nullptr;
    Py_XDECREF(o->ids);
    Py_TYPE(self)->tp_free(self);
}

// Attributes that are not Python's own are the object's methods, found by name without regard
// to case.
PyObject *objectGetAttr(PyObject *self, PyObject *name)
{
    PyObject *found = PyObject_GenericGetAttr(self, name);
    if (found || !PyErr_ExceptionMatches(PyExc_AttributeError))
        return found;
    const char *utf8 = PyUnicode_AsUTF8(name);
    if (!utf8 || utf8[0] == '_')
        return nullptr; // keeps the AttributeError
    PyErr_Clear();
    auto *o = reinterpret_cast<ObjectData *>(self);
    if (!o->dispatch) {
        PyErr_SetString(PyExc_ValueError, "the object has been released");
        return nullptr;
    }
    const std::string lower = lowerAscii(utf8);
    PyObject *key = PyUnicode_FromString(lower.c_str());
    if (!key)
        return nullptr;
    DISPID id = DISPID_UNKNOWN;
    if (PyObject *entry = PyDict_GetItem(o->ids, key)) {
        id = static_cast<DISPID>(PyLong_AsLong(PyTuple_GET_ITEM(entry, 0)));
    } else {
        HRESULT hr = S_OK;
        id = lookUp(o->dispatch, utf8, hr);
        if (FAILED(hr)) {
            Py_DECREF(key);
            PyErr_Format(PyExc_AttributeError, "the object has no method %s (%s: %s)", utf8,
                         hex(hr).c_str(), runtimeText(hr));
            return nullptr;
        }
        PyObject *fresh = Py_BuildValue("(ii)", id, -1);
        if (!fresh || PyDict_SetItem(o->ids, key, fresh) != 0) {
            Py_XDECREF(fresh);
            Py_DECREF(key);
            return nullptr;
        }
        Py_DECREF(fresh);
    }
    auto *m = PyObject_New(MethodData, &MethodType);
    if (!m) {
        Py_DECREF(key);
        return nullptr;
    }
    Py_INCREF(self);
    Py_INCREF(name);
    m->owner = o;
    m->name = name;
    m->key = key;
    m->dispid = id;
    return reinterpret_cast<PyObject *>(m);
}

PyObject *objectRelease(PyObject *self, PyObject *)
{
    auto *o = reinterpret_cast<ObjectData *>(self);
    if (o->dispatch)
        o->dispatch->Release();
    o->dispatch = nullptr;
    Py_RETURN_NONE;
}

PyMethodDef objectMethods[] = {{"_release", objectRelease, METH_NOARGS,
                                "Releases the object now, before the last Python reference goes."},
                               {nullptr, nullptr, 0, nullptr}};

// ---- Module functions ----

// What a failed activation means, in words a script's author can act on.
std::string activationMessage(const std::string &progId, HRESULT hr)
{
    using platform::Hive;
    using platform::Registry;
    const std::string store = Registry::hiveFolder(Hive::ClassesRoot);
    if (hr == CO_E_CLASSSTRING) {
        if (Registry::keyExists(Hive::ClassesRoot, progId + "\\CLSID")) {
            std::string why;
            isPrivateStoreFile(Registry::fileOfKey(Hive::ClassesRoot, progId + "\\CLSID"), &why);
            return "'" + progId + "' is registered in a classes store that is not trusted (" + why +
                   ")";
        }
        return "'" + progId + "' is not a registered program identifier (classes store " + store +
               ")";
    }
    if (hr == REGDB_E_CLASSNOTREG)
        return "the class of '" + progId + "' is not registered (classes store " + store + ")";
    return "'" + progId + "' cannot be created";
}

PyObject *dispatchCreate(PyObject *, PyObject *args)
{
    const char *progId = nullptr;
    if (!PyArg_ParseTuple(args, "s:Dispatch", &progId))
        return nullptr;
    IDispatch *dispatch = nullptr;
    const HRESULT hr =
        createInstanceByProgId(progId, IID_IDispatch, reinterpret_cast<void **>(&dispatch));
    if (FAILED(hr) || !dispatch) {
        ErrorDetails d;
        d.hresult = d.scode = hr;
        d.description = activationMessage(progId, hr);
        return raiseComError(
            "Dispatch (" + hex(hr) + ", " + runtimeText(hr) + "): " + d.description, d);
    }
    return wrapDispatch(dispatch);
}

// Loads a server library by its absolute path and calls one of its registration entry points.
PyObject *callRegistration(PyObject *args, const char *entry, const char *what)
{
    PyObject *pathObject = nullptr;
    if (!PyArg_ParseTuple(args, "O&", PyUnicode_FSConverter, &pathObject))
        return nullptr;
    const std::string path(PyBytes_AS_STRING(pathObject),
                           std::size_t(PyBytes_GET_SIZE(pathObject)));
    Py_DECREF(pathObject);
    struct stat st
    {
    };
    if (path.empty() || path.front() != '/') {
        PyErr_Format(PyExc_ValueError, "%s needs the absolute path of the library", what);
        return nullptr;
    }
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        PyErr_Format(PyExc_FileNotFoundError, "no library at %s", path.c_str());
        return nullptr;
    }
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
    const HRESULT hr = fn();
    dlclose(handle);
    if (FAILED(hr))
        return raiseRuntime(hr, std::string(what) + " of " + path);
    Py_RETURN_NONE;
}

PyObject *registerServer(PyObject *, PyObject *args)
{
    return callRegistration(args, "DllRegisterServer", "registration");
}

PyObject *unregisterServer(PyObject *, PyObject *args)
{
    return callRegistration(args, "DllUnregisterServer", "unregistration");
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

PyObject *classesStore(PyObject *, PyObject *)
{
    const std::string folder = platform::Registry::hiveFolder(platform::Hive::ClassesRoot);
    return PyUnicode_DecodeFSDefaultAndSize(folder.data(), Py_ssize_t(folder.size()));
}

PyMethodDef moduleMethods[] = {
    {"Dispatch", dispatchCreate, METH_VARARGS,
     "Dispatch(prog_id) -> the object of the registered class, called late-bound by name."},
    {"register_server", registerServer, METH_VARARGS,
     "register_server(path): registers the server library for the current user."},
    {"unregister_server", unregisterServer, METH_VARARGS,
     "unregister_server(path): removes the server library's registration."},
    {"free_unused_libraries", freeUnusedLibraries, METH_NOARGS,
     "Unloads the server libraries that have no live object left."},
    {"loaded_server_count", loadedServers, METH_NOARGS,
     "The number of server libraries loaded now."},
    {"classes_store", classesStore, METH_NOARGS,
     "The folder of the classes store that registration writes and activation reads."},
    {nullptr, nullptr, 0, nullptr}};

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
    // Static types start with one reference, as PyVarObject_HEAD_INIT gives them.
    Py_SET_REFCNT(reinterpret_cast<PyObject *>(&ObjectType), 1);
    Py_SET_REFCNT(reinterpret_cast<PyObject *>(&MethodType), 1);
    ObjectType.tp_name = "kvq_com.Object";
    ObjectType.tp_basicsize = sizeof(ObjectData);
    ObjectType.tp_flags = Py_TPFLAGS_DEFAULT;
    ObjectType.tp_doc = "An automation object; its methods are called by name.";
    ObjectType.tp_dealloc = objectDealloc;
    ObjectType.tp_getattro = objectGetAttr;
    ObjectType.tp_methods = objectMethods;
    ObjectType.tp_weaklistoffset = offsetof(ObjectData, weakrefs);
    MethodType.tp_name = "kvq_com.Method";
    MethodType.tp_basicsize = sizeof(MethodData);
    MethodType.tp_flags = Py_TPFLAGS_DEFAULT;
    MethodType.tp_dealloc = methodDealloc;
    MethodType.tp_call = methodCall;
    MethodType.tp_repr = methodRepr;
    if (PyType_Ready(&ObjectType) < 0 || PyType_Ready(&MethodType) < 0)
        return nullptr;

    PyObject *numpy = PyImport_ImportModule("numpy");
    if (!numpy)
        return nullptr;
    g_frombuffer = PyObject_GetAttrString(numpy, "frombuffer");
    g_npArray = PyObject_GetAttrString(numpy, "array");
    g_objectDtype = PyObject_CallMethod(numpy, "dtype", "s", "O");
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
    if (!g_frombuffer || !g_npArray || !g_objectDtype)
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
    Py_INCREF(g_comError);
    PyModule_AddObject(module, "ComError", g_comError);
    Py_INCREF(&ObjectType);
    PyModule_AddObject(module, "Object", reinterpret_cast<PyObject *>(&ObjectType));
    return module;
}
