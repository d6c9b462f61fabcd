// The Python bridge from VARIANTs to Python values: numbers, texts and objects, and arrays as
// numpy arrays of their element type (of Python objects where the elements differ).
#include "platform/com/python/BridgeInternal.h"

#include "platform/com/Bstr.h"
#include "platform/com/SafeArray.h"
#include "platform/com/Variant.h"

#define NPY_NO_DEPRECATED_API NPY_1_7_API_VERSION
#include <numpy/arrayobject.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace platform::com::bridge {

PyObject *g_npArray = nullptr;
PyObject *g_objectDtype = nullptr;
PyObject *g_dtypes[VT_UINT + 1] = {};

namespace {

PyObject *fromBstr(BSTR b)
{
    const std::u16string_view text = bstrView(b);
    return PyUnicode_DecodeUTF16(reinterpret_cast<const char *>(text.data()),
                                 Py_ssize_t(text.size() * 2), "surrogatepass", nullptr);
}

PyObject *dtypeOf(VARTYPE vt)
{
    PyObject *dtype = vt <= VT_UINT ? g_dtypes[vt] : nullptr;
    if (!dtype)
        PyErr_Format(PyExc_TypeError, "no numpy type for variant type %d", int(vt));
    return dtype;
}

// A new numpy array of n elements of a type; data is where to write them. The elements are not
// cleared: the caller writes every one.
PyObject *newNumeric(VARTYPE vt, std::size_t n, void **data)
{
    PyObject *dtype = dtypeOf(vt);
    if (!dtype)
        return nullptr;
    npy_intp dims[1] = {static_cast<npy_intp>(n)};
    Py_INCREF(dtype); // the array takes a reference to its type, even when it fails
    PyObject *array = PyArray_NewFromDescr(&PyArray_Type, reinterpret_cast<PyArray_Descr *>(dtype),
                                           1, dims, nullptr, nullptr, 0, nullptr);
    if (array)
        *data = PyArray_DATA(reinterpret_cast<PyArrayObject *>(array));
    return array;
}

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
// whether every element had the type vt, stopping at the first that has another. One pass: the
// type is checked as the value is copied.
template <typename T, typename Get>
bool copyValues(const VARIANT *e, std::size_t n, VARTYPE vt, void *data, Get get)
{
    auto *dst = static_cast<T *>(data);
    for (std::size_t i = 0; i < n; ++i) {
        if (e[i].vt != vt)
            return false;
        dst[i] = get(e[i]);
    }
    return true;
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

} // namespace

bool importNumpy()
{
    return _import_array() >= 0;
}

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

} // namespace platform::com::bridge
