// Strideko's resources as tables: strings, menus 128, 129 and 166, accelerators, toolbar 128.
#include "strideko/app/CStridekoApp.h"
#include "strideko/app/Resource.h"

#include "common/SharedImages.h"
#include "common/StandardMenus.h"
#include "platform/ui/AfxImages.h"

#include <QKeySequence>
#include <QPainter>
#include <QPolygon>

namespace strideko {

using namespace platform;
using namespace common;

namespace {

// The program's own strings; the framework's texts answer for the standard commands.
const StringDef kStrings[] = {
    {AFX_IDS_APP_TITLE, "Strideko"},
    {IDR_MAINFRAME, "Strideko"},
    {IDR_SKXLSTYPE, "\nSKXLS\nSKXLS\nSK XLS Document\n.xls\nSKXLS.Document\nSKXLS Document"},
    {IDR_GCDTYPE, "\nSKXLS\nSKXLS\nSK XLS Document\n.gcd\nSKXLS.Document\nSKXLS Document"},
    {IDS_PROGRESS_CAPTION, "Progress"},
    {IDS_VERSION, "1.100"},
    {ID_FILE_EXPORT, "Export the selected cycles to GCD files\nExport"},
    {ID_BATCH_EXPORT, "Export many spreadsheet files to GCD files\nBatch Export"},
    {ID_TOOLS_CONFIGURATION, "Edit the XLS to GCD variable mappings\nConfiguration"},
    {ID_TOOLS_INVERT_DATA, "Invert the data of chosen channels\nInvert Data"},
    {ID_TOOLS_CONVERT_TYPE, "Convert the file between type 2 and type 3\nConvert Type"},
    {ID_TOOLS_OPTIONS, "Change the application options\nOptions"},
    {ID_VIEW_GCD_NAMES, "Show the channels under their GCD names\nShow GCD Names"},
    {ID_VIEW_LOCK_CHANNELS, "Choose the same channel in every open file\nLock Channel Selection"},
    {ID_VIEW_LOG_FILE, "Open the log file\nLog File"},
    {ID_VIEW_CLEAR_LOG, "Empty the log file\nClear Log File"},
};

// Appends Lock Channel Selection, a separator, Log File and Clear Log File after the caller's
// items, so any item the caller passes comes first. The whole list then goes to ViewMenu. The main
// frame passes no items; the spreadsheet menu passes Show GCD Names.
MenuItemDef ChannelViewMenu(std::vector<MenuItemDef> first)
{
    first.insert(first.end(), {{"Lock Channel Selection", ID_VIEW_LOCK_CHANNELS},
                               MenuSeparator(),
                               {"&Log File...", ID_VIEW_LOG_FILE},
                               {"&Clear Log File", ID_VIEW_CLEAR_LOG}});
    return ViewMenu(std::move(first));
}

// Configuration and Batch Export always open the menu and Options always closes it. A document's
// own tools sit between the two, fenced by separators.
MenuItemDef ToolsMenu(std::vector<MenuItemDef> documentTools)
{
    std::vector<MenuItemDef> tools = {
        {"Configuration...", ID_TOOLS_CONFIGURATION},
        {"Batch Export", 0, {{"XLS To GCD...\tCtrl+B", ID_BATCH_EXPORT}}},
        MenuSeparator()};
    // With no document tools the group and its separator are skipped. The separator after Batch
    // Export then leads straight to Options, so no two separators ever follow each other.
    if (!documentTools.empty()) {
        tools.insert(tools.end(), documentTools.begin(), documentTools.end());
        tools.push_back(MenuSeparator());
    }
    tools.push_back({"&Options...", ID_TOOLS_OPTIONS});
    return {"&Tools", 0, std::move(tools)};
}

// The menu shown with no document open: File with only Open, View, Tools and Help. This gives the
// four titles the shell test expects.
MenuDef MainMenu()
{
    return {FileMenu({FileOpenItem()}), ChannelViewMenu({}), ToolsMenu({}),
            common::HelpMenu("Strideko")};
}

// Both document types use this menu. It adds Export and Save to File, the two conversion tools to
// Tools, and a Window menu. The Window menu's item with empty text carries the window-list command
// id.
MenuDef XlsMenu()
{
    return {FileMenu({FileOpenItem(),
                      FileCloseItem(),
                      MenuSeparator(),
                      {"&Export...\tCtrl + E", ID_FILE_EXPORT},
                      MenuSeparator(),
                      {"&Save\tCtrl + S", ID_FILE_SAVE}}),
            ChannelViewMenu({{"Show &GCD Names", ID_VIEW_GCD_NAMES}}),
            ToolsMenu({{"&Invert Data...\tCtrl + I", ID_TOOLS_INVERT_DATA},
                       {"&Convert Type\tCtrl + T", ID_TOOLS_CONVERT_TYPE}}),
            {"&Window",
             0,
             {{"&Cascade", ID_WINDOW_CASCADE},
              {"&Tile", ID_WINDOW_TILE_HORZ},
              {"", ID_MENU_WINDOW_LIST}}},
            common::HelpMenu("Strideko")};
}

// Icon 128, on the 32-unit square: the converter: a sheet's grid and the curve it becomes.
void DrawProgramIcon(QPainter &p)
{
    // The icon is drawn on the 32-unit square. The sheet is the rectangle from x 5 to 16 and y 6
    // to 26, and the wave is drawn to its right from x 17.
    const QPen white(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    AfxDrawIconTile(p, QColor(20, 140, 150));
    p.setPen(QPen(Qt::white, 1.2));
    p.setBrush(QColor(255, 255, 255, 60));
    p.drawRect(QRectF(5, 6, 11, 20));
    // The row lines fall at y 11, 16 and 21. The test y < 26 leaves out 26, which is already the
    // rectangle's bottom edge.
    for (double y = 11; y < 26; y += 5)
        p.drawLine(QPointF(5, y), QPointF(16, y));
    p.drawLine(QPointF(10.5, 6), QPointF(10.5, 26));
    p.setPen(white);
    // The brush is cleared so the wave path is stroked only and not filled with the translucent
    // white used for the sheet.
    p.setBrush(Qt::NoBrush);
    p.drawPath(AfxWavePath(17, 28, 16, 6, 1.0));
}

} // namespace

// Both spreadsheet types get the same menu. The Ctrl keys come from the accelerator table and not
// from the tab-separated menu text, which only displays them. Options has no entry in the table,
// so it has no shortcut.
void RegisterStridekoResources(CWinApp &app)
{
    SetStrings(app, kStrings);
    app.SetMenu(IDR_MAINFRAME, MainMenu());
    app.SetMenu(IDR_SKXLSTYPE, XlsMenu());
    app.SetMenu(IDR_GCDTYPE, XlsMenu());
    app.SetMenu(IDR_MAPPING_EDIT,
                {{"Edit", 0, {{"&Add", ID_MAPPING_ADD}, {"&Delete", ID_MAPPING_DELETE}}}});
    app.SetAccelerators(IDR_MAINFRAME,
                        WithStandardKeys({{QKeySequence("Ctrl+B"), ID_BATCH_EXPORT},
                                          {QKeySequence("Ctrl+E"), ID_FILE_EXPORT},
                                          {QKeySequence("Ctrl+I"), ID_TOOLS_INVERT_DATA},
                                          {QKeySequence("Ctrl+O"), ID_FILE_OPEN},
                                          {QKeySequence("Ctrl+S"), ID_FILE_SAVE},
                                          {QKeySequence("Ctrl+T"), ID_TOOLS_CONVERT_TYPE}}));
    app.SetToolBar(IDR_MAINFRAME, {ID_FILE_OPEN, ID_FILE_SAVE, 0, ID_APP_ABOUT, ID_CONTEXT_HELP});
    // Image 2: no mark.
    app.SetBitmap(IDB_SORTMARKS, [] { return common::SortMarksBitmap(3); });
    app.SetIcon(IDR_MAINFRAME, &DrawProgramIcon);
}

} // namespace strideko
