// Calls the methods of the automation object by dispatch identifier with arguments built from
// the input (numbers, texts, arrays and by-reference values), on an object with a small file
// open. Opening and saving are left out: their paths would come from the input.
#include "kestrum/CC3DObject.h"
#include "kestrum/DispIds.h"

#include "platform/com/Bstr.h"
#include "platform/com/SafeArray.h"
#include "platform/com/Variant.h"
#include "testing/FuzzInputFile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace platform::com;

namespace {

// The ids drawn: every id of the table, the gaps among them, 0 and the one after the largest, so
// that a method appended to the table is called without a change here.
constexpr DISPID kLastDrawnId = [] {
    // Starting at 0 means negative ids in the table never raise the bound. For example, if the
    // largest id were 90, ids 0 to 91 would be drawn, and each id missing from the table would
    // exercise Invoke's unknown-id path.
    DISPID largest = 0;
    for (const kestrum::DispIdEntry &entry : kestrum::kC3DDispIds)
        largest = std::max(largest, entry.id);
    return largest + 1;
}();
// The draw is a byte modulo kLastDrawnId + 1, so a larger bound could never be reached; at 255 the
// modulo is 256 and every byte maps to a distinct id.
static_assert(kLastDrawnId <= 255, "one byte of the input draws the id");

// Built once per process on first use. Aborting on a failed save stops the run at once, since
// every input opens this file and would otherwise test nothing.
const std::string &SmallFile()
{
    // In the target's own folder, removed at exit.
    static const std::string path = [] {
        const std::string name = testing_support::fuzzFolder() + "/small.c3d";
        kestrum::CC3dFile f;
        f.NewFile(name, 1, 2, 3, 2, 4, 50.0f, 0.1f, 8);
        if (f.SaveFile(name, 1, false) != 0)
            std::abort();
        return name;
    }();
    return path;
}

// Consumes the input from the front. Once it runs out every draw is 0, so a short input still
// yields fully defined arguments and the loop in LLVMFuzzerTestOneInput ends.
struct Input
{
    const std::uint8_t *p;
    std::size_t n;
    std::uint8_t Byte()
    {
        if (n == 0)
            return 0;
        --n;
        return *p++;
    }
    // Builds T from sizeof(T) bytes in memory order, with missing bytes as zero. memcpy avoids
    // alignment and aliasing rules, and any bit pattern, NaN included, can reach a float.
    template <typename T> T Get()
    {
        T v{};
        unsigned char b[sizeof(T)] = {};
        for (auto &c : b)
            c = Byte();
        std::memcpy(&v, b, sizeof(T));
        return v;
    }
    BSTR Text()
    {
        // A length of 0 to 23 and one byte per code unit, so only code units 0 to 255 appear; an
        // empty text is one of the drawn cases.
        std::u16string s(Byte() % 24, u'\0');
        for (auto &c : s)
            c = static_cast<char16_t>(Byte());
        return SysAllocStringLen(s.data(), static_cast<UINT>(s.size()));
    }
};

// Out values the by-reference arguments point to, alive through the call.
struct Slots
{
    // At most 10 arguments are built per call, so the slot index never wraps and no two
    // by-reference arguments share a value.
    std::int32_t ints[16] = {};
    float reals[16] = {};
    std::uint8_t bytes[16] = {};
    int next = 0;
};

SAFEARRAY *Array(Input &in, VARTYPE vt)
{
    // 0 to 19 elements, so empty arrays are drawn too.
    const ULONG n = in.Byte() % 20;
    SAFEARRAY *psa = SafeArrayCreateVector(vt, 0, n);
    if (!psa)
        return nullptr;
    for (LONG i = 0; i < static_cast<LONG>(n); ++i) {
        if (vt == VT_I2) {
            const auto v = in.Get<std::int16_t>();
            SafeArrayPutElement(psa, &i, &v);
        } else if (vt == VT_R4) {
            const auto v = in.Get<float>();
            SafeArrayPutElement(psa, &i, &v);
        } else if (vt == VT_UI1) {
            const auto v = in.Byte();
            SafeArrayPutElement(psa, &i, &v);
        } else { // VT_VARIANT
            VARIANT v;
            VariantInit(&v);
            switch (in.Byte() % 4) {
            case 0:
                v.vt = VT_I4;
                v.lVal = in.Get<std::int32_t>();
                break;
            case 1:
                v.vt = VT_R4;
                v.fltVal = in.Get<float>();
                break;
            case 2:
                v.vt = VT_BSTR;
                v.bstrVal = in.Text();
                break;
            default:
                // Leaves the element VT_EMPTY.
                break;
            }
            // SafeArrayPutElement copies a VARIANT element, BSTR included, so the local copy is
            // cleared right after to free its text.
            SafeArrayPutElement(psa, &i, &v);
            VariantClear(&v);
        }
    }
    return psa;
}

// One byte picks among 14 kinds. Kinds 12 and 13 point into slots, which outlive the Invoke call
// because the caller keeps them alive through it.
void Argument(Input &in, Slots &slots, VARIANT &v)
{
    VariantInit(&v);
    const int slot = slots.next++ % 16;
    switch (in.Byte() % 14) {
    case 0:
        break;
    case 1:
        v.vt = VT_I2;
        v.iVal = in.Get<std::int16_t>();
        break;
    case 2:
        v.vt = VT_I4;
        v.lVal = in.Get<std::int32_t>();
        break;
    case 3:
        v.vt = VT_R4;
        v.fltVal = in.Get<float>();
        break;
    case 4:
        v.vt = VT_R8;
        v.dblVal = in.Get<double>();
        break;
    case 5:
        v.vt = VT_UI1;
        v.bVal = in.Byte();
        break;
    case 6:
        v.vt = VT_BOOL;
        v.boolVal = in.Byte() & 1 ? VARIANT_TRUE : VARIANT_FALSE;
        break;
    case 7:
        v.vt = VT_BSTR;
        v.bstrVal = in.Text();
        break;
    case 8:
        v.vt = VT_ARRAY | VT_I2;
        v.parray = Array(in, VT_I2);
        break;
    case 9:
        v.vt = VT_ARRAY | VT_R4;
        v.parray = Array(in, VT_R4);
        break;
    case 10:
        v.vt = VT_ARRAY | VT_VARIANT;
        v.parray = Array(in, VT_VARIANT);
        break;
    case 11:
        v.vt = VT_ARRAY | VT_UI1;
        v.parray = Array(in, VT_UI1);
        break;
    case 12:
        v.vt = VT_BYREF | VT_I4;
        slots.ints[slot] = in.Get<std::int32_t>();
        v.plVal = &slots.ints[slot];
        break;
    default:
        v.vt = VT_BYREF | VT_R4;
        slots.reals[slot] = in.Get<float>();
        v.pfltVal = &slots.reals[slot];
        break;
    }
    // A failed array creation leaves a null parray; the flag is dropped so that no array-typed
    // VARIANT without an array is passed or cleared.
    if ((v.vt & VT_ARRAY) && !v.parray)
        v.vt = VT_EMPTY;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // A fresh module and object per input, so no state from an earlier input carries over; the
    // object opens the small file in mode 3 before any call.
    ComModule module;
    auto *object = new kestrum::CC3DObject(module);
    BSTR path = bstrFromUtf8(SmallFile());
    INT ret = 0;
    object->Open(path, 3, &ret);
    SysFreeString(path);
    Input in{data, size};
    for (int call = 0; call < 24 && in.n > 0; ++call) {
        // Ids 1, 40 and 83 are skipped after the draw, so they use no argument bytes.
        const DISPID id = in.Byte() % (kLastDrawnId + 1);
        if (id == 1 || id == 40 || id == 83) // Open, SaveFile; NewFile may ask for a gigabyte
            continue;
        std::vector<VARIANT> args(in.Byte() % 11);
        Slots slots;
        for (VARIANT &v : args)
            Argument(in, slots, v);
        // Dispatch expects rgvarg last parameter first, so args[0] is the method's last argument.
        // No named arguments are passed.
        DISPPARAMS params{args.data(), nullptr, static_cast<UINT>(args.size()), 0};
        VARIANT result;
        VariantInit(&result);
        EXCEPINFO info{};
        UINT argErr = 0;
        // The HRESULT is ignored: failures are expected results here, and only crashes and
        // sanitizer reports end a run.
        object->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, &result, &info, &argErr);
        VariantClear(&result);
        // Invoke may fill EXCEPINFO's texts on failure; freeing a null BSTR does nothing, so all
        // three are freed unconditionally.
        SysFreeString(info.bstrSource);
        SysFreeString(info.bstrDescription);
        SysFreeString(info.bstrHelpFile);
        for (VARIANT &v : args)
            VariantClear(&v);
    }
    // Ends the object through Release rather than delete, after the last call.
    object->Release();
    return 0;
}
