// The Python bridge's automation objects: attributes that are not Python's own are the object's
// methods, found by name, and a call passes the script's arguments with out slots after them.
#include "platform/com/python/BridgeInternal.h"

#include "platform/com/Bstr.h"
#include "platform/com/Variant.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>

namespace platform::com::bridge {

PyTypeObject ObjectType{};

namespace {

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

// The arguments of one call: the script's, in call order, the out slots after them, and the
// list the object reads (last first). Calls of up to kMaxArguments in all, nearly every call,
// keep them here; a longer one takes them from the heap.
class CallArgs
{
public:
    // count: the script's arguments; most: the most arguments, with out slots, to be passed.
    CallArgs(std::size_t count, std::size_t most) : m_count(count), m_most(std::max(most, count))
    {
        VARIANT *store = m_local;
        if (m_most > std::size_t(kMaxArguments)) {
            m_heap = std::make_unique<VARIANT[]>(2 * m_most);
            store = m_heap.get();
        }
        m_in = store;
        m_outs = store + m_count;
        m_list = store + m_most;
        for (std::size_t i = 0; i < m_count; ++i)
            setEmpty(m_in[i]);
    }
    CallArgs(const CallArgs &) = delete;
    CallArgs &operator=(const CallArgs &) = delete;
    ~CallArgs()
    {
        for (std::size_t i = 0; i < m_count; ++i)
            VariantClear(&m_in[i]);
        clearOuts();
    }

    VARIANT &in(std::size_t i) { return m_in[i]; }
    std::size_t count() const { return m_count; }
    const VARIANT &out(std::size_t i) const { return m_outs[i]; }
    std::size_t outCount() const { return m_extra; }
    // The arguments of the last layout, out slots included.
    std::size_t total() const { return m_total; }

    // Lays the arguments out last first with extra out slots after the script's (at most
    // most - count of them).
    DISPPARAMS layout(std::size_t extra)
    {
        clearOuts();
        m_extra = std::min(extra, m_most - m_count);
        for (std::size_t i = 0; i < m_extra; ++i) {
            m_outs[i] = missingMarker();
            VARIANT &slot = m_list[m_extra - 1 - i];
            VariantInit(&slot);
            slot.vt = VT_BYREF | VT_VARIANT;
            slot.pvarVal = &m_outs[i];
        }
        for (std::size_t i = 0; i < m_count; ++i)
            m_list[m_extra + i] = m_in[m_count - 1 - i];
        m_total = m_extra + m_count;
        return DISPPARAMS{m_total ? m_list : nullptr, nullptr, static_cast<UINT>(m_total), 0};
    }

private:
    void clearOuts()
    {
        for (std::size_t i = 0; i < m_extra; ++i)
            VariantClear(&m_outs[i]);
        m_extra = 0;
    }

