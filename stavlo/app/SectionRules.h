// The editor's rules for sections, apart from any window: the checks of the section dialogs with
// their messages, building new sections, Delete and Fill, which pane shows a section, and the
// kept column widths of the table.
#pragma once

#include "stavlo/CGcd.h"
#include "stavlo/CGcdData.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace stavlo {

// Dimensions are 1 to 65,535 (they are kept in 16 bits); a file averages at most 255 files.
constexpr long long kMaxDimension = 65535;
constexpr unsigned kMaxFilesInAverage = 255;
// The values one section may hold (256 MB of floats).
constexpr long long kMaxSectionValues = 64LL * 1024 * 1024;

inline constexpr const char *kMsgNameEmpty = "The section name cannot be empty";
inline constexpr const char *kMsgNameDash = "You cannot have the - character in the section name";
inline constexpr const char *kMsgNameBlank =
    "You cannot have blanks in the section name, since the file would not read it back";
inline constexpr const char *kMsgNameExists =
    "The new name already exists in the DST file.  Please choose another name";
inline constexpr const char *kMsgSamplesZero = "The number of samples must be more than zero";
inline constexpr const char *kMsgFilesZero =
    "The number of files in average needs to be more than zero";
inline constexpr const char *kMsgFilesTooMany =
    "The number of files in average cannot be more than 255";
inline constexpr const char *kMsgDimension = "Only positive numeric values are allowed";
inline constexpr const char *kMsgNoLines = "You need to have at least one item in the data box";
inline constexpr const char *kMsgMoreThanOneColumn =
    "The copied data has more than one column.  Please copy only one column";
inline constexpr const char *kMsgTextLine =
    "A line of a text section cannot be empty or begin with ! or $, since the file would not "
    "read it back";
inline constexpr const char *kMsgGridSize =
    "The copied data has to have the same number of rows and columns as the data being edited";
inline constexpr const char *kMsgDeleteAllFrames = "You cannot delete all the frames";
inline constexpr const char *kMsgDeleteNone = "You need to select at least one row to be deleted";
inline constexpr const char *kMsgFillTooFew =
    "Delete and Fill needs at least two samples that are not selected";
inline constexpr const char *kMsgNoMemory = "There is not enough memory for the section";

// True when a section of the file has the name (without regard to letter case).
bool SectionNameExists(const CGcd &gcd, std::string_view name);

// A typed dimension: the integer value of its leading digits when the trimmed text is numeric
// and that value is 1 to 65,535; nothing otherwise (kMsgDimension). Empty text is no entry.
std::optional<int> DimensionEntry(std::string_view text);

struct NewNumericFields
{
    std::string name;
    bool average = false;
    unsigned filesInAverage = 0;
    unsigned samples = 51;
    std::vector<int> dims;
};
// The message that refuses the Add Numeric Section fields, in the dialog's order, or empty.
std::string CheckNewNumeric(const CGcd &gcd, NewNumericFields &fields);
// Values per row of a numeric section: the product of the dimensions (below 1 counts as 1),
// doubled when averaged; in 64 bits.
long long ValuesPerRow(const std::vector<int> &dims, bool average);

// The message that refuses the Add Text Section name and lines, or empty; trims the name.
std::string CheckNewTextSection(const CGcd &gcd, std::string &name,
                                const std::vector<std::string> &lines);
// A text section's line that would read back as it is.
bool IsWritableTextLine(std::string_view line);

enum class RenameCheck { Accept, NoChange, Refuse };
// The Section Name check: the new name (trimmed), the outcome and the refusal's message.
RenameCheck CheckSectionName(const CGcd &gcd, const std::string &oldName, std::string &newName,
                             std::string &message);

// New sections as the Add commands make them (values zero, lines to be written from them).
std::unique_ptr<CGcdData> MakeNumericSection(const NewNumericFields &fields);
std::unique_ptr<CGcdData> MakeTextSection(const std::string &name,
                                          const std::vector<std::string> &lines);

enum class FillResult { Filled, Nothing, TooFewKnots };
// Replaces the selected samples of every shown column by the clamped spline (end slopes 0)
// through the samples that are not selected, each stored through its "%.8f" text. Samples
// outside the section are left out. Nothing without a numeric section of two samples or more
// and a selected sample inside it; refused with fewer than two samples left as knots.
FillResult DeleteAndFill(CGcdData &section, const std::vector<int> &selected);

enum class PaneKind { Table, Plot };
// The right pane for a section (none, text, numeric) with plots on or off.
PaneKind PaneFor(const CGcdData *section, bool plots);
// The visible window kept when it lies inside the N samples (first < last), else all of them.
void KeepWindow(int &first, int &last, int samples);

// The kept width of a table column: missing text gives 250, and a width below 25 or above 1000
// (text that is no number reads 0) gives 300.
int ColumnWidthFromText(const std::optional<std::string> &text);
// The value name of column col of table mode mode: "list%d%d".
std::string ColumnWidthKey(int mode, int col);

} // namespace stavlo
