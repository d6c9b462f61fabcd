// Stavlo's resource numbers: commands, strings, menus, dialogs and controls.
#pragma once

#include "common/ProfileNames.h"
#include "platform/ui/AfxIds.h"

namespace stavlo {

using platform::UINT;

// The main frame (menu 128, toolbar 128, accelerators 128) and the DST/GCD document type.
constexpr UINT IDR_MAINFRAME = 128;
constexpr UINT IDR_DSTTYPE = 129;

// Bitmaps: the tree's file, text and numeric sections (18 x 18); the colour swatch, whose white
// pixels take the colour.
constexpr UINT IDB_SECTIONTREE = 132;
constexpr UINT IDB_SWATCH = 134;

// Dialogs and property pages.
constexpr UINT IDD_ABOUTBOX = 100;
constexpr UINT IDD_PROGRESS = 102;
constexpr UINT IDD_PROP_COLORS = 104;
constexpr UINT IDD_PROP_GRAPH = 105;
constexpr UINT IDD_SECTION_NAME = 130;
constexpr UINT IDD_TEXT_SECTION = 133;
constexpr UINT IDD_ADD_NUMERIC = 134;
constexpr UINT IDD_EDIT_NUMERIC = 135;

// Strings.
constexpr UINT IDS_PROGRESS_CAPTION = 103;
constexpr UINT IDS_OPTIONS_CAPTION = 104;
constexpr UINT IDS_VERSION = 105;

// The program's own commands.
constexpr UINT ID_VIEW_PLOTS = 32771;
constexpr UINT ID_VIEW_OPTIONS = 32772;
constexpr UINT ID_EDIT_SECTION_NAME = 32773;
constexpr UINT ID_EDIT_ADD_TEXT = 32774;
constexpr UINT ID_EDIT_DELETE_SECTION = 32775;
constexpr UINT ID_EDIT_ADD_NUMERIC = 32777;
constexpr UINT ID_ZOOM_IN_VERT = 32778;
constexpr UINT ID_ZOOM_OUT_VERT = 32779;
constexpr UINT ID_ZOOM_IN_HORZ = 32780;
constexpr UINT ID_ZOOM_OUT_HORZ = 32781;
constexpr UINT ID_SET_VERTICAL_RANGE = 32782;
constexpr UINT ID_VIEW_NEXT = 32783;
constexpr UINT ID_VIEW_PREVIOUS = 32784;
constexpr UINT ID_EDIT_DELETE_FILL = 32785;
constexpr UINT ID_EDIT_CLEAR_SELECTION = 32786;
constexpr UINT ID_CAMARC_HELP = 32787;
constexpr UINT ID_HOME_PAGE = 32816;

// The list-style commands of the table pane.
constexpr UINT ID_VIEW_SMALLICON = 59408;
constexpr UINT ID_VIEW_LARGEICON = 59409;
constexpr UINT ID_VIEW_LIST = 59410;
constexpr UINT ID_VIEW_DETAILS = 59411;
constexpr UINT ID_VIEW_LINEUP = 59412;
constexpr UINT ID_VIEW_BYNAME = 59413;

// Controls of the plot view.
constexpr int IDC_WAVEFORM_PANE = 1036;
constexpr int IDC_VALUE_AXIS = 1040;
constexpr int IDC_SAMPLE_AXIS = 1041;
constexpr int IDC_PLOT_SLIDER = 1049;
constexpr int IDC_COLUMN_CHOOSER = 1031;

// Section Name (130).
constexpr int IDC_OLD_NAME = 1002;
constexpr int IDC_NEW_NAME = 1003;
constexpr int IDC_NAME_HELP = 1004;
// The in-place editors of the editable lists.
constexpr int IDC_CELL_EDIT = 1005;
constexpr int IDC_CELL_COMBO = 1006;
// Add or Edit Text Section (133).
constexpr int IDC_TEXT_NAME = 1008;
constexpr int IDC_TEXT_DATA = 1009;
constexpr int IDC_TEXT_ADD = 1011;
constexpr int IDC_TEXT_DELETE = 1012;
constexpr int IDC_TEXT_PASTE = 1013;
constexpr int IDC_TEXT_HELP = 1014;
// Add Numeric Section (134).
constexpr int IDC_NUM_NAME = 1015;
constexpr int IDC_NUM_DIMS = 1016;
constexpr int IDC_NUM_ADD = 1017;
constexpr int IDC_NUM_DELETE = 1018;
constexpr int IDC_NUM_AVERAGE = 1019;
constexpr int IDC_NUM_FILES = 1020;
constexpr int IDC_NUM_SAMPLES = 1021;
constexpr int IDC_NUM_HELP = 1022;
// Edit Numeric Section (135).
constexpr int IDC_EDIT_TITLE = 1023;
constexpr int IDC_EDIT_HELP = 1024;
constexpr int IDC_EDIT_ADD = 1025;
constexpr int IDC_EDIT_DELETE = 1026;
constexpr int IDC_EDIT_PASTE = 1027;
constexpr int IDC_EDIT_DATA = 1028;
// Colors page (104) and Graph page (105).
constexpr int IDC_PLOTS = 1000;
constexpr int IDC_PLOT_SIZE = 1001;
constexpr int IDC_COLOR_BUTTON = 1015;
constexpr int IDC_ELEMENTS = 1018;
constexpr int IDC_WINDOWS_COLORS = 1028;
constexpr int IDC_XAXIS = 1043;

// Settings: the profile's sections and values, the programs' shared names.
using common::kEntryStartDir;
using common::kSectionColor;
using common::kSectionSettings;
using common::kSectionView;

} // namespace stavlo
