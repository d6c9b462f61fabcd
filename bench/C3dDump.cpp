// A check, not a benchmark: writes everything the viewer's and the finder's C3D readers keep of a
// file, everything the automation object gives of it through IC3D, and the bytes of its saves in
// PC, DEC and SGI (as checksums), for the corpus files and a set of built files. Two builds of
// the code dump alike when a change leaves what the readers give and what the saves write alone:
//   c3d_dump <out folder> [c3d files...]   (no files: the corpus's C3D files)
// writes <out folder>/<file>.txt and <out folder>/checksums.txt (a checksum per file and section);
// compare two runs with diff -r.
#include "kestrum/IC3D.h"
#include "kinora/models/CC3d.h"
#include "platform/com/Bstr.h"
#include "platform/com/Interfaces.h"
#include "platform/com/SafeArray.h"
#include "platform/com/Variant.h"
#include "seekwell/CC3d.h"
#include "testing/C3dBuilder.h"

#include <dlfcn.h>

#include <algorithm>
#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

using namespace platform::com;
namespace fs = std::filesystem;

namespace {

// One file's dump: the text of each section in turn, a checksum (FNV-1a, 64 bits) per section.
class Dump
{
public:
    // Opens a section by pushing its name with the FNV-1a offset basis as its running hash, then
    // writes its "== name" heading through add, so the heading counts in that section's own
    // checksum; add and line must only follow a call to section, since they fold bytes into
    // m_sections.back().
    void section(const std::string &name)
    {
        m_sections.push_back({name, 0xcbf29ce484222325ULL});
        add("== " + name + "\n");
    }
    // Appends to the whole file's text and folds each byte into the newest section's hash, one xor
    // then one multiply by the FNV prime per byte, wrapping modulo 2^64.
    void add(const std::string &text)
    {
        m_text += text;
        for (const char c : text) {
            // The cast to unsigned char makes bytes above 0x7f xor in as 128..255 rather than as
            // sign-extended negative values, so the sum does not depend on whether char is signed.
            m_sections.back().second ^= static_cast<unsigned char>(c);
            m_sections.back().second *= 0x100000001b3ULL;
        }
    }
    // A printf-style line. The format attribute counts the implicit this as argument 1, hence 2
    // and 3, and lets the compiler check each call's arguments. vsnprintf truncates output past
    // 1,023 characters, so an over-long line is cut the same way in both the text and the
    // checksum.
    void line(const char *format, ...) __attribute__((format(printf, 2, 3)))
    {
        char buffer[1024];
        va_list args;
        va_start(args, format);
        std::vsnprintf(buffer, sizeof buffer, format, args);
        va_end(args);
        add(std::string(buffer) + "\n");
    }
    const std::string &text() const { return m_text; }
    // The sections come back in the order they were opened, which is the order dumpFile writes
    // them to checksums.txt.
    const std::vector<std::pair<std::string, std::uint64_t>> &sections() const
    {
        return m_sections;
    }

private:
    std::string m_text;
    std::vector<std::pair<std::string, std::uint64_t>> m_sections;
};

// The same FNV-1a as Dump, over a whole byte string at once; used for the input file and for each
// save. A save that was never written reads as no bytes, so its checksum is that of an empty
// string.
std::uint64_t checksum(const std::string &bytes)
{
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (const char c : bytes) {
        h ^= static_cast<unsigned char>(c);
        h *= 0x100000001b3ULL;
    }
    return h;
}

// Binary mode keeps the bytes untranslated. A file that cannot be opened yields an empty string
// rather than an error.
std::string readAll(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The header members both readers keep.
std::string headerWords(int paramStart, int points, int analogPerFrame, int firstFrame,
                        int lastFrame, int maxGap, int avRatio, int dataStart, int channels,
                        float scale, float rate)
{
    char text[512];
    // %.9g prints enough digits for any float to read back to the same value, so a change in the
    // last bit of scale or rate shows in the dump.
    std::snprintf(text, sizeof text,
                  "paramstart %d points %d analog/frame %d frames %d-%d maxgap %d avratio %d "
                  "datastart %d channels %d scale %.9g rate %.9g",
                  paramStart, points, analogPerFrame, firstFrame, lastFrame, maxGap, avRatio,
                  dataStart, channels, static_cast<double>(scale), static_cast<double>(rate));
    return text;
}

// Two overloads because the two readers' classes are distinct types that happen to share these
// getter names.
std::string headerWords(const kinora::CC3d &c3d)
{
    return headerWords(c3d.GetParamStart(), c3d.GetPoints(), c3d.GetAnalogPerFrame(),
                       c3d.GetFirstFrame(), c3d.GetLastFrame(), c3d.GetMaxGap(), c3d.GetAVRatio(),
                       c3d.GetDataStart(), c3d.GetAnalogChannels(), c3d.GetScale(),
                       c3d.GetFrameRate());
}

std::string headerWords(const seekwell::CC3d &c3d)
{
    return headerWords(c3d.GetParamStart(), c3d.GetPoints(), c3d.GetAnalogPerFrame(),
                       c3d.GetFirstFrame(), c3d.GetLastFrame(), c3d.GetMaxGap(), c3d.GetAVRatio(),
                       c3d.GetDataStart(), c3d.GetAnalogChannels(), c3d.GetScale(),
                       c3d.GetFrameRate());
}

// A template so that both readers' event types, which share these member names, print in one
// format.
template <typename Event> void eventLine(Dump &d, const Event &e)
{
    d.line("event '%s' %.9g frame %d display %d", e.m_strLabel.c_str(),
           static_cast<double>(e.m_fTime), e.m_nFrame, e.m_bDisplay);
}

// ---- The viewer's reader --------------------------------------------------------------------

void dumpKinoraParams(Dump &d, const kinora::CC3d &c3d)
{
    d.section("kinora.groups");
    // Both the count read from the file and the size of the kept vector are printed, so any
    // disagreement between them shows.
    d.line("groups %d (%zu)", c3d.GetGroupCount(), c3d.GetGroups().size());
    for (const auto &g : c3d.GetGroups())
        d.line("group %d '%s' locked %d '%s'", g.m_nNumber, g.m_strName.c_str(), g.m_bLocked,
               g.m_strDescription.c_str());
    d.section("kinora.params");
    d.line("params %d (%zu)", c3d.GetParameterCount(), c3d.GetParams().size());
    for (const auto &p : c3d.GetParams()) {
        d.line("param %d '%s' locked %d type %d dims %d elements %d '%s'", p.m_nGroupNumber,
               p.m_strName.c_str(), p.m_bLocked, p.m_nType, p.m_nDims, p.m_nElements,
               p.m_strDescription.c_str());
        // The dimensions go through add rather than line because their count varies and the line
        // is built up first.
        std::string dims = " dims";
        for (const auto v : p.m_pDims)
            dims += " " + std::to_string(v);
        d.add(dims + "\n");
        // Each data word is printed as raw hex and also as a value decoded under the file's
        // signedness, so a change in either the stored bits or their reading shows.
        for (std::size_t i = 0; i < p.m_pData.size(); ++i)
            d.line(" [%zu] %08" PRIx32 " %.9g %s", i, p.m_pData[i],
                   p.GetValue(static_cast<int>(i), c3d.IsSigned()),
                   p.GetValueText(static_cast<int>(i), 6, c3d.IsSigned()).c_str());
        for (std::size_t i = 0; i < p.m_arStrings.size(); ++i)
            d.line(" [%zu] '%s'", i, p.m_arStrings[i].c_str());
    }
}

void dumpKinoraData(Dump &d, const kinora::CC3d &c3d)
{
    const int frames = c3d.GetFrameCount();
    d.section("kinora.analog");
    d.line("channels %zu samples %" PRId64, c3d.GetAnalog().size(), c3d.GetAnalogSampleCount());
    for (std::size_t c = 0; c < c3d.GetAnalog().size(); ++c) {
        const kinora::CAnalog &a = c3d.GetAnalog()[c];
        d.line("channel %zu size %zu max %.9g min %.9g smax %.9g smin %.9g offset %.9g scale %.9g "
               "user %d %.9g %.9g",
               c, a.m_pData.size(), a.m_fMax, a.m_fMin, a.m_fScaledMax, a.m_fScaledMin, a.m_fOffset,
               a.m_fScale, a.m_bUserRange, a.m_fUserMin, a.m_fUserMax);
        // Each sample is printed twice: raw, with offset 0, scale 1 and the scaling flag off, then
        // with this channel's own offset and scale and the flag on.
        for (std::int64_t s = 0; s < c3d.GetAnalogSampleCount(); ++s)
            d.line(" %.9g %.9g", c3d.GetAnalogValue(static_cast<int>(c), s, 0, 1, false),
                   c3d.GetAnalogValue(static_cast<int>(c), s, a.m_fOffset, a.m_fScale, true));
    }
    d.section("kinora.points");
    d.line("points %zu frames %d residual scale %.9g", c3d.GetPoints3d().size(), frames,
           c3d.GetResidualScale());
    for (std::size_t p = 0; p < c3d.GetPoints3d().size(); ++p) {
        const kinora::CVideo &v = c3d.GetPoints3d()[p];
        const int point = static_cast<int>(p);
        d.line("point %zu size %zu max %.9g %.9g %.9g %.9g min %.9g %.9g %.9g %.9g valid %d %d", p,
               v.m_pData.size(), v.m_fMax[0], v.m_fMax[1], v.m_fMax[2], v.m_fMax[3], v.m_fMin[0],
               v.m_fMin[1], v.m_fMin[2], v.m_fMin[3], c3d.GetFirstValidFrame(point),
               c3d.GetLastValidFrame(point));
        for (int f = 0; f < frames; ++f) {
            std::string mask;
            // GetPointMask fills mask and returns a residual. It is printed beside
            // GetPointResidual so the two ways of getting a residual are compared frame by frame.
            const float residual = c3d.GetPointMask(point, f, mask);
            d.line(" %.9g %.9g %.9g %.9g res %.9g %.9g '%s'",
                   v.GetCoordinate(f, 0, c3d.GetScale(), c3d.IsIntegerData()),
                   v.GetCoordinate(f, 1, c3d.GetScale(), c3d.IsIntegerData()),
                   v.GetCoordinate(f, 2, c3d.GetScale(), c3d.IsIntegerData()),
                   v.GetCoordinate(f, 3, c3d.GetScale(), c3d.IsIntegerData()),
                   c3d.GetPointResidual(point, f), residual, mask.c_str());
        }
    }
}

void dumpKinora(Dump &d, const std::string &path)
{
    kinora::CC3d c3d;
    c3d.SetFileName(path);
    // The header section is written whatever Open returns, so a file that fails still dumps what
    // the reader reports after the failure, with the failure as the first figure.
    const bool ok = c3d.Open();
    d.section("kinora.header");
    d.line("open %d type %d integer %d signed %d %s frame count %d", ok, c3d.GetFileType(),
           c3d.IsIntegerData(), c3d.IsSigned(), headerWords(c3d).c_str(), c3d.GetFrameCount());
    d.section("kinora.events");
    for (const auto &e : c3d.GetEvents())
        eventLine(d, e);
    d.line("param events %zu cal matrices %zu", c3d.GetParamEvents().size(),
           c3d.GetCalMatrices().size());
    dumpKinoraParams(d, c3d);
    dumpKinoraData(d, c3d);
}

// ---- The finder's reader --------------------------------------------------------------------

void dumpSeekwell(Dump &d, const std::string &path)
{
    // The finder's reader gets a single section covering header, events, groups and parameters; no
    // point or analog data is dumped for it.
    seekwell::CC3d c3d;
    c3d.SetFileName(path);
    const bool ok = c3d.Open();
    d.section("seekwell");
    d.line("open %d type %d integer %d %s", ok, c3d.GetFileType(), c3d.IsIntegerData(),
           headerWords(c3d).c_str());
    for (const auto &e : c3d.GetEvents())
        eventLine(d, e);
    d.line("groups %d (%zu)", c3d.GetGroupCount(), c3d.GetGroups().size());
    for (const auto &g : c3d.GetGroups())
        d.line("group %d '%s' locked %d '%s'", g.m_nNumber, g.m_strName.c_str(), g.m_bLocked,
               g.m_strDescription.c_str());
    d.line("params %d (%zu)", c3d.GetParameterCount(), c3d.GetParams().size());
    for (const auto &p : c3d.GetParams()) {
        d.line("param %d '%s' locked %d type %d dims %d elements %d '%s'", p.m_nGroupNumber,
               p.m_strName.c_str(), p.m_bLocked, p.m_nType, p.m_nDims, p.m_nElements,
               p.m_strDescription.c_str());
        for (std::size_t i = 0; i < p.m_pData.size(); ++i)
            d.line(" [%zu] %08" PRIx32 " %s", i, p.m_pData[i],
                   p.GetValueText(static_cast<int>(i), 6).c_str());
        for (std::size_t i = 0; i < p.m_arStrings.size(); ++i)
            d.line(" [%zu] '%s'", i, p.m_arStrings[i].c_str());
    }
}

// ---- The automation object ------------------------------------------------------------------

std::string variantText(const VARIANT &v);

// Prints a SAFEARRAY as its element count, then each element. Elements of VT_VARIANT are printed
// recursively. Any other element's bytes are copied into the value union of a fresh VARIANT,
// tagged with the element type, and printed by variantText. The early returns come before
// SafeArrayAccessData, so only a locked array reaches SafeArrayUnaccessData.
std::string arrayText(SAFEARRAY *array, VARTYPE type)
{
    if (!array)
        return "(null array)";
    const std::size_t count = safeArrayElementCount(array);
    std::string text = "[" + std::to_string(count) + "]";
    void *data = nullptr;
    if (FAILED(SafeArrayAccessData(array, &data)))
        return text + " (no access)";
    for (std::size_t i = 0; i < count; ++i) {
        VARIANT element;
        VariantInit(&element);
        if (type == VT_VARIANT) {
            text += " " + variantText(static_cast<const VARIANT *>(data)[i]);
            continue;
        }
        element.vt = type;
        // For example, a VT_R4 array has 4-byte elements, so element 3 is copied from byte offset
        // 12.
        const std::size_t size = safeArrayElementSize(type);
        // All of the union's value members start at the same address, so writing from iVal fills
        // whichever member the tag selects.
        std::copy_n(static_cast<const std::byte *>(data) + i * size, size,
                    reinterpret_cast<std::byte *>(&element.iVal));
        text += " " + variantText(element);
    }
    SafeArrayUnaccessData(array);
    return text;
}

// Each value carries a type prefix, so "i2:3" and "i4:3" differ and a change of VARIANT type shows
// in the diff even when the number is the same. R8 uses 17 digits and R4 uses 9, enough for each
// to round-trip.
std::string variantText(const VARIANT &v)
{
    char buffer[64];
    switch (v.vt) {
    case VT_EMPTY:
        return "empty";
    case VT_I2:
        std::snprintf(buffer, sizeof buffer, "i2:%d", v.iVal);
        return buffer;
    case VT_I4:
    case VT_INT:
        std::snprintf(buffer, sizeof buffer, "i4:%d", v.lVal);
        return buffer;
    case VT_UI1:
        std::snprintf(buffer, sizeof buffer, "u1:%d", v.bVal);
        return buffer;
    case VT_R4:
        std::snprintf(buffer, sizeof buffer, "r4:%.9g", static_cast<double>(v.fltVal));
        return buffer;
    case VT_R8:
        std::snprintf(buffer, sizeof buffer, "r8:%.17g", v.dblVal);
        return buffer;
    case VT_BOOL:
        return v.boolVal ? "true" : "false";
    case VT_BSTR:
        return "'" + utf8FromBstr(v.bstrVal) + "'";
    default:
        // Array types carry the VT_ARRAY flag; masking with VT_TYPEMASK gives the element type
        // that arrayText decodes.
        if (v.vt & VT_ARRAY)
            return arrayText(v.parray, static_cast<VARTYPE>(v.vt & VT_TYPEMASK));
        // Any other type prints only its numeric tag, so a type change still shows.
        std::snprintf(buffer, sizeof buffer, "vt%d", v.vt);
        return buffer;
    }
}

struct Library
{
    DllGetClassObjectFn getClassObject = nullptr;
};

const Library &library()
{
    // A function-local static, so the library is loaded once, on the first call, thread-safely.
    // RTLD_NOW makes any unresolved symbol fail at load time, and RTLD_LOCAL keeps the library's
    // symbols out of the global namespace. The handle is never closed, so the entry point stays
    // valid for the whole run. On any failure getClassObject stays null, which main checks before
    // dumping anything.
    static const Library lib = [] {
        Library l;
        if (void *handle = dlopen(KESTRUM_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL))
            l.getClassObject =
                reinterpret_cast<DllGetClassObjectFn>(dlsym(handle, "DllGetClassObject"));
        return l;
    }();
    return lib;
}

// Gets the class factory for CLSID_C3D through the library's entry point, asks it for an IC3D, and
// releases the factory straight away. The caller owns the returned reference and must Release it,
// as dumpKestrum does.
kestrum::IC3D *newC3D()
{
    if (!library().getClassObject)
        return nullptr;
    IClassFactory *factory = nullptr;
    if (FAILED(library().getClassObject(kestrum::CLSID_C3D, IID_IClassFactory,
                                        reinterpret_cast<void **>(&factory))))
        return nullptr;
    void *object = nullptr;
    factory->CreateInstance(nullptr, kestrum::IID_IC3D, &object);
    factory->Release();
    return static_cast<kestrum::IC3D *>(object);
}

// A call's result and its return code.
template <typename Call> std::string got(kestrum::IC3D *c3d, Call &&call)
{
    // The object's last error is fetched after every call, not just failed ones. A result of S_OK
    // adds nothing to the line; any other code, for example S_FALSE (hr 1), appends " (hr 1 error
    // N)" with the object's error number.
    const HRESULT hr = call();
    INT error = 0;
    c3d->GetLastError(&error);
    return hr == S_OK ? "" : " (hr " + std::to_string(hr) + " error " + std::to_string(error) + ")";
}

template <typename Call> std::string variantOf(kestrum::IC3D *c3d, Call &&call)
{
    Variant v;
    // The value is printed whether or not the call succeeded, followed by the status, so both what
    // a failing getter leaves behind and why it failed are recorded.
    const std::string status = got(c3d, [&] { return call(v.out()); });
    return variantText(*v) + status;
}

template <typename Call> std::string bstrOf(kestrum::IC3D *c3d, Call &&call)
{
    BstrHolder b;
    const std::string status = got(c3d, [&] { return call(b.out()); });
    return "'" + b.utf8() + "'" + status;
}

template <typename T, typename Call> std::string numberOf(kestrum::IC3D *c3d, Call &&call)
{
    // Value-initialised, so a getter that fails without writing prints 0. BYTE and INT are both
    // printed through int.
    T value{};
    const std::string status = got(c3d, [&] { return call(&value); });
    char buffer[64];
    if constexpr (std::is_floating_point_v<T>)
        std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(value));
    else
        std::snprintf(buffer, sizeof buffer, "%d", static_cast<int>(value));
    return buffer + status;
}

void dumpKestrumHeader(Dump &d, kestrum::IC3D *c3d)
{
    d.section("kestrum.header");
    // Each header getter is called on its own, so its return code follows its value on the same
    // line.
    d.line("points %s",
           numberOf<INT>(c3d, [&](INT *o) { return c3d->GetNumber3DPoints(o); }).c_str());
    d.line("analog %s",
           numberOf<INT>(c3d, [&](INT *o) { return c3d->GetAnalogChannels(o); }).c_str());
    d.line("frames %s %s",
           numberOf<INT>(c3d, [&](INT *o) { return c3d->GetVideoFrame(0, o); }).c_str(),
           numberOf<INT>(c3d, [&](INT *o) { return c3d->GetVideoFrame(1, o); }).c_str());
    d.line("header frames %s %s",
           numberOf<INT>(c3d, [&](INT *o) { return c3d->GetVideoFrameHeader(0, o); }).c_str(),
           numberOf<INT>(c3d, [&](INT *o) { return c3d->GetVideoFrameHeader(1, o); }).c_str());
    d.line("maxgap %s",
           numberOf<INT>(c3d, [&](INT *o) { return c3d->GetMaxInterpolationGap(o); }).c_str());
    d.line("scale %s",
           numberOf<float>(c3d, [&](float *o) { return c3d->GetHeaderScaleFactor(o); }).c_str());
    d.line("record %s",
           numberOf<INT>(c3d, [&](INT *o) { return c3d->GetStartingRecord(o); }).c_str());
    d.line("avratio %s",
           numberOf<INT>(c3d, [&](INT *o) { return c3d->GetAnalogVideoRatio(o); }).c_str());
    d.line("rate %s",
           numberOf<float>(c3d, [&](float *o) { return c3d->GetVideoFrameRate(o); }).c_str());
    d.line("filetype %s", numberOf<INT>(c3d, [&](INT *o) { return c3d->GetFileType(o); }).c_str());
    d.line("datatype %s", numberOf<INT>(c3d, [&](INT *o) { return c3d->GetDataType(o); }).c_str());
    d.line("modified %s", numberOf<BYTE>(c3d, [&](BYTE *o) { return c3d->IsModified(o); }).c_str());
}

// Opens a section with the count that method gives.
INT counted(Dump &d, kestrum::IC3D *c3d, const char *what, HRESULT (kestrum::IC3D::*count)(INT *))
{
    // Takes the count getter as a pointer to member, so one helper serves groups, parameters and
    // events. The count's return code is not recorded; n stays 0 if nothing is written, and the
    // caller's loop is then skipped.
    d.section(std::string("kestrum.") + what);
    INT n = 0;
    (c3d->*count)(&n);
    d.line("%s %d", what, n);
    return n;
}

void dumpKestrumGroups(Dump &d, kestrum::IC3D *c3d)
{
    const INT groups = counted(d, c3d, "groups", &kestrum::IC3D::GetNumberGroups);
    for (INT i = 0; i < groups; ++i)
        d.line("group %s %s '%s' lock %s",
               numberOf<INT>(c3d, [&](INT *o) { return c3d->GetGroupNumber(i, o); }).c_str(),
               bstrOf(c3d, [&](BSTR *o) { return c3d->GetGroupName(i, o); }).c_str(),
               bstrOf(c3d, [&](BSTR *o) { return c3d->GetGroupDescription(i, o); }).c_str(),
               numberOf<BYTE>(c3d, [&](BYTE *o) { return c3d->GetGroupLock(i, o); }).c_str());
}

void dumpKestrumParams(Dump &d, kestrum::IC3D *c3d)
{
    const INT params = counted(d, c3d, "params", &kestrum::IC3D::GetNumberParameters);
    for (INT i = 0; i < params; ++i) {
        // Dimensions and length are fetched without status because they serve only as loop bounds
        // below.
        INT dims = 0, length = 0;
        c3d->GetParameterNumberDim(i, &dims);
        c3d->GetParameterLength(i, &length);
        d.line("param %s %s '%s' type %s dims %d length %d lock %s",
               numberOf<INT>(c3d, [&](INT *o) { return c3d->GetParameterNumber(i, o); }).c_str(),
               bstrOf(c3d, [&](BSTR *o) { return c3d->GetParameterName(i, o); }).c_str(),
               bstrOf(c3d, [&](BSTR *o) { return c3d->GetParameterDescription(i, o); }).c_str(),
               numberOf<INT>(c3d, [&](INT *o) { return c3d->GetParameterType(i, o); }).c_str(),
               dims, length,
               numberOf<BYTE>(c3d, [&](BYTE *o) { return c3d->GetParameterLock(i, o); }).c_str());
        std::string text = " dims";
        // Each dimension is fetched by its own call, so a failing index shows its return code
        // inside the dims line.
        for (INT n = 0; n < dims; ++n)
            text += " " +
                    numberOf<INT>(c3d, [&](INT *o) { return c3d->GetParameterDimension(i, n, o); });
        d.add(text + "\n");
        for (INT item = 0; item <= length; ++item)
            d.line(" [%d] %s", item, variantOf(c3d, [&](VARIANT *o) {
                                         return c3d->GetParameterValue(i, item, o);
                                     }).c_str());
    }
}

void dumpKestrumEvents(Dump &d, kestrum::IC3D *c3d)
{
    const INT events = counted(d, c3d, "events", &kestrum::IC3D::GetNumberEvents);
    for (INT i = 0; i < events; ++i)
        d.line("event %s %s status %s",
               bstrOf(c3d, [&](BSTR *o) { return c3d->GetEventLabel(i, o); }).c_str(),
               numberOf<float>(c3d, [&](float *o) { return c3d->GetEventTime(i, o); }).c_str(),
               numberOf<BYTE>(c3d, [&](BYTE *o) { return c3d->GetEventStatus(i, o); }).c_str());
}

void dumpKestrumData(Dump &d, kestrum::IC3D *c3d)
{
    INT points = 0, channels = 0;
    c3d->GetNumber3DPoints(&points);
    c3d->GetAnalogChannels(&channels);
    d.section("kestrum.points");
    for (INT p = 0; p < points; ++p) {
        d.line("point %d", p);
        for (INT cord = 0; cord < 3; ++cord)
            for (BYTE scaled = 0; scaled < 2; ++scaled)
                d.line(" c%d s%d %s", cord, scaled, variantOf(c3d, [&](VARIANT *o) {
                                                        return c3d->GetPointDataEx(p, cord, -1, -1,
                                                                                   scaled, o);
                                                    }).c_str());
        d.line(" residual %s", variantOf(c3d, [&](VARIANT *o) {
                                   return c3d->GetPointResidualEx(p, -1, -1, o);
                               }).c_str());
        d.line(" mask %s", variantOf(c3d, [&](VARIANT *o) {
                               return c3d->GetPointMaskEx(p, -1, -1, o);
                           }).c_str());
    }
    d.section("kestrum.analog");
    // Like points, each channel is fetched unscaled and then scaled.
    for (INT c = 0; c < channels; ++c)
        for (BYTE scaled = 0; scaled < 2; ++scaled)
            d.line("channel %d s%d %s", c, scaled,
                   variantOf(c3d, [&](VARIANT *o) {
                       return c3d->GetAnalogDataEx(c, -1, -1, scaled, 0, 1, 0, o);
                   }).c_str());
    d.section("kestrum.forces");
    // A fixed eight plates by three coordinates is asked of every file, so whatever the object
    // returns for plates the file does not have, value and return code, is recorded too.
    for (INT plate = 0; plate < 8; ++plate)
        for (INT cord = 0; cord < 3; ++cord) {
            d.line("plate %d c%d force %s", plate, cord, variantOf(c3d, [&](VARIANT *o) {
                                                             return c3d->GetForceData(cord, plate,
                                                                                      -1, -1, o);
                                                         }).c_str());
            d.line("plate %d c%d moment %s", plate, cord, variantOf(c3d, [&](VARIANT *o) {
                                                              return c3d->GetMomentData(cord, plate,
                                                                                        -1, -1, o);
                                                          }).c_str());
        }
}

// Opens the file through the automation object and runs the getter dumps in a fixed order, which
// is also the order of their sections. It then saves in types 1 to 3, named pc, dec and sgi, into
// the output folder, and records each save's size and checksum instead of its bytes. Close comes
// before Release.
void dumpKestrum(Dump &d, const std::string &path, const fs::path &scratch)
{
    kestrum::IC3D *c3d = newC3D();
    d.section("kestrum.open");
    if (!c3d) {
        d.line("no object");
        return;
    }
    INT ret = -1;
    const BstrHolder name(bstrFromUtf8(path));
    // Both Open's own return value and its HRESULT are recorded.
    const std::string opened = got(c3d, [&] { return c3d->Open(name.get(), 0, &ret); });
    d.line("open %d%s", ret, opened.c_str());
    dumpKestrumHeader(d, c3d);
    dumpKestrumGroups(d, c3d);
    dumpKestrumParams(d, c3d);
    dumpKestrumEvents(d, c3d);
    dumpKestrumData(d, c3d);
    static const char *const formats[] = {"pc", "dec", "sgi"};
    for (INT type = 1; type <= 3; ++type) {
        d.section(std::string("save.") + formats[type - 1]);
        const fs::path saved = scratch / ("saved." + std::string(formats[type - 1]) + ".c3d");
        // Removing any earlier file first means a save that writes nothing reads back as empty,
        // not as a previous run's bytes.
        fs::remove(saved);
        const BstrHolder target(bstrFromUtf8(saved.string()));
        INT saveRet = -1;
        const std::string status =
            got(c3d, [&] { return c3d->SaveFile(target.get(), type, &saveRet); });
        const std::string bytes = readAll(saved);
        d.line("save %d%s bytes %zu checksum %016" PRIx64, saveRet, status.c_str(), bytes.size(),
               checksum(bytes));
        // Each save is removed after it is read, so only the text and the checksums remain.
        fs::remove(saved);
    }
    c3d->Close();
    c3d->Release();
}

// ---- The files ------------------------------------------------------------------------------

using testing_support::C3dBuilder;
using testing_support::C3dProcessor;

// Takes the builder by value and returns the changed copy, so it can wrap a builder returned by
// small directly.
C3dBuilder withForcePlate(C3dBuilder b)
{
    b.addTypeTwoForcePlate();
    return b;
}

// Three points over frames 5 to 24, which is 20 frames, with two analog samples per frame when
// there are channels and none otherwise. The scale is positive for integer data and negative for
// float data, following the C3D rule that a negative scale factor marks floating-point storage.
C3dBuilder small(C3dProcessor processor, bool integer, int channels, bool events)
{
    C3dBuilder b(processor);
    b.points = 3;
    b.analogChannels = static_cast<std::uint16_t>(channels);
    b.samplesPerFrame = channels ? 2 : 0;
    b.firstFrame = 5;
    b.lastFrame = 24;
    b.maxGap = 3;
    b.scale = integer ? 0.25f : -0.25f;
    b.frameRate = 60.0f;
    if (events)
        b.events = {{"RHS", 0.1f, true}, {"LTO", 0.25f, false}, {"RTO", 0.3f, true}};
    b.addStandardParameters();
    return b;
}

std::vector<std::pair<std::string, std::string>> builtFiles()
{
    std::vector<std::pair<std::string, std::string>> files;
    // Nine files for each of the three processor types, 27 in all, followed by the arena variants.
    const std::pair<C3dProcessor, const char *> processors[] = {
        {C3dProcessor::Pc, "pc"}, {C3dProcessor::Dec, "dec"}, {C3dProcessor::Sgi, "sgi"}};
    for (const auto &[processor, name] : processors) {
        const std::string n = name;
        files.emplace_back("built-" + n + "-int-analog-events",
                           small(processor, true, 6, true).build());
        files.emplace_back("built-" + n + "-float-analog-events",
                           small(processor, false, 6, true).build());
        files.emplace_back("built-" + n + "-int-points", small(processor, true, 0, false).build());
        files.emplace_back("built-" + n + "-float-points",
                           small(processor, false, 0, false).build());
        files.emplace_back("built-" + n + "-float-forceplate",
                           withForcePlate(small(processor, false, 6, false)).build());
        files.emplace_back("built-" + n + "-int-forceplate",
                           withForcePlate(small(processor, true, 6, false)).build());
        C3dBuilder padded = small(processor, false, 2, false);
        padded.addZeroPaddedEvents();
        files.emplace_back("built-" + n + "-zero-padded-events", padded.build());
        files.emplace_back("built-" + n + "-arena-int",
                           C3dBuilder::arenaFile(processor, true).build());
        files.emplace_back("built-" + n + "-arena-float",
                           C3dBuilder::arenaFile(processor, false).build());
    }
    // Arena cases are numbered in the order arenaFileCases gives them, so their names, and the
    // text files named after them, depend on that order.
    int i = 0;
    for (const auto &c : C3dBuilder::arenaFileCases()) {
        C3dBuilder b = C3dBuilder::arenaFile(C3dProcessor::Pc, false);
        // Each case changes a fresh PC float arena file, so no case's change carries over to the
        // next.
        c.change(b);
        files.emplace_back("built-arena-case-" + std::to_string(i++), b.build());
    }
    return files;
}

// Records the input's size and checksum, then runs the viewer's reader, the finder's reader and
// the automation object in that fixed order. It writes the text to <name>.txt and one checksum
// line per section, prefixed with the file's name, to the shared sums file.
void dumpFile(const fs::path &out, const std::string &name, const std::string &path,
              std::FILE *sums)
{
    Dump d;
    d.section("file");
    d.line("%s bytes %zu checksum %016" PRIx64, name.c_str(), fs::file_size(path),
           checksum(readAll(path)));
    dumpKinora(d, path);
    dumpSeekwell(d, path);
    dumpKestrum(d, path, out);
    // A temporary stream, so the text file is flushed and closed by the end of this statement.
    std::ofstream(out / (name + ".txt"), std::ios::binary) << d.text();
    for (const auto &[section, sum] : d.sections())
        std::fprintf(sums, "%s %s %016" PRIx64 "\n", name.c_str(), section.c_str(), sum);
}

} // namespace

