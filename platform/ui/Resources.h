// What a program's resource script held, as tables the program registers with its application
// object: menus, accelerator tables, toolbars and pictures by resource number.
#pragma once

#include "platform/ui/AfxIds.h"

#include <QKeySequence>
#include <QString>

#include <vector>

class QImage;
class QPainter;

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

// Pictures, drawn in code: a bitmap is a strip of equal images on its transparent colour; an
// icon is drawn on a 32-unit square at every size it is asked for (AfxImages.h).
using BitmapResource = QImage (*)();
using IconResource = void (*)(QPainter &);

// The cursor shown while a range bar's window is dragged.
constexpr UINT IDC_MOVEWINDOW = 136;

} // namespace platform
