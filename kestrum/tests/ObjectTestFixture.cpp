// The shared fixture of the object tests.
#include "ObjectTestFixture.h"

#include "platform/com/ErrorInfo.h"

#include <dlfcn.h>

namespace kestrum_test {

const KestrumLibrary &library()
{
    // Built once, on the first call, as a function-local static. RTLD_NOW resolves every symbol at
    // load, so a missing dependency fails here and not in a test. If dlopen fails, every pointer
    // stays null.
    static const KestrumLibrary lib = [] {
        KestrumLibrary l;
        l.handle = dlopen(KESTRUM_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
        if (!l.handle)
            return l;
        l.getClassObject =
            reinterpret_cast<DllGetClassObjectFn>(dlsym(l.handle, "DllGetClassObject"));
        l.canUnloadNow = reinterpret_cast<DllCanUnloadNowFn>(dlsym(l.handle, "DllCanUnloadNow"));
        l.registerServer =
            reinterpret_cast<DllRegisterServerFn>(dlsym(l.handle, "DllRegisterServer"));
        l.unregisterServer =
            reinterpret_cast<DllRegisterServerFn>(dlsym(l.handle, "DllUnregisterServer"));
        return l;
    }();
    return lib;
}

Ref<IC3D> newC3D()
{
    Ref<IC3D> c3d;
    const KestrumLibrary &lib = library();
    // Without the library, newC3D returns an empty Ref.
    if (!lib.getClassObject)
        return c3d;
    Ref<IClassFactory> factory;
    if (FAILED(lib.getClassObject(kestrum::CLSID_C3D, IID_IClassFactory, factory.out())))
        return c3d;
    // The result of CreateInstance is not checked. Since out() reset the Ref, a failure leaves it
    // empty.
    factory->CreateInstance(nullptr, kestrum::IID_IC3D, c3d.out());
    return c3d;
}

BstrHolder text(const std::string &utf8)
{
    return BstrHolder(bstrFromUtf8(utf8));
}

std::string text(BSTR b)
{
    return utf8FromBstr(b);
}

int lastError(IC3D *c3d)
{
    INT code = -1;
    // -1 stays if GetLastError writes nothing.
    c3d->GetLastError(&code);
    return code;
}

std::string errorDescription()
{
    IErrorInfo *info = nullptr;
    // By the COM rule, GetErrorInfo hands over and clears the thread's error object, so only the
    // first call after an error gets its description.
    if (GetErrorInfo(0, &info) != S_OK)
        return {};
    BstrHolder desc;
    info->GetDescription(desc.out());
    info->Release();
    return desc.utf8();
}

testing_support::C3dBuilder smallBuilder(bool integer)
{
    testing_support::C3dBuilder b;
    b.points = 2;
    b.analogChannels = 3;
    b.samplesPerFrame = 2;
    b.firstFrame = 1;
    b.lastFrame = 10;
    // Under C3D, a negative scale marks floating-point data, so integer false builds a float file.
    b.scale = integer ? 0.5f : -0.5f;
    b.frameRate = 50.0f;
    b.events = {{"HS", 0.1f, true}, {"TO", 0.3f, false}};
    b.addStandardParameters();
    return b;
}

std::string openBuilt(IC3D *c3d, const testing_support::TempDir &dir,
                      const testing_support::C3dBuilder &builder, int mode, const std::string &name)
{
    const std::string path = dir.write(name, builder.build());
    INT ret = -1;
    EXPECT_EQ(c3d->Open(text(path).get(), mode, &ret), S_OK);
    // A successful open reports 0 through ret.
    EXPECT_EQ(ret, 0);
    return path;
}

} // namespace kestrum_test
