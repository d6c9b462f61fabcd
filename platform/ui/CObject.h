// Run-time classes: what a document template or a splitter needs to create a document, frame
// or view of a class it only names, and to ask whether an object is of a class (or derived).
#pragma once

#include <functional>

namespace platform {

class CObject
{
public:
    virtual ~CObject() = default;
};

struct CRuntimeClass
{
    const char *m_lpszClassName = nullptr;
    std::function<CObject *()> m_pfnCreateObject;
    std::function<bool(const CObject *)> m_pfnIsInstance;

    CObject *CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }
    bool IsInstance(const CObject *object) const
    {
        return object && m_pfnIsInstance && m_pfnIsInstance(object);
    }
};

template <typename T> const CRuntimeClass *RuntimeClassOf(const char *name)
{
    static const CRuntimeClass rc{
        name, [] { return static_cast<CObject *>(new T); },
        [](const CObject *o) { return dynamic_cast<const T *>(o) != nullptr; }};
    return &rc;
}

inline bool IsKindOf(const CObject *object, const CRuntimeClass *rc)
{
    return rc && rc->IsInstance(object);
}

} // namespace platform

// RUNTIME_CLASS(CC3dListView): the run-time class of a default-constructible class.
#define RUNTIME_CLASS(T) (::platform::RuntimeClassOf<T>(#T))
