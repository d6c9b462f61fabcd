// Kinora's resources as tables: strings, menus 128 to 131, accelerator table 128, toolbar 128.
#include "kinora/app/CKinoraApp.h"
#include "kinora/app/Resource.h"

#include <QKeySequence>

namespace kinora {

using namespace platform;

namespace {

const std::pair<UINT, const char *> kStrings[] = {
    {AFX_IDS_APP_TITLE, "Kinora"},
    {IDR_MAINFRAME, "Kinora"},
    {IDR_DSTTYPE, "\nDst\nDst\nDST Files (*.dst,*.gcd)\n\nDst.Document\nDst Document"},
    {IDR_C3DTYPE, "\nC3d\nC3d\nAmass Files (*.c3d)\n.c3d\nC3d.Document\nC3d Document"},
    {IDR_PRMTYPE, "\nPrm\nPrm\nParameter Files (*.prm)\n.prm\nPrm.Document\nPrm Document"},
    {IDS_PROGRESS_CAPTION, "Kinora Progress"},
    {IDS_VERSION, "1.900"},
    {ID_FILE_OPEN, "Open an existing document\nOpen"},
    {ID_FILE_NEW, "Create a new document\nNew"},
    {ID_FILE_PRINT_SETUP, "Change the printer and printing options\nPrint Setup"},
    {ID_EDIT_COPY, "Copy the selection and put it on the Clipboard\nCopy"},
    {ID_VIEW_PLOTS, "View the data as plots\nView Plots"},
    {ID_VIEW_INTERPOLATE, "Interpolate the data between sample points\nInterpolate"},
    {ID_VIEW_EVENTS, "Show or Hide the events\nView Events"},
    {ID_ZOOM_IN_VERT, "Zoom In Vertically\nY Zoom In"},
    {ID_ZOOM_OUT_VERT, "Zoom out vertically\nY Zoom Out"},
    {ID_ZOOM_IN_HORZ, "Zoom In Horizontally\nX Zoom In"},
    {ID_ZOOM_OUT_HORZ, "Zoom Out Horizontally\nX Zoom Out"},
    {ID_SET_VERTICAL_RANGE,
     "Set the vertical range within which data should be viewed\nSet Vertical Range"},
    {ID_VIEW_NEXT, "View the Next plot\nNext"},
    {ID_VIEW_PREVIOUS, "View the previous plot\nPrevious"},
    {ID_VIEW_OPTIONS, "View the application options\nOptions"},
    {ID_VIEW_OPTIONS_DOC, "View the application options\nOptions"},
    {ID_HOME_PAGE, "Go to the Varnholt Home Page on the web\nKVQ Home"},
};

MenuItemDef Separator()
{
    return MenuItemDef{};
}

MenuItemDef HelpMenu()
{
    return {"&Help",
            0,
            {{"&Help Topics", ID_HELP_FINDER},
             Separator(),
             {"&KVQ Home Page", ID_HOME_PAGE},
             Separator(),
             {"&About Kinora...", ID_APP_ABOUT}}};
}

MenuItemDef DocumentFileMenu()
{
    return {"&File",
            0,
            {{"&New\tCtrl+N", ID_FILE_NEW},
             {"&Open...\tCtrl+O", ID_FILE_OPEN},
             {"&Close", ID_FILE_CLOSE},
             {"&Save\tCtrl+S", ID_FILE_SAVE},
             {"Save &As...", ID_FILE_SAVE_AS},
             Separator(),
             {"&Print...\tCtrl+P", ID_FILE_PRINT},
             {"Print Pre&view", ID_FILE_PRINT_PREVIEW},
             {"P&rint Setup...", ID_FILE_PRINT_SETUP},
             Separator(),
             {"Recent File", ID_FILE_MRU_FILE1},
             Separator(),
             {"E&xit", ID_APP_EXIT}}};
}

MenuItemDef EditMenu()
{
    return {"&Edit", 0, {{"&Copy\tCtrl+C", ID_EDIT_COPY}}};
}

MenuItemDef WindowMenu()
{
    return {"&Window",
            0,
            {{"&Cascade", ID_WINDOW_CASCADE},
             {"&Tile", ID_WINDOW_TILE_HORZ},
             {"&Arrange Icons", ID_WINDOW_ARRANGE},
             {"", ID_MENU_WINDOW_LIST}}};
}

std::vector<MenuItemDef> ZoomItems()
{
    return {{"Zoom &In Vertically", ID_ZOOM_IN_VERT},
            {"Zoom &Out Vertically", ID_ZOOM_OUT_VERT},
            {"Set &Vertical Range...", ID_SET_VERTICAL_RANGE},
            Separator(),
            {"Zoom I&n Horizontally", ID_ZOOM_IN_HORZ},
            {"Zoom O&ut Horizontally", ID_ZOOM_OUT_HORZ}};
}

MenuDef MainMenu()
{
    return {{"&File",
             0,
             {{"&Open...\tCtrl+O", ID_FILE_OPEN},
              {"P&rint Setup...", ID_FILE_PRINT_SETUP},
              Separator(),
              {"Recent File", ID_FILE_MRU_FILE1},
              Separator(),
              {"E&xit", ID_APP_EXIT}}},
            {"&View",
             0,
             {{"&Toolbar", ID_VIEW_TOOLBAR},
              {"&Status Bar", ID_VIEW_STATUS_BAR},
              Separator(),
              {"&Options...", ID_VIEW_OPTIONS}}},
            HelpMenu()};
}

MenuDef DstMenu()
{
    std::vector<MenuItemDef> view = {{"&Toolbar", ID_VIEW_TOOLBAR},
                                     {"&Status Bar", ID_VIEW_STATUS_BAR},
                                     Separator(),
                                     {"&Plots", ID_VIEW_PLOTS},
                                     {"Interpolate &between Samples", ID_VIEW_INTERPOLATE},
                                     Separator()};
    for (const MenuItemDef &item : ZoomItems())
        view.push_back(item);
    view.insert(view.end(), {Separator(),
                             {"Ne&xt\tPgDn", ID_VIEW_NEXT},
                             {"&Previous\tPgUp", ID_VIEW_PREVIOUS},
                             Separator(),
                             {"&Options...", ID_VIEW_OPTIONS}});
    return {DocumentFileMenu(), EditMenu(), {"&View", 0, view}, WindowMenu(), HelpMenu()};
}

MenuDef C3dMenu()
{
    std::vector<MenuItemDef> view = {{"&Toolbar", ID_VIEW_TOOLBAR},
                                     {"&Status Bar", ID_VIEW_STATUS_BAR},
                                     Separator(),
                                     {"S&cale Data", ID_VIEW_SCALE},
                                     {"&Plots", ID_VIEW_PLOTS},
                                     {"Interpolate &between Samples", ID_VIEW_INTERPOLATE},
                                     {"Events", ID_VIEW_EVENTS},
                                     Separator()};
    for (const MenuItemDef &item : ZoomItems())
        view.push_back(item);
    view.insert(view.end(), {Separator(), {"&Options...", ID_VIEW_OPTIONS_DOC}});
    return {DocumentFileMenu(), EditMenu(), {"&View", 0, view}, WindowMenu(), HelpMenu()};
}

MenuDef PrmMenu()
{
    return {DocumentFileMenu(),
            EditMenu(),
            {"&View",
             0,
             {{"&Toolbar", ID_VIEW_TOOLBAR},
              {"&Status Bar", ID_VIEW_STATUS_BAR},
              Separator(),
              {"&Options...", ID_VIEW_OPTIONS_DOC}}},
            WindowMenu(),
            HelpMenu()};
}

} // namespace

void RegisterKinoraResources(CKinoraApp &app)
{
    for (const auto &[id, text] : kStrings)
        app.SetString(id, QString::fromUtf8(text));
    app.SetMenu(IDR_MAINFRAME, MainMenu());
    app.SetMenu(IDR_DSTTYPE, DstMenu());
    app.SetMenu(IDR_C3DTYPE, C3dMenu());
    app.SetMenu(IDR_PRMTYPE, PrmMenu());
    // The context menu of the range strips over the C3D and DST plots.
    app.SetMenu(106, {{"Zoom",
                       0,
                       {{"Zoom In Vertically", ID_ZOOM_IN_VERT},
                        {"Zoom Out Vertically", ID_ZOOM_OUT_VERT},
                        Separator(),
                        {"Zoom In Horizontally", ID_ZOOM_IN_HORZ},
                        {"Zoom Out Horizontally", ID_ZOOM_OUT_HORZ},
                        Separator(),
                        {"Set &Vertical Range...", ID_SET_VERTICAL_RANGE}}}});
    app.SetAccelerators(IDR_MAINFRAME, {{QKeySequence("Ctrl+O"), ID_FILE_OPEN},
                                        {QKeySequence("Ctrl+N"), ID_FILE_NEW},
                                        {QKeySequence("Ctrl+S"), ID_FILE_SAVE},
                                        {QKeySequence("Ctrl+P"), ID_FILE_PRINT},
                                        {QKeySequence("Ctrl+C"), ID_EDIT_COPY},
                                        {QKeySequence(Qt::Key_PageDown), ID_VIEW_NEXT},
                                        {QKeySequence(Qt::Key_PageUp), ID_VIEW_PREVIOUS},
                                        {QKeySequence(Qt::Key_F1), ID_HELP},
                                        {QKeySequence(Qt::SHIFT | Qt::Key_F1), ID_CONTEXT_HELP},
                                        {QKeySequence(Qt::Key_F6), ID_NEXT_PANE},
                                        {QKeySequence(Qt::SHIFT | Qt::Key_F6), ID_PREV_PANE}});
    app.SetToolBar(IDR_MAINFRAME,
                   {ID_FILE_OPEN, ID_FILE_CLOSE, ID_FILE_PRINT_PREVIEW, ID_FILE_PRINT, 0,
                    ID_EDIT_COPY, 0, ID_APP_ABOUT, ID_CONTEXT_HELP});
}

} // namespace kinora
