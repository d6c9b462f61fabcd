// The menus, keys and strings the programs' resources share.
#include "common/StandardMenus.h"

#include "platform/ui/CWinApp.h"

namespace common {

using namespace platform;

MenuItemDef MenuSeparator()
{
    // A default-constructed item is the separator.
    return MenuItemDef{};
}

MenuItemDef FileNewItem()
{
    // "&" marks the item's mnemonic letter, and the text after the tab names the key shown beside
    // the item.
    return {"&New\tCtrl+N", ID_FILE_NEW};
}

MenuItemDef FileOpenItem()
{
    return {"&Open...\tCtrl+O", ID_FILE_OPEN};
}

MenuItemDef FileCloseItem()
{
    return {"&Close", ID_FILE_CLOSE};
}

MenuItemDef PrintSetupItem()
{
    return {"P&rint Setup...", ID_FILE_PRINT_SETUP};
}

MenuItemDef EditCopyItem()
{
    return {"&Copy\tCtrl+C", ID_EDIT_COPY};
}

MenuItemDef FileMenu(std::vector<MenuItemDef> items)
{
    // The items vector is taken by value, so the fixed tail can be appended to it and the whole
    // vector moved into the menu: a separator, the recent-file slot, another separator, then Exit.
    items.insert(items.end(), {MenuSeparator(),
                               {"Recent File", ID_FILE_MRU_FILE1},
                               MenuSeparator(),
                               {"E&xit", ID_APP_EXIT}});
    // The popup itself carries id 0, with its items as children.
    return {"&File", 0, std::move(items)};
}

MenuItemDef DocumentFileMenu(bool bNew)
{
    std::vector<MenuItemDef> items;
    // Without bNew the menu starts at Open; everything after that is the same for every document
    // program.
    if (bNew)
        items.push_back(FileNewItem());
    items.insert(items.end(), {FileOpenItem(),
                               FileCloseItem(),
                               {"&Save\tCtrl+S", ID_FILE_SAVE},
                               {"Save &As...", ID_FILE_SAVE_AS},
                               MenuSeparator(),
                               {"&Print...\tCtrl+P", ID_FILE_PRINT},
                               {"Print Pre&view", ID_FILE_PRINT_PREVIEW},
                               PrintSetupItem()});
    // FileMenu appends the recent files and Exit after Print Setup.
    return FileMenu(std::move(items));
}

MenuItemDef ViewMenu(std::vector<MenuItemDef> items)
{
    std::vector<MenuItemDef> view = {{"&Toolbar", ID_VIEW_TOOLBAR},
                                     {"&Status Bar", ID_VIEW_STATUS_BAR}};
    // The separator is added only together with program items, so a bare View menu does not end in
    // a separator.
    if (!items.empty()) {
        view.push_back(MenuSeparator());
        view.insert(view.end(), items.begin(), items.end());
    }
    return {"&View", 0, std::move(view)};
}

MenuItemDef WindowMenu(std::vector<MenuItemDef> first)
{
    // The item with empty text and ID_MENU_WINDOW_LIST comes last, marking where the list of open
    // windows goes.
    first.insert(first.end(), {{"&Cascade", ID_WINDOW_CASCADE},
                               {"&Tile", ID_WINDOW_TILE_HORZ},
                               {"&Arrange Icons", ID_WINDOW_ARRANGE},
                               {"", ID_MENU_WINDOW_LIST}});
    return {"&Window", 0, std::move(first)};
}

MenuItemDef HelpMenu(const QString &program, std::vector<MenuItemDef> links)
{
    std::vector<MenuItemDef> help = {{"&Help Topics", ID_HELP_FINDER}, MenuSeparator()};
    // With no links, About follows the separator after Help Topics directly, so one separator lies
    // before About either way.
    if (!links.empty()) {
        help.insert(help.end(), links.begin(), links.end());
        help.push_back(MenuSeparator());
    }
    // The program name is joined into the text: "Viewer" gives "&About Viewer...".
    help.push_back({"&About " + program + "...", ID_APP_ABOUT});
    return {"&Help", 0, std::move(help)};
}

AccelTable WithStandardKeys(AccelTable own, bool bPanes)
{
    // The standard keys are appended after the program's own entries.
    own.push_back({QKeySequence(Qt::Key_F1), ID_HELP});
    own.push_back({QKeySequence(Qt::SHIFT | Qt::Key_F1), ID_CONTEXT_HELP});
    // With bPanes false, F6 and Shift+F6 are left out of the table.
    if (bPanes) {
        own.push_back({QKeySequence(Qt::Key_F6), ID_NEXT_PANE});
        own.push_back({QKeySequence(Qt::SHIFT | Qt::Key_F6), ID_PREV_PANE});
    }
    return own;
}

void SetStrings(CWinApp &app, std::span<const StringDef> strings)
{
    // Each text is converted from UTF-8 and registered under its number, in the order of the
    // table.
    for (const auto &[id, text] : strings)
        app.SetString(id, QString::fromUtf8(text));
}

} // namespace common
