// Gaitsmith's resources as tables: strings, menus 128 and 106, accelerators 128, toolbar 128.
#include "gaitsmith/app/CGaitsmithApp.h"
#include "gaitsmith/app/Resource.h"

#include "common/StandardMenus.h"
#include "platform/ui/AfxImages.h"

#include <QKeySequence>
#include <QPainter>
#include <QPolygon>

namespace gaitsmith {

using namespace platform;
using namespace common;

namespace {

// The program's own strings; the framework's texts answer for the standard commands.
const StringDef kStrings[] = {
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
};

// The shortcuts after "\t" are only the text shown in the menu. The keys are bound separately in
// RegisterGaitsmithResources, so the two must be changed together.
MenuDef MainMenu()
{
    // Three top-level menus. The middle one is built by ViewMenu from the listed items.
    return {{"&File",
             0,
             {{"&Select Directory...\tCtrl+D", ID_SELECT_DIRECTORY},
              {"&Export...\tCtrl+E", ID_EXPORT},
              {"&Average Files...", ID_AVERAGE_FILES},
              {"&Properties...", ID_PROPERTIES},
              MenuSeparator(),
              {"E&xit", ID_APP_EXIT}}},
            ViewMenu({{"Select &All\tCtrl+A", ID_SELECT_ALL},
                      {"&Deselect All\tSHIFT+CTRL+A", ID_DESELECT_ALL},
                      MenuSeparator(),
                      {"Clear &Log", ID_CLEAR_LOG},
                      {"&Options...", ID_OPTIONS}}),
            {"&Help",
             0,
             {{"&Help Topics", ID_HELP_FINDER},
              MenuSeparator(),
              {"&KVQ Home Page", ID_HOME_PAGE},
              {"&About Gaitsmith...", ID_APP_ABOUT}}}};
}

MenuDef ContextMenu()
{
    // One untitled popup. Unlike the main menu, it offers Select and Deselect for the highlighted
    // rows instead of Select All and Deselect All, and it has no Average Files.
    return {{"",
             0,
             {{"Se&lect Directory...\tCtrl+D", ID_SELECT_DIRECTORY},
              {"&Export...\tCtrl+E", ID_EXPORT},
              MenuSeparator(),
              {"&Select", ID_SELECT},
              {"&Deselect", ID_DESELECT},
              MenuSeparator(),
              {"&Clear Log", ID_CLEAR_LOG},
              {"&Options...", ID_OPTIONS},
              MenuSeparator(),
              {"&Properties...", ID_PROPERTIES}}}};
}

// 133: the hot images of toolbar 128 (Select Directory, Export, Average Files, About,
// context help), in brighter colours than the plain toolbar.
QImage ToolbarHotBitmap()
{
    // Five 16 x 16 images drawn on white, which the main frame treats as transparent. Image i
    // belongs to the i-th button of toolbar 128 when separators are skipped. The default branch
    // draws the fifth image, and it would also draw any larger index.
    return AfxImageStrip(16, 16, 5, QColor(255, 255, 255), [](QPainter &p, int i) {
        switch (i) {
        case 0: // select directory: an open folder
            AfxDrawFolder(p, QRect(1, 3, 13, 11), QColor(255, 214, 60));
            p.setPen(AfxInkColor());
            p.setBrush(QColor(255, 236, 130));
            // A lighter quadrilateral over the folder, drawn as its open front flap.
            p.drawPolygon(QPolygon()
                          << QPoint(3, 7) << QPoint(15, 7) << QPoint(13, 13) << QPoint(1, 13));
            break;
        case 1: // export: a page and an arrow out of it
            AfxDrawPage(p, QRect(1, 1, 9, 13), QColor(250, 250, 250));
            p.setPen(QPen(QColor(0, 150, 60), 2));
            // A 2-pixel shaft from the page towards the right edge; the filled triangle from x 12
            // to 15 is its head.
            p.drawLine(6, 9, 13, 9);
            p.setPen(QColor(0, 150, 60));
            p.setBrush(QColor(0, 150, 60));
            p.drawPolygon(QPolygon() << QPoint(12, 6) << QPoint(15, 9) << QPoint(12, 12));
            break;
        case 2: // average files: thin curves and their mean
            // Two light curves 3 units apart, at top 2 and 5, with the darker 2-pixel curve
            // between them at top 3.
            AfxDrawWave(p, QRect(1, 2, 14, 10), QColor(140, 170, 230));
            AfxDrawWave(p, QRect(1, 5, 14, 10), QColor(140, 170, 230));
            p.setPen(QPen(QColor(0, 60, 200), 2));
            AfxDrawWave(p, QRect(1, 3, 14, 10), QColor(0, 60, 200));
            break;
        case 3: // about: the information sign
            p.setPen(AfxInkColor());
            p.setBrush(QColor(40, 120, 230));
            p.drawEllipse(1, 1, 13, 13);
            p.setPen(QColor(255, 255, 255));
            // In white on the blue disc: the dot of the "i" at y 4 and a stem two pixels wide from
            // y 6 to 11.
            p.drawLine(7, 4, 8, 4);
            p.drawLine(7, 6, 7, 11);
            p.drawLine(8, 6, 8, 11);
            break;
        default: // context help: an arrow and a question mark
            p.setPen(AfxInkColor());
            p.setBrush(QColor(255, 255, 255));
            p.drawPolygon(QPolygon()
                          << QPoint(1, 1) << QPoint(1, 12) << QPoint(4, 9) << QPoint(6, 13)
                          << QPoint(8, 12) << QPoint(6, 8) << QPoint(10, 8));
            p.setPen(QPen(QColor(40, 120, 230), 2));
            // Qt counts angles in sixteenths of a degree, and a negative span runs clockwise.
            // Starting at 180 degrees and turning 270, the arc draws the hook of the question
            // mark; its stem and dot follow below.
            p.drawArc(QRect(10, 2, 5, 5), 180 * 16, -270 * 16);
            p.drawLine(12, 8, 12, 10);
            p.drawPoint(12, 13);
            break;
        }
    });
}

// Icon 128, on the 32-unit square: the averager: thin cycles and their thick mean.
void DrawProgramIcon(QPainter &p)
{
    AfxDrawIconTile(p, QColor(215, 110, 20));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 230, 200), 1.2));
    // The three paths differ only in the third argument. The thick white one at 16 lies midway
    // between the thin ones at 13 and 19.
    p.drawPath(AfxWavePath(5, 27, 13, 6, 1.0));
    p.drawPath(AfxWavePath(5, 27, 19, 6, 1.0));
    p.setPen(QPen(Qt::white, 2.6, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(AfxWavePath(5, 27, 16, 6, 1.0));
}

} // namespace

