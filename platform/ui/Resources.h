// What a program's resource script held, as tables the program registers with its application
// object: menus, accelerator tables and toolbars by resource number.
#pragma once

#include "platform/ui/AfxIds.h"

#include <QKeySequence>
#include <QString>

#include <vector>

namespace platform {

// A menu item; id 0 with no text is a separator, an item with items is a popup. The ids
// ID_FILE_MRU_FILE1 and ID_MENU_WINDOW_LIST stand where the framework lists the recent files
// and the open windows. Text after "\t" names the accelerator and is not part of the label.
struct MenuItemDef
{
    QString text;
    UINT id = 0;
    std::vector<MenuItemDef> items{};
};
using MenuDef = std::vector<MenuItemDef>;

struct AccelDef
{
    QKeySequence key;
    UINT id;
};
using AccelTable = std::vector<AccelDef>;

// Toolbar buttons by command id; 0 is a separator.
using ToolBarDef = std::vector<UINT>;

// Picture resources, drawn by the framework (AfxImages.h). Numbers are per program, as in their
// resource scripts: the same number may name different pictures in two programs.
// Icons: 128 is every program's own; Kinora's DST/GCD and C3D windows have 129 and 130.
// Kinora, Stavlo: file, text section, numeric section (18 x 18 each).
constexpr UINT IDB_SECTIONTREE = 132;
// Kinora: the seven 16 x 16 images of the C3D and PRM trees.
constexpr UINT IDB_C3DTREE = 133;
// Gaitsmith: the hot images of toolbar 128 (16 x 16 each).
constexpr UINT IDB_TOOLBARHOT = 133;
// Kinora, Stavlo: the colour swatch, whose white pixels take the colour.
constexpr UINT IDB_SWATCH = 134;
// Strideko, Seekwell: the header sort marks on magenta.
constexpr UINT IDB_SORTMARKS = 143;
// Kinora, Stavlo: the cursor shown while a range bar's window is dragged.
constexpr UINT IDC_MOVEWINDOW = 136;

} // namespace platform