    std::size_t m_count;
    std::size_t m_most;
    std::size_t m_extra = 0;
    std::size_t m_total = 0;
    VARIANT *m_in;
    VARIANT *m_outs;
    VARIANT *m_list;
    VARIANT m_local[2 * kMaxArguments]; // not cleared: each element is written before it is read
    std::unique_ptr<VARIANT[]> m_heap;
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
        const std::size_t total = args.total();
        if (argErr < total) {
            d.argerr = long(total - 1 - argErr);
            if (std::size_t(d.argerr) >= args.count())
                message += " (argument " + std::to_string(d.argerr + 1) + " is missing)";
            else
                message += " in argument " + std::to_string(d.argerr + 1);
        }
    } else if (hr == DISP_E_BADPARAMCOUNT) {
        message += " (" + std::to_string(args.count()) + " given)";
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
    const Py_ssize_t n = PyTuple_GET_SIZE(pyArgs);
    long known = -1;
    if (PyObject *entry = PyDict_GetItem(o->ids, m->key))
        known = PyLong_AsLong(PyTuple_GET_ITEM(entry, 1));
    std::size_t extraFirst = 0, extraLast = kMaxArguments > n ? std::size_t(kMaxArguments - n) : 0;
    if (known >= 0) {
        extraFirst = extraLast = known >= n ? std::size_t(known - n) : 0;
    }

    CallArgs args{std::size_t(n), std::size_t(n) + extraLast};
    for (Py_ssize_t i = 0; i < n; ++i) {
        if (!toVariant(PyTuple_GET_ITEM(pyArgs, i), args.in(std::size_t(i))))
            return nullptr;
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

    // The result, then every out slot the method wrote: one value, or a tuple of them.
    const bool hasResult = result.vt != VT_EMPTY;
    std::size_t count = hasResult ? 1 : 0;
    for (std::size_t i = 0; i < args.outCount(); ++i)
        count += isMarker(args.out(i)) ? 0 : 1;
    if (count <= 1) {
        PyObject *value = nullptr;
        if (hasResult) {
            value = fromVariant(result);
        } else {
            for (std::size_t i = 0; i < args.outCount() && !value; ++i) {
                if (!isMarker(args.out(i)))
                    value = fromVariant(args.out(i));
            }
            if (!value && !PyErr_Occurred())
                value = Py_NewRef(Py_None);
        }
        VariantClear(&result);
        return value;
    }
    PyObject *tuple = PyTuple_New(Py_ssize_t(count));
    std::size_t next = 0;
    auto give = [&](const VARIANT &v) {
        PyObject *value = fromVariant(v);
        if (!value)
            return false;
        PyTuple_SET_ITEM(tuple, Py_ssize_t(next++), value);
        return true;
    };
    bool ok = tuple && (!hasResult || give(result));
    for (std::size_t i = 0; ok && i < args.outCount(); ++i) {
        if (!isMarker(args.out(i)))
            ok = give(args.out(i));
    }
    VariantClear(&result);
    if (!ok) {
        Py_XDECREF(tuple); // the items not yet set are empty
        return nullptr;
    }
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

void objectDealloc(PyObject *self)
{
    auto *o = reinterpret_cast<ObjectData *>(self);
    if (o->weakrefs)
        PyObject_ClearWeakRefs(self);
    if (o->dispatch)
        o->dispatch->Release();
    o->dispatch = nullptr;
    Py_XDECREF(o->ids);
    Py_XDECREF(o->spelled);
    Py_TYPE(self)->tp_free(self);
}

// A method of the object; takes the reference to key.
PyObject *newMethod(ObjectData *o, PyObject *name, PyObject *key, DISPID id)
{
    auto *m = PyObject_New(MethodData, &MethodType);
    if (!m) {
        Py_DECREF(key);
        return nullptr;
    }
    Py_INCREF(o);
    Py_INCREF(name);
    m->owner = o;
    m->name = name;
    m->key = key;
    m->dispid = id;
    return reinterpret_cast<PyObject *>(m);
}

// Attributes that are not Python's own are the object's methods, found by name without regard
// to case. A name found once is looked up by its spelling first: Python's own lookup of a name
// it does not have raises and formats an error each time, and the object's type has no instance
// attributes that a method could hide (its own attributes begin with '_' and are never methods).
PyObject *objectGetAttr(PyObject *self, PyObject *name)
{
    auto *o = reinterpret_cast<ObjectData *>(self);
    if (o->dispatch) {
        PyObject *key = PyDict_GetItemWithError(o->spelled, name);
        PyObject *entry = key ? PyDict_GetItemWithError(o->ids, key) : nullptr;
        if (entry) {
            Py_INCREF(key);
            return newMethod(o, name, key,
                             static_cast<DISPID>(PyLong_AsLong(PyTuple_GET_ITEM(entry, 0))));
        }
        if (PyErr_Occurred())
            return nullptr;
    }
    PyObject *found = PyObject_GenericGetAttr(self, name);
    if (found || !PyErr_ExceptionMatches(PyExc_AttributeError))
        return found;
    const char *utf8 = PyUnicode_AsUTF8(name);
    if (!utf8 || utf8[0] == '_')
        return nullptr; // keeps the AttributeError
    PyErr_Clear();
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
    if (PyDict_SetItem(o->spelled, name, key) != 0) {
        Py_DECREF(key);
        return nullptr;
    }
    return newMethod(o, name, key, id);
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

} // namespace

PyObject *wrapDispatch(IDispatch *dispatch)
{
    auto *o = PyObject_New(ObjectData, &ObjectType);
    if (!o) {
        dispatch->Release();
        return nullptr;
    }
    o->dispatch = dispatch;
    o->ids = PyDict_New();
    o->spelled = PyDict_New();
    o->lastErrorId = DISPID_UNKNOWN - 1;
    o->weakrefs = nullptr;
    if (!o->ids || !o->spelled) {
        Py_DECREF(o);
        return nullptr;
    }
    return reinterpret_cast<PyObject *>(o);
}

bool readyTypes()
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
    return PyType_Ready(&ObjectType) >= 0 && PyType_Ready(&MethodType) >= 0;
}

} // namespace platform::com::bridge
