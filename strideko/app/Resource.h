// Strideko's resource numbers: menus, dialogs, strings, commands and controls.
#pragma once

#include "common/ProfileNames.h"
#include "platform/ui/AfxIds.h"

namespace strideko {

using platform::UINT;

// The main frame and the two document types (menu, icon, document string).
constexpr UINT IDR_MAINFRAME = 128;
constexpr UINT IDR_SKXLSTYPE = 129;
constexpr UINT IDR_GCDTYPE = 130;
// The Edit button's popup of the Configuration dialog.
constexpr UINT IDR_MAPPING_EDIT = 166;

// Bitmap: the header sort marks on magenta.
constexpr UINT IDB_SORTMARKS = 143;

// Dialogs.
constexpr UINT IDD_ABOUTBOX = 100;
constexpr UINT IDD_XLS_FORM = 101;
constexpr UINT IDD_PROGRESS = 102;
constexpr UINT IDD_XLS_VARIABLE = 131;
constexpr UINT IDD_SELECT_CYCLES = 132;
constexpr UINT IDD_OPTIONS = 133;
constexpr UINT IDD_INVERT_DATA = 135;
constexpr UINT IDD_CONFIGURATION = 168;
constexpr UINT IDD_DATA_VARIABLE = 175;

// Strings.
constexpr UINT IDS_PROGRESS_CAPTION = 103;
constexpr UINT IDS_VERSION = 32773;

// The program's own commands.
constexpr UINT ID_TOOLS_CONFIGURATION = 32771;
constexpr UINT ID_MAPPING_ADD = 32772;
constexpr UINT ID_BATCH_EXPORT = 32774;
constexpr UINT ID_VIEW_GCD_NAMES = 32775;
constexpr UINT ID_VIEW_LOG_FILE = 32776;
constexpr UINT ID_VIEW_CLEAR_LOG = 32777;
constexpr UINT ID_TOOLS_OPTIONS = 32778;
constexpr UINT ID_TOOLS_INVERT_DATA = 32779;
constexpr UINT ID_FILE_EXPORT = 32780;
constexpr UINT ID_VIEW_LOCK_CHANNELS = 32781;
constexpr UINT ID_TOOLS_CONVERT_TYPE = 32782;
constexpr UINT ID_MAPPING_DELETE = 32876;

// Controls of the spreadsheet form.
constexpr int IDC_FORM_SIZE = 1000;
constexpr int IDC_SAMPLE_LIST = 1001;
constexpr int IDC_HEADER_LIST = 1002;
constexpr int IDC_CHANNEL_PLOT = 1003;
constexpr int IDC_CHANNEL_COMBO = 1009;
constexpr int IDC_INVERT_BUTTON = 1014;

// Controls of the progress dialog.
constexpr int IDC_PROGRESS_BAR = 1003;
constexpr int IDC_PROGRESS_PERCENT = 1004;
constexpr int IDC_PROGRESS_STATUS = 1005;
constexpr int IDC_TARGET_FILE = 1006;
constexpr int IDC_SOURCE_FILE = 1007;

// Select Cycles, Invert Data, Options, About.
constexpr int IDC_LEFT_CYCLES = 1006;
constexpr int IDC_RIGHT_CYCLES = 1007;
constexpr int IDC_INVERT_LIST = 1013;
constexpr int IDC_OPTION_CLEAR_LOG = 1008;
constexpr int IDC_OPTION_GCD_NAMES = 1009;
constexpr int IDC_ABOUT_MAKER = 1010;
constexpr int IDC_ABOUT_TITLE = 1011;
constexpr int IDC_ABOUT_VERSION = 1012;
constexpr int IDC_ABOUT_ICON = 1013;

// The mapping editor.
constexpr int IDC_CONFIG_PATH = 1009;
constexpr int IDC_CONFIG_BROWSE = 1011;
constexpr int IDC_CONFIG_LIST = 1205;
constexpr int IDC_CONFIG_EDIT = 1232;
constexpr int IDC_GCD_NAME = 1233;
constexpr int IDC_POINTS = 1236;
constexpr int IDC_DIMENSIONS = 1237;
constexpr int IDC_DIMENSIONS_CHANGE = 1238;
constexpr int IDC_XLS_VARIABLES = 1240;
constexpr int IDC_XLS_NAME = 1005;
constexpr int IDC_XLS_FACTOR = 1007;

// Profile sections and values.
using common::kSectionSettings;
inline constexpr const char *kSectionFiles = "Files";
inline constexpr const char *kSectionBars = "Control Bars";
inline constexpr const char *kEntryShowGcdNames = "OptionXlsShowGcdNames";
inline constexpr const char *kEntryClearLog = "ClearLog";
inline constexpr const char *kEntryLockChannels = "LockChannelSelection";
inline constexpr const char *kEntryMappingFile = "Xls2Gcd";
using common::kEntryStartDir;
// One name for the Batch Export folder, read and written (the profile's names keep their case).
inline constexpr const char *kEntryXlsFolder = "XLSFileLocation";
inline constexpr const char *kEntryMappingFolder = "Xls2GcdFiles";
inline constexpr const char *kEntryConfigSort = "DlgXls2Gcd";
// The direction of the Configuration dialog's sort (1 ascending); when it was never written, the
// column's value read with the default 1 stands for it, as it did before the choice was kept.
inline constexpr const char *kEntryConfigSortAscending = "DlgXls2GcdAscending";
inline constexpr const char *kEntryWindowPos = "WindowPos";

} // namespace strideko