void RegisterGaitsmithResources(CWinApp &app)
{
    // Strings first, then the menus, accelerators, toolbar, bitmap and icon that use the command
    // ids.
    SetStrings(app, kStrings);
    app.SetMenu(IDR_MAINFRAME, MainMenu());
    app.SetMenu(IDR_CONTEXT_MENU, ContextMenu());
    // No pane keys: the window has one pane.
    app.SetAccelerators(IDR_MAINFRAME,
                        WithStandardKeys({{QKeySequence("Ctrl+A"), ID_SELECT_ALL},
                                          {QKeySequence("Ctrl+Shift+A"), ID_DESELECT_ALL},
                                          {QKeySequence("Ctrl+D"), ID_SELECT_DIRECTORY},
                                          {QKeySequence("Ctrl+E"), ID_EXPORT}},
                                         false));
    // The 0 is the separator between Average Files and About; it takes no image from the strip.
    app.SetToolBar(IDR_MAINFRAME, {ID_SELECT_DIRECTORY, ID_EXPORT, ID_AVERAGE_FILES, 0,
                                   ID_APP_ABOUT, ID_CONTEXT_HELP});
    // A function is registered rather than an image, so the bitmap and the icon are drawn when the
    // framework calls them.
    app.SetBitmap(IDB_TOOLBARHOT, &ToolbarHotBitmap);
    app.SetIcon(IDR_MAINFRAME, &DrawProgramIcon);
}

} // namespace gaitsmith
