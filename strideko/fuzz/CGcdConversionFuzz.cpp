// Feeds arbitrary bytes to the conversion: the part before the first zero byte as the
// spreadsheet, the rest as the mapping file. Every GCD file it writes must read back with the
// viewer's DST/GCD reader.
#include "strideko/CGcdConversion.h"
#include "strideko/CMappingSet.h"
#include "strideko/CSKXls.h"
#include "strideko/CStridekoLog.h"
#include "strideko/ConversionProgress.h"

#include "kinora/models/CGcd.h"
#include "platform/base/FileIO.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace {

namespace fs = std::filesystem;

const std::string &folder()
{
    // Kept to the end of the process, for the clean-up at exit.
    static const std::string *made = new std::string([] {
        std::string pattern = (fs::temp_directory_path() / "kvq-strideko-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        std::atexit([] { fs::remove_all(folder()); });
        return pattern;
    }());
    return *made;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size > 65536)
        return 0;
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    const std::size_t split = input.find('\0');
    const std::string work = folder() + "/run";
    fs::remove_all(work);
    fs::create_directories(work);
    const std::string xlsPath = work + "/walk.xls";
    const std::string iniPath = work + "/xls2gcd.ini";
    if (platform::saveFileAtomically(xlsPath, input.substr(0, split), false) !=
            platform::FileError::None ||
        platform::saveFileAtomically(
            iniPath, split == std::string_view::npos ? std::string_view() : input.substr(split + 1),
            false) != platform::FileError::None)
        std::abort();

    strideko::CSKXls xls;
    if (!xls.Open(xlsPath))
        return 0;
    strideko::CMappingSet mappings;
    mappings.SetPath(iniPath);
    if (!mappings.Load())
        return 0;
    strideko::CStridekoLog log;
    strideko::NoConversionProgress progress;
    (void)strideko::CGcdConversion(mappings, log, progress).ConvertToGcd(xls);

    for (const auto &entry : fs::directory_iterator(work)) {
        if (entry.path().extension() != ".gcd")
            continue;
        std::string bytes;
        if (platform::readWholeFile(entry.path().string(), bytes) != platform::FileError::None)
            std::abort();
        kinora::CGcd gcd;
        gcd.SetFileName(entry.path().string());
        // A file may hold the header line alone (no mapping, a cycle without events).
        if (!gcd.Open(bytes))
            std::abort();
    }
    return 0;
}
