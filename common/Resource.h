// The resource numbers of common's own dialogs and controls: the two Vertical Range dialogs and
// the progress dialog's status line, bar and percent label. The programs that show them keep
// these numbers free in their own resources.
#pragma once

#include "platform/ui/AfxIds.h"

namespace common {

using platform::UINT;

// Vertical Range of a channel or section.
constexpr UINT IDD_VERTICAL_RANGE = 137;
constexpr int IDC_USE_RANGE = 1037;
constexpr int IDC_MIN_LABEL = 1038;
constexpr int IDC_MIN_VALUE = 1039;
constexpr int IDC_MAX_LABEL = 1040;
constexpr int IDC_MAX_VALUE = 1041;
constexpr int IDC_RANGE_HELP = 1042;

// Vertical Range of a 3-D point, with the edit box and drop-down of its range list.
constexpr UINT IDD_MARKER_RANGE = 138;
constexpr int IDC_MARKER_USE_RANGE = 1008;
constexpr int IDC_MARKER_LIST = 1009;
constexpr int IDC_MARKER_HELP = 1010;
constexpr int IDC_MARKER_CELL_EDIT = 1182;
constexpr int IDC_MARKER_CELL_COMBO = 1183;

// The progress dialog, whatever the program's template around them.
constexpr int IDC_PROGRESS = 1003;
constexpr int IDC_PERCENT = 1004;
constexpr int IDC_STATUS = 1005;

} // namespace common
