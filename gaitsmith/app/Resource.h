// Gaitsmith's resource numbers: commands, strings, menus, dialogs and controls, and the names of
// its profile entries.
#pragma once

#include "common/ProfileNames.h"
#include "platform/ui/AfxIds.h"

namespace gaitsmith {

using platform::UINT;

constexpr UINT IDR_MAINFRAME = 128;
constexpr UINT IDR_CONTEXT_MENU = 106;

// Bitmap: the hot images of toolbar 128 (16 x 16 each).
constexpr UINT IDB_TOOLBARHOT = 133;

// Dialogs.
constexpr UINT IDD_ABOUTBOX = 100;
constexpr UINT IDD_PROGRESS = 102;
constexpr UINT IDD_OPTIONS_EXT = 105;
constexpr UINT IDD_EXPORT = 130;
constexpr UINT IDD_OPTIONS_EXPORT = 131;
constexpr UINT IDD_PROPERTIES = 135;
constexpr UINT IDD_AVERAGE = 136;

// Strings.
constexpr UINT IDS_PROGRESS_CAPTION = 103;
constexpr UINT IDS_OPTIONS_CAPTION = 104;
constexpr UINT IDS_VERSION = 105;
constexpr UINT IDS_FILES_PANE = 59142; // sizes status pane 1

// The program's own commands.
constexpr UINT ID_SELECT_DIRECTORY = 32771;
constexpr UINT ID_EXPORT = 32772;
constexpr UINT ID_OPTIONS = 32773;
constexpr UINT ID_CLEAR_LOG = 32774;
constexpr UINT ID_HOME_PAGE = 32775;
constexpr UINT ID_SELECT_ALL = 32776;
constexpr UINT ID_DESELECT_ALL = 32777;
constexpr UINT ID_SELECT = 32778;
constexpr UINT ID_DESELECT = 32779;
constexpr UINT ID_PROPERTIES = 32780;
constexpr UINT ID_AVERAGE_FILES = 32781;

// About box.
constexpr int IDC_ABOUT_ICON = 1000;
constexpr int IDC_ABOUT_TITLE = 1084;
constexpr int IDC_ABOUT_VERSION = 1089;

// Export dialog.
constexpr int IDC_DATA_FILES = 1000;
constexpr int IDC_MULTI_LIST = 1002;
constexpr int IDC_SINGLE_LIST = 1003;
constexpr int IDC_SIDE = 1007;

// Options pages.
constexpr int IDC_EXT_LIST = 1003;
constexpr int IDC_EXT_EDIT = 1004;
constexpr int IDC_EXT_ADD = 1005;
constexpr int IDC_EXT_DELETE = 1006;
constexpr int IDC_GC_DECIMALS = 1008;

// Properties dialog.
constexpr int IDC_PROP_SECTIONS = 1010;
constexpr int IDC_PROP_PATH = 1011;
constexpr int IDC_PROP_SIZE = 1012;
constexpr int IDC_PROP_CREATED = 1013;
constexpr int IDC_PROP_MODIFIED = 1014;
constexpr int IDC_PROP_ACCESSED = 1015;
constexpr int IDC_PROP_READONLY = 1016;
constexpr int IDC_PROP_ARCHIVE = 1017;
constexpr int IDC_PROP_SYSTEM = 1018;
constexpr int IDC_PROP_HIDDEN = 1019;
constexpr int IDC_PROP_HELP = 1020;

// Average Files dialog.
constexpr int IDC_AVG_FILES = 1021;
constexpr int IDC_AVG_REMOVE = 1022;
constexpr int IDC_AVG_ADD = 1023;
constexpr int IDC_AVG_RESOLUTION = 1024;
constexpr int IDC_AVG_REFERENCE = 1025;
constexpr int IDC_AVG_LEFT = 1026;
constexpr int IDC_AVG_RIGHT = 1027;
constexpr int IDC_AVG_COMBINE = 1028;

// The profile.
inline constexpr const char *kSectionExport = "Export";
inline constexpr const char *kSectionAverage = "Average";
inline constexpr const char *kSectionDlgAverage = "DlgAverage";
using common::kSectionSettings;
inline constexpr const char *kSectionExtensions = "Extensions";

// The machine-wide keys of the two programs.
inline constexpr const char *kGaitsmithKey = "Software\\KVQ\\Gaitsmith";
inline constexpr const char *kViewerKey = "Software\\KVQ\\Kinora";
// The program's file name, written beside its folder into the Exe value.
inline constexpr const char *kProgramFileName = "gaitsmith";

} // namespace gaitsmith