// Exits with 2 on a usage error and 1 when the checksum file cannot be opened or the library will
// not load.
int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: c3d_dump <out folder> [c3d files...]\n");
        return 2;
    }
    const fs::path out = argv[1];
    fs::create_directories(out);
    // The arguments after the output folder; when there are none, the corpus folder supplies the
    // files.
    std::vector<std::string> paths(argv + 2, argv + argc);
    if (paths.empty()) {
        const fs::path corpus = fs::path(KVQ_CORPUS_DIR) / "c3d";
        if (fs::is_directory(corpus))
            for (const auto &entry : fs::directory_iterator(corpus))
                if (entry.path().extension() == ".c3d")
                    paths.push_back(entry.path().string());
        // Sorting keeps the order of checksums.txt independent of directory iteration order, so
        // two runs compare line by line.
        std::sort(paths.begin(), paths.end());
    }
    std::FILE *sums = std::fopen((out / "checksums.txt").string().c_str(), "w");
    // This call to library() loads the automation library before any file is dumped, so a missing
    // library stops the run rather than filling every dump with "no object".
    if (!sums || !library().getClassObject) {
        std::fprintf(stderr, "c3d_dump: cannot write %s or load %s\n", out.c_str(),
                     KESTRUM_LIBRARY_PATH);
        return 1;
    }
    for (const auto &path : paths)
        dumpFile(out, fs::path(path).filename().string(), path, sums);
    const fs::path built = out / "built";
    fs::create_directories(built);
    // Each built file is written to disk because the readers open files by path; it is dumped
    // under its built name and then deleted.
    for (const auto &[name, bytes] : builtFiles()) {
        const fs::path path = built / (name + ".c3d");
        std::ofstream(path, std::ios::binary) << bytes;
        dumpFile(out, name, path.string(), sums);
        fs::remove(path);
    }
    // By this point each built file has been removed, so the built folder is empty and fs::remove
    // can delete it.
    fs::remove(built);
    std::fclose(sums);
    // The count covers both the given or corpus files and the built files.
    std::printf("%zu files dumped to %s\n", paths.size() + builtFiles().size(), out.c_str());
    return 0;
}
