// Seekwell's resources as tables: strings, menus 128 and 129, accelerators 128, toolbar 128.
#include "seekwell/app/CSeekwellApp.h"
#include "seekwell/app/Resource.h"

#include "common/SharedImages.h"
#include "common/StandardMenus.h"
#include "platform/ui/AfxImages.h"

#include <QKeySequence>
#include <QPainter>
#include <QPolygon>

namespace seekwell {

using namespace platform;
using namespace common;

namespace {

// The program's own strings; the framework's texts answer for the standard commands.
const StringDef kStrings[] = {
    {AFX_IDS_APP_TITLE, "Seekwell"},
    {IDR_MAINFRAME, "Seekwell"},
    {IDR_SEARCHTYPE,
     "\nSearch\nSearch\nText Files (*.txt)\n.txt\nSeekwell.Document\nSearch Document"},
    {IDS_PROGRESS_CAPTION, "Seekwell Progress"},
    {ID_HOME_PAGE, "Go to the Varnholt Home Page on the Web\nKVQ Home"},
};

// The shared Help menu with the program's name, plus the item for the home page command.
MenuItemDef HelpMenu()
{
    return common::HelpMenu("Seekwell", {{"&KVQ Home Page...", ID_HOME_PAGE}});
}

// The menu shown while no document is open: File with New, Open and Print Setup after a separator,
// then View and Help.
MenuDef MainMenu()
{
    return {FileMenu({FileNewItem(), FileOpenItem(), MenuSeparator(), PrintSetupItem()}),
            ViewMenu(), HelpMenu()};
}

// The menu of an open search document adds the Window menu with New Window. The document File menu
// comes from the shared DocumentFileMenu.
MenuDef SearchMenu()
{
    return {DocumentFileMenu(true), ViewMenu(), WindowMenu({{"&New Window", ID_WINDOW_NEW}}),
            HelpMenu()};
}

// Icon 128, on the 32-unit square: the finder: a magnifier over a file.
void DrawProgramIcon(QPainter &p)
{
    // A purple tile with a white page outline, a magnifier ring with a see-through fill, and a
    // round-capped handle leading down to the right.
    AfxDrawIconTile(p, QColor(120, 60, 170));
    p.setPen(QPen(Qt::white, 1.2));
    p.setBrush(QColor(255, 255, 255, 70));
    p.drawRect(QRectF(6, 5, 13, 17));
    p.setPen(QPen(Qt::white, 2.5));
    p.setBrush(QColor(255, 255, 255, 90));
    p.drawEllipse(QPointF(17, 15), 6, 6);
    p.setPen(QPen(Qt::white, 3.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(21.5, 19.5), QPointF(26.5, 24.5));
}

} // namespace

// Registers everything the program's windows look up by resource number: the strings, the two
// menus, the main accelerators and toolbar, the sort-mark bitmap and the icon.
void RegisterSeekwellResources(CWinApp &app)
{
    SetStrings(app, kStrings);
    app.SetMenu(IDR_MAINFRAME, MainMenu());
    app.SetMenu(IDR_SEARCHTYPE, SearchMenu());
    // Ctrl+S saves, as the Save item of the File menu says.
    app.SetAccelerators(IDR_MAINFRAME, WithStandardKeys({{QKeySequence("Ctrl+N"), ID_FILE_NEW},
                                                         {QKeySequence("Ctrl+O"), ID_FILE_OPEN},
                                                         {QKeySequence("Ctrl+P"), ID_FILE_PRINT},
                                                         {QKeySequence("Ctrl+S"), ID_FILE_SAVE}}));
    app.SetToolBar(IDR_MAINFRAME,
                   {ID_FILE_NEW, 0, ID_FILE_PRINT, 0, ID_APP_ABOUT, ID_CONTEXT_HELP});
    // The bitmap is given as a function, so SortMarksBitmap runs only when the application asks
    // for it.
    app.SetBitmap(IDB_SORTMARKS, [] { return common::SortMarksBitmap(2); });
    app.SetIcon(IDR_MAINFRAME, &DrawProgramIcon);
}

} // namespace seekwell
