// What the parts of the Python bridge share: the module's globals, the error a failed call
// raises, the conversions between Python values and VARIANTs, and the automation object's type.
// Internal to the extension module _bridge.
#pragma once

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "platform/com/Interfaces.h"

#include <string>

namespace platform::com::bridge {

// Methods take at most this many arguments; the count is looked for up to here.
inline constexpr int kMaxArguments = 32;

// Set when the module loads.
extern PyObject *g_comError; // kvq_com.ComError
extern PyObject *g_npArray;  // numpy.array
extern PyObject *g_objectDtype;
// numpy.dtype objects by element type, made when the module loads: every array result needs
// one, and a type given as text would be parsed again at each call.
extern PyObject *g_dtypes[VT_UINT + 1];

// Errors (BridgeErrors.cpp).
struct ErrorDetails
{
    HRESULT hresult = S_OK;
    HRESULT scode = S_OK;
    PyObject *code = nullptr; // the object's own error code, or nullptr
    std::string description;
    std::string source;
    long argerr = -1; // the failing argument, counted from 0 in call order
};

std::string hex(HRESULT hr);
// The runtime's own texts for the results that come from it rather than from an object.
const char *runtimeText(HRESULT hr);
// Raises ComError with its fields; takes the reference to details.code.
PyObject *raiseComError(const std::string &message, ErrorDetails &d);
PyObject *raiseRuntime(HRESULT hr, const std::string &what);

// An empty VARIANT, as VariantInit leaves it; inline, as every argument of every call is made so.
inline void setEmpty(VARIANT &v)
{
    v.vt = VT_EMPTY;
    v.wReserved1 = v.wReserved2 = v.wReserved3 = 0;
    v.dblVal = 0;
}

// Python to VARIANT (BridgeToVariant.cpp).
// Converts a Python value to a new VARIANT the caller clears; false with an exception set.
bool toVariant(PyObject *value, VARIANT &out);

// VARIANT to Python (BridgeFromVariant.cpp).
// Loads numpy's C interface, which array results are made with; false with an exception set.
bool importNumpy();
// The numpy type of an array element type, or of the value of a VARIANT element; nullptr for
// types that become Python objects. VT_BOOL is numpy's bool (the values are written as 1 and 0).
const char *numpyType(VARTYPE vt);
// A new Python value for a VARIANT; the VARIANT stays the caller's.
PyObject *fromVariant(const VARIANT &v);

// Objects and their methods (BridgeObjects.cpp).
extern PyTypeObject ObjectType; // readied when the module loads
struct ObjectData
{
    PyObject_HEAD IDispatch *dispatch;
    PyObject *ids;     // lower-case name -> (dispid, argument count or -1)
    PyObject *spelled; // a method's name as a script spelled it -> its lower-case key in ids
    DISPID lastErrorId;
    PyObject *weakrefs;
};

PyObject *wrapDispatch(IDispatch *dispatch); // takes a reference
// Fills in and readies the object's and the method's types; false with an exception set.
bool readyTypes();

} // namespace platform::com::bridge
