// The framework's own command, control and resource numbers, and the flags the programs pass to
// its calls: message boxes, file dialogs, window placement, mouse notices, drawing, lists and
// static texts. The numbers are those the programs' resources were made with.
#pragma once

#include <cstdint>

namespace platform {

using UINT = unsigned int;
using BOOL = int;
constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

// Standard commands (57600 onward).
constexpr UINT ID_FILE_NEW = 57600;
constexpr UINT ID_FILE_OPEN = 57601;
constexpr UINT ID_FILE_CLOSE = 57602;
constexpr UINT ID_FILE_SAVE = 57603;
constexpr UINT ID_FILE_SAVE_AS = 57604;
constexpr UINT ID_FILE_PAGE_SETUP = 57605;
constexpr UINT ID_FILE_PRINT_SETUP = 57606;
constexpr UINT ID_FILE_PRINT = 57607;
constexpr UINT ID_FILE_PRINT_DIRECT = 57608;
constexpr UINT ID_FILE_PRINT_PREVIEW = 57609;
constexpr UINT ID_FILE_MRU_FILE1 = 57616;
constexpr UINT ID_FILE_MRU_LAST = 57631; // 16 entries at most
constexpr UINT ID_EDIT_CLEAR = 57632;
constexpr UINT ID_EDIT_COPY = 57634;
constexpr UINT ID_EDIT_CUT = 57635;
constexpr UINT ID_EDIT_PASTE = 57637;
constexpr UINT ID_EDIT_SELECT_ALL = 57642;
constexpr UINT ID_WINDOW_NEW = 57648;
constexpr UINT ID_WINDOW_ARRANGE = 57649;
constexpr UINT ID_WINDOW_CASCADE = 57650;
constexpr UINT ID_WINDOW_TILE_HORZ = 57651;
constexpr UINT ID_WINDOW_TILE_VERT = 57652;
constexpr UINT ID_APP_ABOUT = 57664;
constexpr UINT ID_APP_EXIT = 57665;
constexpr UINT ID_HELP_INDEX = 57666;
constexpr UINT ID_HELP_FINDER = 57667;
constexpr UINT ID_HELP_USING = 57668;
constexpr UINT ID_CONTEXT_HELP = 57669;
constexpr UINT ID_HELP = 57670;
constexpr UINT ID_DEFAULT_HELP = 57671;
constexpr UINT ID_NEXT_PANE = 57680;
constexpr UINT ID_PREV_PANE = 57681;
constexpr UINT ID_VIEW_TOOLBAR = 59392;
constexpr UINT ID_VIEW_STATUS_BAR = 59393;
// Status-bar indicators and the idle text.
constexpr UINT ID_INDICATOR_CAPS = 59137;
constexpr UINT ID_INDICATOR_NUM = 59138;
constexpr UINT ID_INDICATOR_SCRL = 59139;
constexpr UINT ID_SEPARATOR = 0;
constexpr UINT AFX_IDS_IDLEMESSAGE = 57345;
constexpr UINT AFX_IDS_APP_TITLE = 57344;
// The first window of a frame's client and the bars.
constexpr UINT AFX_IDW_PANE_FIRST = 59648;
constexpr UINT AFX_IDW_TOOLBAR = 59392;
constexpr UINT AFX_IDW_STATUS_BAR = 59393;
// Menu entries that the framework fills itself: the recent files and the list of windows.
constexpr UINT ID_MENU_WINDOW_LIST = 0xFFFF;
// The framework's own strings (AfxFrameworkStrings): the data-exchange messages, then the texts
// of the file dialogs, of untitled documents, of an empty recent-file list and of File New.
constexpr UINT AFX_IDP_PARSE_REAL = 61704;
constexpr UINT AFX_IDP_PARSE_INT = 61703;
constexpr UINT AFX_IDP_PARSE_INT_RANGE = 61705;
constexpr UINT AFX_IDP_PARSE_UINT = 61706;
constexpr UINT AFX_IDS_OPENFILE = 61441;
constexpr UINT AFX_IDS_SAVEFILE = 61442;
constexpr UINT AFX_IDS_ALLFILTER = 61443;
constexpr UINT AFX_IDS_UNTITLED = 61444;
constexpr UINT AFX_IDS_MRU_EMPTY = 61445;
constexpr UINT AFX_IDS_NEW_TYPE = 61446;
// A command, an open or a save that ran out of memory.
constexpr UINT AFX_IDP_FAILED_MEMORY_ALLOC = 61710;

// Dialog results and the standard buttons.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;
constexpr int IDHELP = 9;
constexpr int IDC_STATIC = -1;

// Message-box types.
constexpr UINT MB_OK = 0x0;
constexpr UINT MB_OKCANCEL = 0x1;
constexpr UINT MB_RETRYCANCEL = 0x5;
constexpr UINT MB_YESNO = 0x4;
constexpr UINT MB_YESNOCANCEL = 0x3;
constexpr UINT MB_ICONERROR = 0x10;
constexpr UINT MB_ICONSTOP = 0x10;
constexpr UINT MB_ICONQUESTION = 0x20;
constexpr UINT MB_ICONEXCLAMATION = 0x30;
constexpr UINT MB_ICONWARNING = 0x30;
constexpr UINT MB_ICONINFORMATION = 0x40;

// Alignment styles of static texts.
constexpr UINT SS_CENTER = 0x1;
constexpr UINT SS_RIGHT = 0x2;
constexpr UINT SS_CENTERIMAGE = 0x200;

// Flags of the open and save dialogs (CFileDialog).
constexpr UINT OFN_HIDEREADONLY = 0x4;
constexpr UINT OFN_OVERWRITEPROMPT = 0x2;
constexpr UINT OFN_FILEMUSTEXIST = 0x1000;
constexpr UINT OFN_PATHMUSTEXIST = 0x800;
constexpr UINT OFN_ALLOWMULTISELECT = 0x200;

// Show commands and placement flags of windows (WINDOWPLACEMENT).
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_MAXIMIZE = 3;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_SHOWMINNOACTIVE = 7;
constexpr int SW_RESTORE = 9;
constexpr int SW_FORCEMINIMIZE = 11;
constexpr UINT WPF_SETMINPOSITION = 0x1;
constexpr UINT WPF_RESTORETOMAXIMIZED = 0x2;

// Key and button state passed with mouse notices.
constexpr UINT MK_LBUTTON = 0x0001;
constexpr UINT MK_RBUTTON = 0x0002;
constexpr UINT MK_SHIFT = 0x0004;
constexpr UINT MK_CONTROL = 0x0008;
constexpr UINT MK_MBUTTON = 0x0010;

// Pen styles, text formats of DrawText and background modes of CDC.
constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;
constexpr int PS_DOT = 2;
constexpr UINT DT_LEFT = 0x0;
constexpr UINT DT_CENTER = 0x1;
constexpr UINT DT_RIGHT = 0x2;
constexpr UINT DT_VCENTER = 0x4;
constexpr UINT DT_BOTTOM = 0x8;
constexpr UINT DT_WORDBREAK = 0x10;
constexpr UINT DT_SINGLELINE = 0x20;
constexpr UINT DT_NOCLIP = 0x100;
constexpr UINT DT_NOPREFIX = 0x800;
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;
// What a clipping call leaves: no area, one rectangle, or more.
constexpr int RGN_ERROR = 0;
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
constexpr int COMPLEXREGION = 3;

// Device capabilities (CDC::GetDeviceCaps).
constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;

// Extended styles of report lists.
constexpr UINT LVS_EX_CHECKBOXES = 0x4;
constexpr UINT LVS_EX_TRACKSELECT = 0x8;
constexpr UINT LVS_EX_FULLROWSELECT = 0x20;
constexpr UINT LVS_EX_ONECLICKACTIVATE = 0x40;
constexpr UINT LVS_EX_FLATSB = 0x100;
// Which rectangle of a row GetItemRect gives: the whole row, or the first column's cell.
constexpr UINT LVIR_BOUNDS = 0;
constexpr UINT LVIR_LABEL = 2;
// Column alignment of report lists.
constexpr int LVCFMT_LEFT = 0;
constexpr int LVCFMT_RIGHT = 1;
constexpr int LVCFMT_CENTER = 2;
// Item states and searches of report lists.
constexpr UINT LVIS_FOCUSED = 0x1;
constexpr UINT LVIS_SELECTED = 0x2;
constexpr int LVNI_ALL = 0;
constexpr int LVNI_SELECTED = 2;
// Column widths fitted to the contents or to the header.
constexpr int LVSCW_AUTOSIZE = -1;
constexpr int LVSCW_AUTOSIZE_USEHEADER = -2;

} // namespace platform
