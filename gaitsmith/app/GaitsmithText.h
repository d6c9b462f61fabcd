// Texts and rules of Gaitsmith's windows that need no window: file size texts, the check of a new
// extension, the option bounds and the decision how to open a file in the viewer.
#pragma once

#include "platform/ui/AfxProcess.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gaitsmith {

// The list's size text: divided by 1024 while the quotient is above 1024 (at most three
// times), then "%.0f" and " Bytes", " KB", " MB" or " GB".
std::string GetSizeText(std::uint64_t size);
// Digits with a comma between groups of three from the right: "1234567" gives "1,234,567".
std::string FormatThousands(std::string_view digits);
// "%.1f %sB" of the size in the largest unit below it: 123456 gives "120.6 KB".
std::string FormatSizeText(std::uint64_t size);

// Why a new extension (trimmed by the caller) cannot be added, or empty when it can. Besides the
// dot, wildcards and path separators are refused, as they would change which files are listed.
std::string CheckNewExtension(std::string_view extension, const std::vector<std::string> &listed);

// Options as read from the profile: a resolution outside 0 to 8 becomes 3; the decimals of
// the %GC column stay within the four the Export page offers (a negative value becomes 0, a
// larger one 3).
int ResolutionFromProfile(int stored);
int GaitCycleDecimalsFromProfile(int stored);
constexpr int kMaxGaitCycleDecimals = 3;

// How a listed file opens on a double-click.
enum class ViewerLaunch {
    OpenByAssociation, // no viewer is set up: the desktop's handler opens the file
    NotFound,          // the viewer set up is no executable file: "Could not find ..."
    Start              // the viewer starts with the file's path as its one argument
};
// exe: the machine-wide Exe value of the viewer (none when missing); executable: whether it
// names an executable regular file.
ViewerLaunch DecideViewerLaunch(const std::optional<std::string> &exe, bool executable);
// The viewer as the settings set it up, opened once: what a double-click does, and the program
// file to start when that is Start.
struct ViewerProgram
{
    ViewerLaunch launch = ViewerLaunch::OpenByAssociation;
    platform::CProgramFile program; // open only for Start
};
// The machine-wide Exe value of the viewer, taken only from a store file that no one but the
// user or root can change, and the program it names opened and checked once through its
// descriptor (platform/base/TrustedPath.h: the file, every folder from "/" down, any link on the
// way), so that what starts is the very file checked. A program that someone else could change,
// or a missing name in a folder someone else could add it to, is not run: the file opens as when
// no viewer is set up. A name missing where no one else could add it is reported as not found.
ViewerProgram ViewerProgramFromSettings();

} // namespace gaitsmith
