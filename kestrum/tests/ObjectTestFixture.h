// What the object tests share: the library loaded as a client loads it, objects made through
// its class factory, BSTR and VARIANT helpers, and small C3D files built for one case each.
#pragma once

#include "kestrum/IC3D.h"
#include "platform/com/Bstr.h"
#include "platform/com/Interfaces.h"
#include "platform/com/SafeArray.h"
#include "platform/com/Variant.h"
#include "testing/C3dBuilder.h"
#include "testing/TestSupport.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace kestrum_test {

using namespace platform::com;
using kestrum::IC3D;

// The exports of libkestrum.so, loaded once for the test program.
struct KestrumLibrary
{
    void *handle = nullptr;
    DllGetClassObjectFn getClassObject = nullptr;
    DllCanUnloadNowFn canUnloadNow = nullptr;
    DllRegisterServerFn registerServer = nullptr;
    DllRegisterServerFn unregisterServer = nullptr;
};
const KestrumLibrary &library();

// Holds one interface reference.
template <typename T> class Ref
{
public:
    Ref() = default;
    explicit Ref(T *p) : m_p(p) {}
    ~Ref() { reset(); }
    Ref(const Ref &) = delete;
    Ref &operator=(const Ref &) = delete;
    Ref(Ref &&other) noexcept : m_p(other.m_p) { other.m_p = nullptr; }
    Ref &operator=(Ref &&other) noexcept
    {
        if (this != &other) {
            reset();
            m_p = other.m_p;
            other.m_p = nullptr;
        }
        return *this;
    }
    T *operator->() const { return m_p; }
    T *get() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }
    void reset()
    {
        if (m_p)
            m_p->Release();
        m_p = nullptr;
    }
    void **out()
    {
        reset();
        return reinterpret_cast<void **>(&m_p);
    }

private:
    T *m_p = nullptr;
};

// A new C3D object through the library's class factory.
Ref<IC3D> newC3D();

// A BSTR argument that lives for the statement.
BstrHolder text(const std::string &utf8);
std::string text(BSTR b);

// The last error of an object and the description the thread was given for it.
int lastError(IC3D *c3d);
std::string errorDescription();

// An integer PC file: 2 points, 3 analog channels at 2 samples a frame, frames 1 to 10, two
// events, the standard groups, and a TRIAL group; values from the builder's formulas.
testing_support::C3dBuilder smallBuilder(bool integer = true);
// Writes the builder's file to the folder and opens it in the object (mode 3 unless given).
std::string openBuilt(IC3D *c3d, const testing_support::TempDir &dir,
                      const testing_support::C3dBuilder &builder, int mode = 3,
                      const std::string &name = "small.c3d");

// A one-dimensional array of vt holding the values, as a client passes one.
template <typename T> Variant array(VARTYPE vt, std::initializer_list<T> values)
{
    SAFEARRAY *psa = SafeArrayCreateVector(vt, 0, static_cast<ULONG>(values.size()));
    std::size_t i = 0;
    for (T v : values)
        static_cast<T *>(psa->pvData)[i++] = v;
    return Variant(psa, vt);
}

} // namespace kestrum_test
