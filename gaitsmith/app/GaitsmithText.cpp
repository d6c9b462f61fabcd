// Gaitsmith's window-free texts and rules.
#include "gaitsmith/app/GaitsmithText.h"

#include "gaitsmith/app/Resource.h"

#include "platform/base/AsciiText.h"
#include "platform/base/NumberText.h"
#include "platform/base/Registry.h"

namespace gaitsmith {

// The loop divides only while the value exceeds 1024, so 1024 stays "1024 Bytes" and 5000 gives
// 4.88, shown as "5 KB". After three divisions it stops, so larger sizes are still shown in GB.
std::string GetSizeText(std::uint64_t size)
{
    static const char *const units[] = {" Bytes", " KB", " MB", " GB"};
    double value = static_cast<double>(size);
    int divisions = 0;
    while (divisions < 3 && value > 1024.0) {
        value /= 1024.0;
        ++divisions;
    }
    return platform::formatv("%.0f", value) + units[divisions];
}

std::string FormatThousands(std::string_view digits)
{
    std::string result;
    const std::size_t n = digits.size();
    for (std::size_t i = 0; i < n; ++i) {
        // A comma goes before each digit whose remaining count, itself included, is a multiple of
        // three: "1234" gives "1,234". Empty input gives an empty string.
        if (i > 0 && (n - i) % 3 == 0)
            result += ',';
        result += digits[i];
    }
    return result;
}

std::string FormatSizeText(std::uint64_t size)
{
    static const char *const prefixes[] = {"", "K", "M", "G", "T"};
    double unit = 1.0;
    for (int k = 1; k <= 5; ++k) {
        // 1023 gives "1023.0 B"; 1024 fails this test for bytes and gives "1.0 KB" in the next
        // round.
        if (unit * 1024.0 > static_cast<double>(size))
            return platform::formatv("%.1f %sB", static_cast<double>(size) / unit, prefixes[k - 1]);
        unit *= 1024.0;
    }
    return platform::formatv("%0u bytes", static_cast<unsigned long long>(size));
}

std::string CheckNewExtension(std::string_view extension, const std::vector<std::string> &listed)
{
    // The checks run in order: empty, dot, wildcard or separator, then duplicate.
    if (extension.empty())
        return "Please enter the extension";
    if (extension.find('.') != std::string_view::npos)
        return "The Extension does not need to contain the '.'";
    if (extension.find_first_of("*?[]/\\") != std::string_view::npos)
        return "The Extension may not contain wildcards or path separators";
    for (const std::string &held : listed)
        if (platform::equalNoCase(held, extension))
            return "This Extension already exists in the list";
    return {};
}

int ResolutionFromProfile(int stored)
{
    // Any value outside 0 to 8 falls back to 3, so 9 and -1 both give 3.
    return stored < 0 || stored > 8 ? 3 : stored;
}

int GaitCycleDecimalsFromProfile(int stored)
{
    // Unlike the resolution, out-of-range decimals are clamped to the nearer end: -1 gives 0 and 5
    // gives 3.
    return stored < 0 ? 0 : (stored > kMaxGaitCycleDecimals ? kMaxGaitCycleDecimals : stored);
}

ViewerLaunch DecideViewerLaunch(const std::optional<std::string> &exe, bool executable)
{
    if (!exe || exe->empty())
        return ViewerLaunch::OpenByAssociation;
    return executable ? ViewerLaunch::Start : ViewerLaunch::NotFound;
}

ViewerProgram ViewerProgramFromSettings()
{
    using platform::TrustProblem;
    ViewerProgram viewer;
    const std::optional<std::string> exe =
        platform::Registry::getTrustedString(platform::Hive::LocalMachine, kViewerKey, "Exe");
    if (!exe || exe->empty())
        return viewer;
    viewer.program = platform::CProgramFile(*exe);
    const TrustProblem problem = viewer.program.Problem();
    // Only an untrusted folder or file stops here, leaving the launch at OpenByAssociation. Other
    // problems go on to DecideViewerLaunch, where a program that did not open gives NotFound.
    if (problem == TrustProblem::UntrustedFolder || problem == TrustProblem::UntrustedFile)
        return viewer;
    viewer.launch = DecideViewerLaunch(exe, viewer.program.IsOpen());
    return viewer;
}

} // namespace gaitsmith
