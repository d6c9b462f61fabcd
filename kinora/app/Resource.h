// Kinora's resource numbers: commands, strings, menus, dialogs and controls.
#pragma once

#include "common/ProfileNames.h"
#include "platform/ui/AfxIds.h"

namespace kinora {

using platform::UINT;

// Resources of the main frame and the three document types (menu, icon, document string).
constexpr UINT IDR_MAINFRAME = 128;
constexpr UINT IDR_DSTTYPE = 129;
constexpr UINT IDR_C3DTYPE = 130;
constexpr UINT IDR_PRMTYPE = 131;

// Bitmaps: the DST/GCD tree's file, text and numeric sections (18 x 18); the seven 16 x 16
// images of the C3D and PRM trees; the colour swatch, whose white pixels take the colour.
constexpr UINT IDB_SECTIONTREE = 132;
constexpr UINT IDB_C3DTREE = 133;
constexpr UINT IDB_SWATCH = 134;

// Dialogs.
constexpr UINT IDD_ABOUTBOX = 100;
constexpr UINT IDD_PROGRESS = 108;

// Strings.
constexpr UINT IDS_PROGRESS_CAPTION = 104;
constexpr UINT IDS_VERSION = 105;

// The program's own commands.
constexpr UINT ID_VIEW_PLOTS = 32771;
constexpr UINT ID_VIEW_SCALE = 32773;
constexpr UINT ID_VIEW_OPTIONS = 32774;
constexpr UINT ID_VIEW_OPTIONS_DOC = 32776;
constexpr UINT ID_HOME_PAGE = 32777;
constexpr UINT ID_ZOOM_IN_VERT = 32778;
constexpr UINT ID_ZOOM_OUT_VERT = 32779;
constexpr UINT ID_ZOOM_IN_HORZ = 32780;
constexpr UINT ID_ZOOM_OUT_HORZ = 32781;
constexpr UINT ID_SET_VERTICAL_RANGE = 32782;
constexpr UINT ID_VIEW_NEXT = 32783;
constexpr UINT ID_VIEW_PREVIOUS = 32784;
constexpr UINT ID_VIEW_INTERPOLATE = 32785;
constexpr UINT ID_VIEW_EVENTS = 32786;

// Controls of the Options sheet's pages (Colors, DST, C3D).
constexpr int IDC_COLOR_BUTTON = 1015;
constexpr int IDC_ELEMENTS = 1018;
constexpr int IDC_WINDOWS_COLORS = 1028;
constexpr int IDC_DST_PLOTS = 1000;
constexpr int IDC_DST_SIZE = 1001;
constexpr int IDC_DST_SMOOTH = 1011;
constexpr int IDC_C3D_PLOTS = 1006;
constexpr int IDC_C3D_SIZE = 1007;
constexpr int IDC_C3D_SCALE = 1008;
constexpr int IDC_C3D_EVENTS = 1009;
constexpr int IDC_C3D_SMOOTH = 1012;
constexpr int IDC_EVENT_CHOOSER = 1014;
constexpr int IDC_EVENT_BUTTON = 1017;

// Controls of the C3D group and parameter panels.
constexpr int IDC_LOCKED = 1000;
constexpr int IDC_NAME = 1001;
constexpr int IDC_NUMBER = 1002;
constexpr int IDC_DESCRIPTION = 1003;
constexpr int IDC_VALUES = 1011;
constexpr int IDC_TEXT = 1035;

// Settings: the profile's sections and values, the programs' shared names.
using common::kEntryStartDir;
using common::kSectionColor;
using common::kSectionSettings;
using common::kSectionView;

} // namespace kinora
