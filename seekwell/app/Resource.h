// Seekwell's resource numbers: menus, dialogs, strings, commands and controls.
#pragma once

#include "common/ProfileNames.h"
#include "platform/ui/AfxIds.h"

namespace seekwell {

using platform::UINT;

// Menu, toolbar, accelerators and icon of the main window (no document open).
constexpr UINT IDR_MAINFRAME = 128;
// Menu and document string of the search document.
constexpr UINT IDR_SEARCHTYPE = 129;

// Bitmap: the header sort marks on magenta.
constexpr UINT IDB_SORTMARKS = 143;

// Dialogs.
constexpr UINT IDD_ABOUTBOX = 100;
constexpr UINT IDD_SEEKWELL_FORM = 101;
constexpr UINT IDD_PROGRESS = 108;
constexpr UINT IDD_HEADER_SEARCH = 130;
constexpr UINT IDD_EVENT_SEARCH = 131;
constexpr UINT IDD_GROUP_SEARCH = 132;
constexpr UINT IDD_PARAM_SEARCH = 133;

// Strings.
constexpr UINT IDS_PROGRESS_CAPTION = 104;

// The program's own commands.
constexpr UINT ID_HOME_PAGE = 32771;

// Controls of the search form.
constexpr int IDC_FOLDER = 1000;
constexpr int IDC_BROWSE = 1001;
constexpr int IDC_FIND = 1002;
constexpr int IDC_RESULTS = 1003;
constexpr int IDC_FILTER = 1004;
constexpr int IDC_GRIP = 1005;
constexpr int IDC_WIZARD = 1006;
constexpr int IDC_STATUS_LINE = 1007;
constexpr int IDC_SUBFOLDERS = 1008;

// Controls of the wizard dialogs.
constexpr int IDC_HEADER_ITEM = 1009;
constexpr int IDC_HEADER_VALUE = 1011;
constexpr int IDC_HEADER_OP = 1012;
constexpr int IDC_EVENTS_PRESENT = 1013;
constexpr int IDC_EXISTS = 1014;
constexpr int IDC_GROUP_NAME = 1015;
constexpr int IDC_PARAM_NAME = 1016;
constexpr int IDC_PARAM_GROUP = 1017;
constexpr int IDC_DIVIDER = 1018;
constexpr int IDC_PARAM_DATA = 1019;
constexpr int IDC_LIMIT_ANALOG = 1020;
constexpr int IDC_LIMIT_MARKERS = 1021;
constexpr int IDC_LIMIT_VALUE = 1022;
constexpr int IDC_LIMIT = 1023;
constexpr int IDC_LIMIT_NONE = 1024;

// Controls of the About box.
constexpr int IDC_HOME_LINK = 1023;
constexpr int IDC_ABOUT_VERSION = 1084;
constexpr int IDC_ABOUT_COPYRIGHT = 1085;
constexpr int IDC_ABOUT_INFO = 1087;
constexpr int IDC_ABOUT_ICON = 1088;
constexpr int IDC_ABOUT_LABEL = 1089;

// Profile sections and entries.
using common::kSectionSettings;
inline constexpr const char *kSectionWizard = "Wizard";

// The known-names file, kept in the user's folder of the program.
inline constexpr const char *kKnownNamesFile = "seekwell.ini";

} // namespace seekwell
