// The C++ side of the script bridge's benchmark: reads every point coordinate of the large
// synthetic file (1,300 points x 17,000 frames of PC floats) late-bound through IDispatch, each
// array copied out into plain floats as a script receives it. The object is created by its
// program identifier, so Kestrum must be registered in the store the environment names.
//   bench_kestrum_dispatch [folder]   (prints "file=<path>" and "seconds=<best of 3>")
//   bench_kestrum_dispatch folder --trials N   makes N typical trials (1,300 points x 170 frames
//                                              of PC floats, 3.5 MB) in folder/trials, once, and
//                                              prints "trials=<folder>"
#include "KestrumBench.h"

#include "platform/com/Activation.h"
#include "platform/com/Bstr.h"
#include "platform/com/Dispatch.h"
#include "platform/com/SafeArray.h"
#include "platform/com/Variant.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace platform::com;

namespace {

DISPID idOf(IDispatch *d, const char *name)
{
    std::u16string wide = utf16FromUtf8(name);
    LPOLESTR names[] = {wide.data()};
    DISPID id = DISPID_UNKNOWN;
    d->GetIDsOfNames(IID_NULL, names, 1, 0, &id);
    return id;
}

VARIANT intArg(INT v)
{
    VARIANT a;
    VariantInit(&a);
    a.vt = VT_I4;
    a.lVal = v;
    return a;
}

// One GetPointDataEx call as a scripting host makes it; the elements are copied into values.
bool readPoint(IDispatch *d, DISPID id, INT point, INT cord, std::vector<float> &values)
{
    VARIANT out;
    VariantInit(&out);
    VARIANT args[6]; // last argument first
    VariantInit(&args[0]);
    args[0].vt = VT_BYREF | VT_VARIANT;
    args[0].pvarVal = &out;
    args[1] = intArg(1);
    args[2] = intArg(-1);
    args[3] = intArg(-1);
    args[4] = intArg(cord);
    args[5] = intArg(point);
    DISPPARAMS params{args, nullptr, 6, 0};
    VARIANT result;
    VariantInit(&result);
    EXCEPINFO info{};
    if (FAILED(d->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, &result, &info, nullptr)))
        return false;
    const bool ok = out.vt == (VT_ARRAY | VT_VARIANT) && out.parray;
    if (ok) {
        const auto *e = static_cast<const VARIANT *>(out.parray->pvData);
        const std::size_t n = safeArrayElementCount(out.parray);
        values.resize(n);
        for (std::size_t i = 0; i < n; ++i)
            values[i] = e[i].fltVal;
    }
    VariantClear(&out);
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    const std::string dir = kestrum_bench::Folder(argc, argv);
    if (argc > 3 && std::string(argv[2]) == "--trials") {
        testing_support::C3dBuilder trial = testing_support::C3dBuilder::largePointFile();
        trial.lastFrame = 170;
        trial.records.clear();
        trial.addStandardParameters();
        const std::string folder = dir + "/trials";
        std::filesystem::create_directories(folder);
        const std::string first = kestrum_bench::LargeFile(folder, "trial000.c3d", trial);
        for (int i = 1; i < std::atoi(argv[3]); ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "/trial%03d.c3d", i);
            std::error_code ec;
            if (!std::filesystem::exists(folder + name, ec))
                std::filesystem::copy_file(first, folder + name, ec);
            kestrum_bench::Warm(folder + name);
        }
        std::printf("trials=%s\n", folder.c_str());
        return 0;
    }
    const std::string path = kestrum_bench::LargeFile(
        dir, "large-points.c3d", testing_support::C3dBuilder::largePointFile());
    kestrum_bench::Warm(path);
    std::printf("file=%s\n", path.c_str());

    IDispatch *d = nullptr;
    if (FAILED(
            createInstanceByProgId("Kestrum.C3D", IID_IDispatch, reinterpret_cast<void **>(&d)))) {
        std::printf("Kestrum.C3D is not registered\n");
        return 1;
    }
    Variant name(path), mode(3), ret;
    VARIANT retRef;
    VariantInit(&retRef);
    retRef.vt = VT_BYREF | VT_VARIANT;
    retRef.pvarVal = ret.get();
    std::vector<VARIANT> openArgs{*name.get(), *mode.get(), retRef};
    if (FAILED(invokeByName(d, "Open", openArgs)) || ret.get()->intVal != 0) {
        std::printf("the object could not open %s\n", path.c_str());
        return 1;
    }
    Variant count;
    VARIANT countRef = retRef;
    countRef.pvarVal = count.get();
    std::vector<VARIANT> countArgs{countRef};
    invokeByName(d, "GetNumber3DPoints", countArgs);
    const INT points = count.get()->intVal;

    const DISPID id = idOf(d, "GetPointDataEx");
    std::vector<float> values;
    double best = 1e9, checksum = 0;
    for (int run = 0; run < 3; ++run) {
        const auto start = std::chrono::steady_clock::now();
        for (INT p = 0; p < points; ++p) {
            for (INT cord = 0; cord < 3; ++cord) {
                if (!readPoint(d, id, p, cord, values)) {
                    std::printf("GetPointDataEx failed\n");
                    return 1;
                }
                checksum += values.empty() ? 0 : values.back();
            }
        }
        best = std::min(best, kestrum_bench::Seconds(start));
    }
    d->Release();
    std::printf("points=%d\nseconds=%.4f\nchecksum=%.1f\n", points, best, checksum);
    return 0;
}
