// Stavlo's resources as tables: strings, menus 128 and 129, accelerator table 128, toolbar 128.
#include "stavlo/app/CStavloApp.h"
#include "stavlo/app/Resource.h"

#include "common/CSampleRangeBar.h"
#include "common/SharedImages.h"
#include "common/StandardMenus.h"
#include "platform/ui/AfxImages.h"

#include <QKeySequence>
#include <QPainter>
#include <QPolygon>

namespace stavlo {

using namespace platform;
using namespace common;

namespace {

// The program's own strings; the framework's texts answer for the standard commands.
const StringDef kStrings[] = {
    {AFX_IDS_APP_TITLE, "Stavlo"},
    {IDR_MAINFRAME, "Stavlo"},
    {IDR_DSTTYPE, "\nStavlo\nStavlo\n\n.dst\nStavlo.Document\nStavlo Document"},
    {IDS_PROGRESS_CAPTION, "Stavlo Progress"},
    {IDS_OPTIONS_CAPTION, "Options"},
    {IDS_VERSION, "1.108"},
    {ID_EDIT_ADD_TEXT, "Add a text section to the GCD file\nAdd Text"},
    {ID_EDIT_ADD_NUMERIC, "Add a numeric section to the GCD file\nAdd Numeric"},
    {ID_EDIT_SECTION_NAME, "Edit the name of the selected section\nSection Name"},
    {ID_EDIT_DELETE_SECTION, "Delete the selected section\nDelete"},
    {ID_EDIT_DELETE_FILL,
     "Delete the selected points and fill with interploated value\nDelete and Fill"},
    {ID_VIEW_PLOTS, "Displays the numeric data as a Plot\nView Plots"},
    {ID_ZOOM_IN_VERT, "Zoom In Vertically\nY Zoom In"},
    {ID_ZOOM_OUT_VERT, "Zoom out vertically\nY Zoom Out"},
    {ID_SET_VERTICAL_RANGE, "Set the vertical range within which data is viewed\nVertical Range"},
    {ID_ZOOM_IN_HORZ, "Zoom In Horizontally\nX Zoom In"},
    {ID_ZOOM_OUT_HORZ, "Zoom Out Horizontally\nX Zoom Out"},
    {ID_VIEW_NEXT, "View the Next plot\nNext"},
    {ID_VIEW_PREVIOUS, "View the previous plot\nPrevious"},
    {ID_VIEW_OPTIONS, "View the application options\nOptions"},
    {ID_CAMARC_HELP, "Shows you the CAMARC help file\nCAMARAC Help"},
    {ID_HOME_PAGE, "Go to the Varnholt Home Page\nKVQ Home"},
};

// Both registered menus end with this, so the document frame and the bare main frame offer the
// same Help entries: the common ones plus CAMARC help and the home page.
MenuItemDef HelpMenu()
{
    return common::HelpMenu(
        "Stavlo", {{"&CAMARC Help...", ID_CAMARC_HELP}, {"&KVQ Home Page", ID_HOME_PAGE}});
}

// This menu is registered under IDR_MAINFRAME. It offers only File Open, Print Setup, Options and
// Help, with no Edit or Window menus.
MenuDef MainMenu()
{
    return {FileMenu({FileOpenItem(), PrintSetupItem()}),
            ViewMenu({{"&Options...", ID_VIEW_OPTIONS}}), HelpMenu()};
}

// This menu is registered under IDR_DSTTYPE. Most command IDs here have a matching entry in
// kStrings, whose text before the "\n" is the prompt and after it the short label. The "\tPgDn"
// and "\tPgUp" suffixes are only shown text; the keys themselves come from the accelerator table
// below.
MenuDef DstMenu()
{
    return {
        DocumentFileMenu(false),
        {"&Edit",
         0,
         {EditCopyItem(),
          MenuSeparator(),
          {"&Add",
           0,
           {{"&Text Section...", ID_EDIT_ADD_TEXT}, {"&Numeric Section...", ID_EDIT_ADD_NUMERIC}}},
          {"&Section Name ...", ID_EDIT_SECTION_NAME},
          {"&Delete", ID_EDIT_DELETE_SECTION},
          MenuSeparator(),
          {"Delete and &Fill", ID_EDIT_DELETE_FILL},
          {"Clear &Selection", ID_EDIT_CLEAR_SELECTION}}},
        ViewMenu({{"&Plots", ID_VIEW_PLOTS},
                  MenuSeparator(),
                  {"Zoom &In Vertically", ID_ZOOM_IN_VERT},
                  {"Zoom &Out Vertically", ID_ZOOM_OUT_VERT},
                  {"Set &Vertical Range...", ID_SET_VERTICAL_RANGE},
                  MenuSeparator(),
                  {"Zoom I&n Horizontally", ID_ZOOM_IN_HORZ},
                  {"Zoom O&ut Horizontally", ID_ZOOM_OUT_HORZ},
                  MenuSeparator(),
                  {"Ne&xt\tPgDn", ID_VIEW_NEXT},
                  {"&Previous\tPgUp", ID_VIEW_PREVIOUS},
                  MenuSeparator(),
                  {"&Options...", ID_VIEW_OPTIONS}}),
        WindowMenu(),
        HelpMenu()};
}

// Icon 128, on the 32-unit square: the editor: a waveform and a pencil.
void DrawProgramIcon(QPainter &p)
{
    // The icon is drawn on a 32-unit square: a green tile, a white waveform across it, then a
    // pencil made of a thick yellow body from (17, 25) up to (27, 7) and a thin white point just
    // below its lower end.
    const QPen white(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    AfxDrawIconTile(p, QColor(30, 140, 80));
    p.setPen(white);
    p.setBrush(Qt::NoBrush);
    // The pen and brush are set before this call because the path is stroked with whatever the
    // painter holds; NoBrush keeps the open wave from being filled.
    p.drawPath(AfxWavePath(5, 20, 18, 6, 1.0));
    // FlatCap makes the body end square at (17, 25), so the separate white stroke below it reads
    // as the point.
    p.setPen(QPen(QColor(255, 210, 80), 3.5, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(17, 25), QPointF(27, 7));
    // This segment runs from (16, 27) to (17.2, 24.6), close to the slant of the body above it, so
    // the point lines up with the pencil.
    p.setPen(QPen(Qt::white, 1.5));
    p.drawLine(QPointF(16, 27), QPointF(17.2, 24.6));
}

} // namespace

// This puts every table of this file into the application object: strings, the two menus and the
// range bar's context menu, keys, toolbar, bitmaps and the icon drawer.
void RegisterStavloResources(CWinApp &app)
{
    SetStrings(app, kStrings);
    app.SetMenu(IDR_MAINFRAME, MainMenu());
    app.SetMenu(IDR_DSTTYPE, DstMenu());
    // The context menu of the range bar over the plots.
    app.SetMenu(common::IDR_RANGE_BAR_MENU, common::RangeBarMenu());
    // WithStandardKeys adds the common keys to this list. Ctrl+C and Ctrl+Ins both send
    // ID_EDIT_COPY, and PgDn and PgUp are what the View menu shows for Next and Previous.
    app.SetAccelerators(IDR_MAINFRAME,
                        WithStandardKeys({{QKeySequence("Ctrl+O"), ID_FILE_OPEN},
                                          {QKeySequence("Ctrl+S"), ID_FILE_SAVE},
                                          {QKeySequence("Ctrl+P"), ID_FILE_PRINT},
                                          {QKeySequence("Ctrl+C"), ID_EDIT_COPY},
                                          {QKeySequence("Ctrl+Ins"), ID_EDIT_COPY},
                                          {QKeySequence(Qt::Key_PageDown), ID_VIEW_NEXT},
                                          {QKeySequence(Qt::Key_PageUp), ID_VIEW_PREVIOUS}}));
    // The zero entries sit between the groups of buttons: file commands, delete and copy, plots,
    // then about and context help.
    app.SetToolBar(IDR_MAINFRAME, {ID_FILE_OPEN, ID_FILE_CLOSE, ID_FILE_SAVE, ID_FILE_PRINT, 0,
                                   ID_EDIT_DELETE_SECTION, ID_EDIT_COPY, 0, ID_VIEW_PLOTS, 0,
                                   ID_APP_ABOUT, ID_CONTEXT_HELP});
    // The bitmaps and the icon are passed as drawing functions, not image data, so they are drawn
    // when needed.
    app.SetBitmap(IDB_SECTIONTREE, &common::SectionTreeBitmap);
    app.SetBitmap(IDB_SWATCH, &common::SwatchBitmap);
    app.SetIcon(IDR_MAINFRAME, &DrawProgramIcon);
}

} // namespace stavlo
