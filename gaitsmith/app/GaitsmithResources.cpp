// Gaitsmith's resources as tables: strings, menus 128 and 106, accelerators 128, toolbar 128.
#include "gaitsmith/app/CGaitsmithApp.h"
#include "gaitsmith/app/Resource.h"

#include <QKeySequence>

namespace gaitsmith {

using namespace platform;

namespace {

const std::pair<UINT, const char *> kStrings[] = {
    {AFX_IDS_APP_TITLE, "Gaitsmith"},
    {IDR_MAINFRAME, "Gaitsmith\n\nWemb\n\n\nGaitsmith.Document\nGaitsmith Document"},
    {IDS_PROGRESS_CAPTION, "Gaitsmith Progress"},
    {IDS_OPTIONS_CAPTION, "Options"},
    {IDS_VERSION, "1.800"},
    {IDS_FILES_PANE, "1000Files"},
    {ID_SELECT_DIRECTORY, "Select the directory in which the DST files reside\nSelect Dir"},
    {ID_EXPORT, "Export the data to an ASCII file\nExport"},
    {ID_OPTIONS, "View the application options\nOptions"},
    {ID_CLEAR_LOG, "Clear the log associated with each file\nClear Log"},
    {ID_HOME_PAGE, "Takes you to the Home Page of Varnholt\nKVQ Home"},
    {ID_SELECT_ALL, "Select at the items in the list view\nSelect All"},
    {ID_DESELECT_ALL, "Deselect at the items in the list view\nDeselect All"},
    {ID_SELECT, "Select the selected files\nSelect"},
    {ID_DESELECT, "Deselect the selected items in the list\nDeselect"},
    {ID_PROPERTIES, "View the properties of the selected file\nProperties"},
    {ID_AVERAGE_FILES, "Average the selected data files\nAverage Files"},
    {ID_APP_ABOUT, "Display program information, version number and copyright\nAbout"},
    {ID_CONTEXT_HELP, "Display help for clicked on buttons, menus and windows\nHelp"},
};

MenuItemDef Separator()
{
    return MenuItemDef{};
}

MenuDef MainMenu()
{
    return {{"&File",
             0,
             {{"&Select Directory...\tCtrl+D", ID_SELECT_DIRECTORY},
              {"&Export...\tCtrl+E", ID_EXPORT},
              {"&Average Files...", ID_AVERAGE_FILES},
              {"&Properties...", ID_PROPERTIES},
              Separator(),
              {"E&xit", ID_APP_EXIT}}},
            {"&View",
             0,
             {{"&Toolbar", ID_VIEW_TOOLBAR},
              {"&Status Bar", ID_VIEW_STATUS_BAR},
              Separator(),
              {"Select &All\tCtrl+A", ID_SELECT_ALL},
              {"&Deselect All\tSHIFT+CTRL+A", ID_DESELECT_ALL},
              Separator(),
              {"Clear &Log", ID_CLEAR_LOG},
              {"&Options...", ID_OPTIONS}}},
            {"&Help",
             0,
             {{"&Help Topics", ID_HELP_FINDER},
              Separator(),
              {"&KVQ Home Page", ID_HOME_PAGE},
              {"&About Gaitsmith...", ID_APP_ABOUT}}}};
}

MenuDef ContextMenu()
{
    return {{"",
             0,
             {{"Se&lect Directory...\tCtrl+D", ID_SELECT_DIRECTORY},
              {"&Export...\tCtrl+E", ID_EXPORT},
              Separator(),
              {"&Select", ID_SELECT},
              {"&Deselect", ID_DESELECT},
              Separator(),
              {"&Clear Log", ID_CLEAR_LOG},
              {"&Options...", ID_OPTIONS},
              Separator(),
              {"&Properties...", ID_PROPERTIES}}}};
}

} // namespace

void RegisterGaitsmithResources(CGaitsmithApp &app)
{
    for (const auto &[id, text] : kStrings)
        app.SetString(id, QString::fromUtf8(text));
    app.SetMenu(IDR_MAINFRAME, MainMenu());
    app.SetMenu(IDR_CONTEXT_MENU, ContextMenu());
    app.SetAccelerators(IDR_MAINFRAME, {{QKeySequence("Ctrl+A"), ID_SELECT_ALL},
                                        {QKeySequence("Ctrl+Shift+A"), ID_DESELECT_ALL},
                                        {QKeySequence("Ctrl+D"), ID_SELECT_DIRECTORY},
                                        {QKeySequence("Ctrl+E"), ID_EXPORT},
                                        {QKeySequence(Qt::Key_F1), ID_HELP},
                                        {QKeySequence(Qt::SHIFT | Qt::Key_F1), ID_CONTEXT_HELP}});
    app.SetToolBar(IDR_MAINFRAME, {ID_SELECT_DIRECTORY, ID_EXPORT, ID_AVERAGE_FILES, 0,
                                   ID_APP_ABOUT, ID_CONTEXT_HELP});
}

} // namespace gaitsmith
