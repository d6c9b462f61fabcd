// What the Kestrum benchmarks share: the large synthetic files (made once in a folder given as
// the first argument, or the system's temporary folder), page-cache warming, a clock, the peak
// resident memory of a stretch of work, and the automation object made as a client makes it.
#pragma once

#include "kestrum/IC3D.h"
#include "testing/C3dBuilder.h"
#include "testing/TestSupport.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <dlfcn.h>

namespace kestrum_bench {

inline std::string Folder(int argc, char **argv)
{
    const std::string dir =
        argc > 1 ? argv[1] : (std::filesystem::temp_directory_path() / "kestrum-bench").string();
    std::filesystem::create_directories(dir);
    return dir;
}

// The file of a builder, made when it is not there yet.
inline std::string LargeFile(const std::string &dir, const char *name,
                             const testing_support::C3dBuilder &builder)
{
    const std::string path = dir + "/" + name;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        std::printf("making %s ...\n", path.c_str());
        if (!builder.writeFile(path))
            std::printf("could not write %s\n", path.c_str());
    }
    return path;
}

// Reads a file once so that the timings see it in the page cache.
inline std::uint64_t Warm(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<char> buffer(std::size_t(8) << 20);
    std::uint64_t total = 0;
    while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0)
        total += static_cast<std::uint64_t>(in.gcount());
    return total;
}

inline double Seconds(std::chrono::steady_clock::time_point from)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

// Resident memory in bytes: "VmRSS" now, or "VmHWM" (the peak since the last reset).
inline std::uint64_t Memory(const char *field)
{
    return testing_support::processStatusBytes(field);
}

// Starts a new peak: the kernel resets VmHWM to the current resident size.
inline void ResetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// The C3D object of the library at libraryPath: the library loaded, its class factory asked for
// IC3D; null when a step fails.
inline kestrum::IC3D *CreateC3D(const char *libraryPath)
{
    using namespace platform::com;
    void *lib = dlopen(libraryPath, RTLD_NOW | RTLD_LOCAL);
    if (!lib)
        return nullptr;
    auto get = reinterpret_cast<DllGetClassObjectFn>(dlsym(lib, "DllGetClassObject"));
    IClassFactory *factory = nullptr;
    if (!get ||
        FAILED(get(kestrum::CLSID_C3D, IID_IClassFactory, reinterpret_cast<void **>(&factory))))
        return nullptr;
    kestrum::IC3D *c3d = nullptr;
    factory->CreateInstance(nullptr, kestrum::IID_IC3D, reinterpret_cast<void **>(&c3d));
    factory->Release();
    return c3d;
}

} // namespace kestrum_bench
