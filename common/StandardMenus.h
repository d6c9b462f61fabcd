// The menus, keys and strings the programs' resources share: the standard File, View, Window and
// Help menus built from each program's own items, the help and pane keys that follow each
// program's accelerators, and the registering of a program's string table.
#pragma once

#include "platform/ui/Resources.h"

#include <QString>

#include <span>
#include <utility>
#include <vector>

namespace platform {
class CWinApp;
}

namespace common {

using platform::MenuItemDef;
using platform::UINT;

// A separator between menu items.
MenuItemDef MenuSeparator();

// The standard commands' items as every program's menus name them.
MenuItemDef FileNewItem();
MenuItemDef FileOpenItem();
MenuItemDef FileCloseItem();
MenuItemDef PrintSetupItem();
MenuItemDef EditCopyItem();

// File: the program's items, then the recent files and Exit, each after a separator.
MenuItemDef FileMenu(std::vector<MenuItemDef> items);
// File of a document window: New (when bNew), Open, Close, Save and Save As, the printing
// commands, then the recent files and Exit.
MenuItemDef DocumentFileMenu(bool bNew);
// View: the toolbar and the status bar, then (after a separator, when there are any) the
// program's items.
MenuItemDef ViewMenu(std::vector<MenuItemDef> items = {});
// Window: the program's first items, then Cascade, Tile, Arrange Icons and the open windows.
MenuItemDef WindowMenu(std::vector<MenuItemDef> first = {});
// Help: Help Topics, then (after a separator, when there are any) the program's links, then
// (after a separator) "About <program>...".
MenuItemDef HelpMenu(const QString &program, std::vector<MenuItemDef> links = {});

// The program's accelerators followed by the help keys (F1, Shift+F1) and, when bPanes, the
// keys that move between the panes (F6, Shift+F6).
platform::AccelTable WithStandardKeys(platform::AccelTable own, bool bPanes = true);

// A string table of a program's resources: resource number and its text in UTF-8.
using StringDef = std::pair<UINT, const char *>;
void SetStrings(platform::CWinApp &app, std::span<const StringDef> strings);

} // namespace common
