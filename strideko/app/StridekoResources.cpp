// Strideko's resources as tables: strings, menus 128, 129 and 166, accelerators, toolbar 128.
#include "strideko/app/CStridekoApp.h"
#include "strideko/app/Resource.h"

#include "common/SharedImages.h"
#include "platform/ui/AfxImages.h"

#include <QKeySequence>
#include <QPainter>
#include <QPolygon>

namespace strideko {

using namespace platform;

namespace {

// The program's own strings; the framework's texts answer for the standard commands.
const std::pair<UINT, const char *> kStrings[] = {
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

MenuItemDef Separator()
{
    return MenuItemDef{};
}

MenuItemDef HelpMenu()
{
    return {"&Help",
            0,
            {{"&Help Topics", ID_HELP_FINDER}, Separator(), {"&About Strideko...", ID_APP_ABOUT}}};
}

MenuItemDef BatchMenu()
{
    return {"Batch Export", 0, {{"XLS To GCD...\tCtrl+B", ID_BATCH_EXPORT}}};
}

MenuDef MainMenu()
{
    return {{"&File",
             0,
             {{"&Open...\tCtrl+O", ID_FILE_OPEN},
              Separator(),
              {"Recent File", ID_FILE_MRU_FILE1},
              Separator(),
              {"E&xit", ID_APP_EXIT}}},
            {"&View",
             0,
             {{"&Toolbar", ID_VIEW_TOOLBAR},
              {"&Status Bar", ID_VIEW_STATUS_BAR},
              Separator(),
              {"Lock Channel Selection", ID_VIEW_LOCK_CHANNELS},
              Separator(),
              {"&Log File...", ID_VIEW_LOG_FILE},
              {"&Clear Log File", ID_VIEW_CLEAR_LOG}}},
            {"&Tools",
             0,
             {{"Configuration...", ID_TOOLS_CONFIGURATION},
              BatchMenu(),
              Separator(),
              {"&Options...", ID_TOOLS_OPTIONS}}},
            HelpMenu()};
}

MenuDef XlsMenu()
{
    return {{"&File",
             0,
             {{"&Open...\tCtrl+O", ID_FILE_OPEN},
              {"&Close", ID_FILE_CLOSE},
              Separator(),
              {"&Export...\tCtrl + E", ID_FILE_EXPORT},
              Separator(),
              {"&Save\tCtrl + S", ID_FILE_SAVE},
              Separator(),
              {"Recent File", ID_FILE_MRU_FILE1},
              Separator(),
              {"E&xit", ID_APP_EXIT}}},
            {"&View",
             0,
             {{"&Toolbar", ID_VIEW_TOOLBAR},
              {"&Status Bar", ID_VIEW_STATUS_BAR},
              Separator(),
              {"Show &GCD Names", ID_VIEW_GCD_NAMES},
              {"Lock Channel Selection", ID_VIEW_LOCK_CHANNELS},
              Separator(),
              {"&Log File...", ID_VIEW_LOG_FILE},
              {"&Clear Log File", ID_VIEW_CLEAR_LOG}}},
            {"&Tools",
             0,
             {{"Configuration...", ID_TOOLS_CONFIGURATION},
              BatchMenu(),
              Separator(),
              {"&Invert Data...\tCtrl + I", ID_TOOLS_INVERT_DATA},
              {"&Convert Type\tCtrl + T", ID_TOOLS_CONVERT_TYPE},
              Separator(),
              {"&Options...", ID_TOOLS_OPTIONS}}},
            {"&Window",
             0,
             {{"&Cascade", ID_WINDOW_CASCADE},
              {"&Tile", ID_WINDOW_TILE_HORZ},
              {"", ID_MENU_WINDOW_LIST}}},
            HelpMenu()};
}

// Icon 128, on the 32-unit square: the converter: a sheet's grid and the curve it becomes.
void DrawProgramIcon(QPainter &p)
{
    const QPen white(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    AfxDrawIconTile(p, QColor(20, 140, 150));
    p.setPen(QPen(Qt::white, 1.2));
    p.setBrush(QColor(255, 255, 255, 60));
    p.drawRect(QRectF(5, 6, 11, 20));
    for (double y = 11; y < 26; y += 5)
        p.drawLine(QPointF(5, y), QPointF(16, y));
    p.drawLine(QPointF(10.5, 6), QPointF(10.5, 26));
    p.setPen(white);
    p.setBrush(Qt::NoBrush);
    p.drawPath(AfxWavePath(17, 28, 16, 6, 1.0));
}

} // namespace

void RegisterStridekoResources(CStridekoApp &app)
{
    for (const auto &[id, text] : kStrings)
        app.SetString(id, QString::fromUtf8(text));
    app.SetMenu(IDR_MAINFRAME, MainMenu());
    app.SetMenu(IDR_SKXLSTYPE, XlsMenu());
    app.SetMenu(IDR_GCDTYPE, XlsMenu());
    app.SetMenu(IDR_MAPPING_EDIT,
                {{"Edit", 0, {{"&Add", ID_MAPPING_ADD}, {"&Delete", ID_MAPPING_DELETE}}}});
    app.SetAccelerators(IDR_MAINFRAME, {{QKeySequence("Ctrl+B"), ID_BATCH_EXPORT},
                                        {QKeySequence("Ctrl+E"), ID_FILE_EXPORT},
                                        {QKeySequence("Ctrl+I"), ID_TOOLS_INVERT_DATA},
                                        {QKeySequence("Ctrl+O"), ID_FILE_OPEN},
                                        {QKeySequence("Ctrl+S"), ID_FILE_SAVE},
                                        {QKeySequence("Ctrl+T"), ID_TOOLS_CONVERT_TYPE},
                                        {QKeySequence(Qt::Key_F1), ID_HELP},
                                        {QKeySequence(Qt::SHIFT | Qt::Key_F1), ID_CONTEXT_HELP},
                                        {QKeySequence(Qt::Key_F6), ID_NEXT_PANE},
                                        {QKeySequence(Qt::SHIFT | Qt::Key_F6), ID_PREV_PANE}});
    app.SetToolBar(IDR_MAINFRAME, {ID_FILE_OPEN, ID_FILE_SAVE, 0, ID_APP_ABOUT, ID_CONTEXT_HELP});
    // Image 2: no mark.
    app.SetBitmap(IDB_SORTMARKS, [] { return common::SortMarksBitmap(3); });
    app.SetIcon(IDR_MAINFRAME, &DrawProgramIcon);
}

} // namespace strideko
