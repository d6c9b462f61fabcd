// The Python bridge from Python values to VARIANTs: numbers, texts, paths, objects, and
// sequences and buffers as arrays of their narrowest fitting type.
#include "platform/com/python/BridgeInternal.h"

#include "platform/com/Bstr.h"
#include "platform/com/SafeArray.h"
#include "platform/com/Variant.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>

namespace platform::com::bridge {

namespace {

BSTR bstrFromUnicode(PyObject *text)
{
    // The "surrogatepass" handler lets lone surrogates through, so any Python text encodes, and
    // the byte count halved is the number of UTF-16 units: "añ" gives 4 bytes and a BSTR of length
    // 2.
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
    // A vector's element count is a ULONG, so a longer sequence is refused here, before any
    // element is converted.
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
    // A buffer without a format is read as unsigned bytes. Only the native and little-endian
    // prefixes are skipped, so a format such as ">i" keeps two characters and is refused below.
    const char *f = view.format ? view.format : "B";
    if (*f == '<' || *f == '=' || *f == '@')
        ++f;
    // Only formats of exactly one character are taken; "2i" or a structure format gives 0.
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
    // Returning true with handled still false tells toVariant to try the other conversions; bytes
    // and bytearray are left to those.
    if (!PyObject_CheckBuffer(obj) || PyBytes_Check(obj) || PyByteArray_Check(obj))
        return true;
    Py_buffer view;
    // A buffer that cannot be given as C-contiguous, such as a strided numpy slice, is not an
    // error here: the exception is cleared and the object falls through to the sequence path.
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
    // A zero item size gives an empty vector rather than a division by zero.
    const Py_ssize_t n = view.itemsize ? view.len / view.itemsize : 0;
    SAFEARRAY *psa = newVector(vt, n);
    if (!psa) {
        PyBuffer_Release(&view);
        return false;
    }
    const auto *src = static_cast<const unsigned char *>(view.buf);
    // Booleans share VT_UI1 with unsigned bytes, so the format is looked at again to normalise any
    // nonzero byte to 1.
    if (vt == VT_UI1 && view.format && std::strchr(view.format, '?')) {
        auto *dst = static_cast<std::uint8_t *>(psa->pvData);
        for (Py_ssize_t i = 0; i < n; ++i)
            dst[i] = src[i] ? 1 : 0;
    } else if ((vt == VT_I4 || vt == VT_UI4) && view.itemsize == 8) {
        // 8-byte integers are narrowed one by one and checked: -5 is stored as -5, but 3000000000
        // exceeds INT32_MAX and fails the whole conversion with OverflowError.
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
    // An empty sequence clears every flag, so it becomes an empty array of VARIANTs.
    bool allText = n > 0, allBool = n > 0, allInt = n > 0, allNumber = n > 0, fitsI2 = true,
         fitsI4 = true;
    for (Py_ssize_t i = 0; i < n; ++i) {
        PyObject *o = items[i];
        allText = allText && PyUnicode_Check(o);
        allBool = allBool && PyBool_Check(o);
        const bool integer = isInteger(o);
        allInt = allInt && integer;
        allNumber = allNumber && (integer || PyFloat_Check(o));
        // Once a value fits neither width the range checks stop, as the result can no longer be an
        // integer array.
        if (integer && (fitsI2 || fitsI4)) {
            int overflow = 0;
            const long long v = PyLong_AsLongLongAndOverflow(o, &overflow);
            fitsI4 = fitsI4 && !overflow && v >= INT32_MIN && v <= INT32_MAX;
            fitsI2 = fitsI2 && !overflow && v >= INT16_MIN && v <= INT16_MAX;
        }
    }
    VARTYPE vt = VT_VARIANT;
    // The first matching type wins: [1, 40000] is VT_I4, [1, 2.5] is VT_R4, and [True, 1] is
    // VARIANTs, since a boolean is neither all-boolean with 1 nor an integer here.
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
            // Only the True object gives 1, as for a single boolean.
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
            // Each element goes through toVariant, which empties it first, so a sequence of mixed
            // values may nest further arrays.
            ok = toVariant(o, static_cast<VARIANT *>(psa->pvData)[i]);
            break;
        }
        // PyErr_Occurred also catches a failure of PyFloat_AsDouble, whose result alone cannot
        // show it; SafeArrayDestroy frees the texts or VARIANTs already stored.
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

} // namespace

bool toVariant(PyObject *value, VARIANT &out)
{
    setEmpty(out);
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
        // A value of 2**31 does not overflow a long long but exceeds INT32_MAX, so it is sent as
        // the real 2147483648.0; 2**70 sets overflow and takes the same path.
        const long long v = PyLong_AsLongLongAndOverflow(value, &overflow);
        if (!overflow && v >= INT32_MIN && v <= INT32_MAX) {
            out.vt = VT_I4;
            out.lVal = static_cast<std::int32_t>(v);
            return true;
        }
        // Too large for a 4-byte integer: a real, which the object may still take or refuse.
        const double d = PyLong_AsDouble(value);
        // Only an integer too large for a double, beyond about 1.8e308, fails here with Python's
        // OverflowError.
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
    // A released object is passed as VT_DISPATCH with a null pointer; otherwise the VARIANT holds
    // its own reference, which the caller's VariantClear gives back.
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
    // Buffers come before sequences so that numpy arrays and array.array keep their element type
    // instead of being judged element by element.
    bool handled = false;
    if (!arrayFromBuffer(value, out, handled))
        return false;
    if (handled)
        return true;
    // A bytearray reaches here only after its buffer was refused, and is rejected rather than sent
    // element by element as VARIANTs.
    if (PySequence_Check(value) && !PyByteArray_Check(value))
        return arrayFromSequence(value, out);
    PyErr_Format(PyExc_TypeError, "a %s cannot be passed to an automation object",
                 Py_TYPE(value)->tp_name);
    return false;
}

} // namespace platform::com::bridge
