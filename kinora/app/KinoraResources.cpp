// Kinora's resources as tables: strings, menus 128 to 131, accelerator table 128, toolbar 128,
// and its pictures.
#include "kinora/app/CKinoraApp.h"
#include "kinora/app/Resource.h"

#include "common/CSampleRangeBar.h"

#include "common/SharedImages.h"
#include "common/StandardMenus.h"
#include "platform/ui/AfxImages.h"

#include <QKeySequence>
#include <QPainter>
#include <QPolygon>

namespace kinora {

using namespace platform;
using namespace common;

namespace {

// The program's own strings; the framework's texts answer for the standard commands.
const StringDef kStrings[] = {
    {AFX_IDS_APP_TITLE, "Kinora"},
    {IDR_MAINFRAME, "Kinora"},
    {IDR_DSTTYPE, "\nDst\nDst\nDST Files (*.dst,*.gcd)\n\nDst.Document\nDst Document"},
    {IDR_C3DTYPE, "\nC3d\nC3d\nAmass Files (*.c3d)\n.c3d\nC3d.Document\nC3d Document"},
    {IDR_PRMTYPE, "\nPrm\nPrm\nParameter Files (*.prm)\n.prm\nPrm.Document\nPrm Document"},
    {IDS_PROGRESS_CAPTION, "Kinora Progress"},
    {IDS_VERSION, "1.900"},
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

// The Help menu that ends every menu bar: the shared Help menu under the program's name, with one
// extra item that sends ID_HOME_PAGE.
MenuItemDef HelpMenu()
{
    return common::HelpMenu("Kinora", {{"&KVQ Home Page", ID_HOME_PAGE}});
}

// An Edit menu with only the shared Copy item; each document type's menu uses it, and only the
// main frame's menu goes without it.
MenuItemDef EditMenu()
{
    return {"&Edit", 0, {EditCopyItem()}};
}

// The zoom block shared by the DST and C3D View menus: vertical zoom and range first, then a
// separator and the horizontal zoom. The callers add the separators around the block.
std::vector<MenuItemDef> ZoomItems()
{
    return {{"Zoom &In Vertically", ID_ZOOM_IN_VERT},
            {"Zoom &Out Vertically", ID_ZOOM_OUT_VERT},
            {"Set &Vertical Range...", ID_SET_VERTICAL_RANGE},
            MenuSeparator(),
            {"Zoom I&n Horizontally", ID_ZOOM_IN_HORZ},
            {"Zoom O&ut Horizontally", ID_ZOOM_OUT_HORZ}};
}

// Menu 128, the bar while no document window is open: File with only Open and Print Setup, View
// with the program-wide Options (ID_VIEW_OPTIONS), and Help.
MenuDef MainMenu()
{
    return {FileMenu({FileOpenItem(), PrintSetupItem()}),
            ViewMenu({{"&Options...", ID_VIEW_OPTIONS}}), HelpMenu()};
}

// Menu 129 for DST/GCD windows. The View menu is built in three steps so that the shared zoom
// block sits between the plot toggles and the Next/Previous items. The "\tPgDn" and "\tPgUp" texts
// only show the keys; the keys themselves are bound by the accelerator table in
// RegisterKinoraResources.
MenuDef DstMenu()
{
    std::vector<MenuItemDef> view = {{"&Plots", ID_VIEW_PLOTS},
                                     {"Interpolate &between Samples", ID_VIEW_INTERPOLATE},
                                     MenuSeparator()};
    // Appended after the first separator, so the zoom block follows Interpolate.
    for (const MenuItemDef &item : ZoomItems())
        view.push_back(item);
    view.insert(view.end(), {MenuSeparator(),
                             {"Ne&xt\tPgDn", ID_VIEW_NEXT},
                             {"&Previous\tPgUp", ID_VIEW_PREVIOUS},
                             MenuSeparator(),
                             {"&Options...", ID_VIEW_OPTIONS}});
    return {DocumentFileMenu(true), EditMenu(), ViewMenu(view), WindowMenu(), HelpMenu()};
}

// Menu 130 for C3D windows: the DST View menu plus Scale Data and Events, without Next/Previous.
// Its Options item sends ID_VIEW_OPTIONS_DOC, not ID_VIEW_OPTIONS.
MenuDef C3dMenu()
{
    std::vector<MenuItemDef> view = {{"S&cale Data", ID_VIEW_SCALE},
                                     {"&Plots", ID_VIEW_PLOTS},
                                     {"Interpolate &between Samples", ID_VIEW_INTERPOLATE},
                                     {"Events", ID_VIEW_EVENTS},
                                     MenuSeparator()};
    for (const MenuItemDef &item : ZoomItems())
        view.push_back(item);
    // The DST menu's Options sends ID_VIEW_OPTIONS; CPendingDoc maps both commands to the same
    // handler.
    view.insert(view.end(), {MenuSeparator(), {"&Options...", ID_VIEW_OPTIONS_DOC}});
    return {DocumentFileMenu(true), EditMenu(), ViewMenu(view), WindowMenu(), HelpMenu()};
}

// Menu 131 for PRM windows: no plot or zoom commands, only the document's Options item under View.
MenuDef PrmMenu()
{
    return {DocumentFileMenu(true), EditMenu(), ViewMenu({{"&Options...", ID_VIEW_OPTIONS_DOC}}),
            WindowMenu(), HelpMenu()};
}

// 133: the C3D tree (header, events, group, parameter, data folder, analog channel,
// 3-D point); the PRM tree uses the group and parameter images.
QImage C3dTreeBitmap()
{
    // Seven 16 x 16 images on a white ground, drawn one index at a time. The case order is the
    // image index the trees ask for, so reordering the cases changes the picture each tree node
    // gets.
    return AfxImageStrip(16, 16, 7, QColor(255, 255, 255), [](QPainter &p, int i) {
        switch (i) {
        case 0: // header information
            AfxDrawPage(p, QRect(2, 1, 11, 14), QColor(250, 250, 235));
            p.setPen(QColor(0, 70, 170));
            p.drawLine(7, 4, 8, 4);
            p.drawLine(7, 6, 8, 12);
            p.drawLine(8, 6, 8, 12);
            break;
        case 1: // events: a flag
            p.setPen(AfxInkColor());
            p.drawLine(4, 2, 4, 14);
            p.setBrush(QColor(220, 30, 30));
            p.drawPolygon(QPolygon() << QPoint(5, 2) << QPoint(13, 5) << QPoint(5, 8));
            break;
        case 2: // a parameter group
            AfxDrawFolder(p, QRect(1, 3, 14, 11), QColor(240, 200, 80));
            break;
        case 3: // a parameter: a tag
            p.setPen(AfxInkColor());
            p.setBrush(QColor(120, 170, 230));
            p.drawPolygon(QPolygon() << QPoint(2, 5) << QPoint(10, 5) << QPoint(14, 8)
                                     << QPoint(10, 11) << QPoint(2, 11));
            p.setBrush(QColor(255, 255, 255));
            p.drawRect(4, 7, 1, 1);
            break;
        case 4: // analog or video data
            AfxDrawFolder(p, QRect(1, 3, 14, 11), QColor(150, 200, 130));
            break;
        case 5: // an analog channel: a waveform
            p.setPen(QColor(150, 150, 150));
            p.drawLine(1, 8, 14, 8);
            AfxDrawWave(p, QRect(1, 2, 14, 12), QColor(0, 90, 200), 1.5);
            break;
        // The default case takes index 6, the last of the seven.
        default: // a 3-D point: a marker ball with its light
            p.setPen(AfxInkColor());
            p.setBrush(QColor(230, 120, 20));
            p.drawEllipse(3, 3, 10, 10);
            p.setPen(QColor(255, 220, 170));
            p.drawLine(6, 5, 7, 5);
            p.drawLine(5, 6, 5, 7);
            break;
        }
    });
}

// Icons 129 and 130, on the 32-unit square: a document window's page with a curve (DST/GCD)
// or with markers (C3D).
void DrawDocumentIcon(QPainter &p, bool dst)
{
    p.setRenderHint(QPainter::Antialiasing);
    // The page's outline with its top-right corner cut off from (21,2) to (27,8); the polyline
    // after it draws the fold's two inner edges.
    QPainterPath page;
    page.moveTo(6, 2);
    page.lineTo(21, 2);
    page.lineTo(27, 8);
    page.lineTo(27, 30);
    page.lineTo(6, 30);
    page.closeSubpath();
    p.setPen(QPen(QColor(60, 60, 60), 1.2));
    p.setBrush(QColor(252, 252, 245));
    p.drawPath(page);
    p.drawPolyline(QPolygonF() << QPointF(21, 2) << QPointF(21, 8) << QPointF(27, 8));
    const QColor blue(20, 90, 200);
    if (dst) {
        p.setPen(QPen(blue, 2, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawPath(AfxWavePath(9, 24, 19, 6, 1.25));
    } else {
        p.setPen(QPen(blue, 1.6));
        // Three markers joined by a line. The dots are drawn afterwards with no pen, so the line
        // runs under them.
        const QPointF pts[] = {{11, 24}, {16, 13}, {22, 20}};
        p.drawPolyline(pts, 3);
        p.setBrush(QColor(240, 120, 20));
        p.setPen(Qt::NoPen);
        for (const QPointF &pt : pts)
            p.drawEllipse(pt, 3, 3);
    }
}

// The icon drawers have only the QPainter parameter that the SetIcon calls pass, so each document
// type gets its own wrapper.
void DrawDstIcon(QPainter &p)
{
    DrawDocumentIcon(p, true);
}

void DrawC3dIcon(QPainter &p)
{
    DrawDocumentIcon(p, false);
}

// Icon 128, on the 32-unit square: the viewer: a waveform and a marker.
void DrawProgramIcon(QPainter &p)
{
    // A white round-capped pen for the wave on the blue tile; the yellow marker is filled
    // afterwards with no outline.
    const QPen white(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    AfxDrawIconTile(p, QColor(30, 100, 200));
    p.setPen(white);
    p.setBrush(Qt::NoBrush);
    p.drawPath(AfxWavePath(6, 26, 17, 7, 1.5));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 190, 60));
    p.drawEllipse(QPointF(22, 9), 3, 3);
}

} // namespace

// Registers every table on the app, keyed by the numbers in Resource.h. Each document type's menu,
// icon and document string share one IDR number.
void RegisterKinoraResources(CWinApp &app)
{
    // Each document string is a list of newline-separated fields. The DST one leaves its fifth
    // field empty, where the C3D and PRM strings give one extension.
    SetStrings(app, kStrings);
    app.SetMenu(IDR_MAINFRAME, MainMenu());
    app.SetMenu(IDR_DSTTYPE, DstMenu());
    app.SetMenu(IDR_C3DTYPE, C3dMenu());
    app.SetMenu(IDR_PRMTYPE, PrmMenu());
    // The context menu of the range strips over the C3D and DST plots.
    app.SetMenu(common::IDR_RANGE_BAR_MENU, common::RangeBarMenu());
    // The accelerators belong to IDR_MAINFRAME only and are merged with the shared keys by
    // WithStandardKeys. PageDown and PageUp here are the keys the DST menu's Next and Previous
    // texts name.
    app.SetAccelerators(IDR_MAINFRAME,
                        WithStandardKeys({{QKeySequence("Ctrl+O"), ID_FILE_OPEN},
                                          {QKeySequence("Ctrl+N"), ID_FILE_NEW},
                                          {QKeySequence("Ctrl+S"), ID_FILE_SAVE},
                                          {QKeySequence("Ctrl+P"), ID_FILE_PRINT},
                                          {QKeySequence("Ctrl+C"), ID_EDIT_COPY},
                                          {QKeySequence(Qt::Key_PageDown), ID_VIEW_NEXT},
                                          {QKeySequence(Qt::Key_PageUp), ID_VIEW_PREVIOUS}}));
    // The 0 entries are separators that split the buttons into groups.
    app.SetToolBar(IDR_MAINFRAME,
                   {ID_FILE_OPEN, ID_FILE_CLOSE, ID_FILE_PRINT_PREVIEW, ID_FILE_PRINT, 0,
                    ID_EDIT_COPY, 0, ID_APP_ABOUT, ID_CONTEXT_HELP});
    app.SetBitmap(IDB_SECTIONTREE, &common::SectionTreeBitmap);
    app.SetBitmap(IDB_C3DTREE, &C3dTreeBitmap);
    app.SetBitmap(IDB_SWATCH, &common::SwatchBitmap);
    // Icons for 128 to 130 only; the PRM type (131) gets none here.
    app.SetIcon(IDR_MAINFRAME, &DrawProgramIcon);
    app.SetIcon(IDR_DSTTYPE, &DrawDstIcon);
    app.SetIcon(IDR_C3DTYPE, &DrawC3dIcon);
}

} // namespace kinora
