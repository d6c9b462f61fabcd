// Seekwell's resources as tables: strings, menus 128 and 129, accelerators 128, toolbar 128.
#include "seekwell/app/CSeekwellApp.h"
#include "seekwell/app/Resource.h"

#include "common/SharedImages.h"
#include "platform/ui/AfxImages.h"

#include <QKeySequence>
#include <QPainter>
#include <QPolygon>

namespace seekwell {

using namespace platform;

namespace {

// The program's own strings; the framework's texts answer for the standard commands.
const std::pair<UINT, const char *> kStrings[] = {
    {AFX_IDS_APP_TITLE, "Seekwell"},
    {IDR_MAINFRAME, "Seekwell"},
    {IDR_SEARCHTYPE,
     "\nSearch\nSearch\nText Files (*.txt)\n.txt\nSeekwell.Document\nSearch Document"},
    {IDS_PROGRESS_CAPTION, "Seekwell Progress"},
    {ID_HOME_PAGE, "Go to the Varnholt Home Page on the Web\nKVQ Home"},
};

MenuItemDef Separator()
{
    return MenuItemDef{};
}

MenuItemDef ViewMenu()
{
    return {"&View", 0, {{"&Toolbar", ID_VIEW_TOOLBAR}, {"&Status Bar", ID_VIEW_STATUS_BAR}}};
}

MenuItemDef HelpMenu()
{
    return {"&Help",
            0,
            {{"&Help Topics", ID_HELP_FINDER},
             Separator(),
             {"&KVQ Home Page...", ID_HOME_PAGE},
             Separator(),
             {"&About Seekwell...", ID_APP_ABOUT}}};
}

MenuDef MainMenu()
{
    return {{"&File",
             0,
             {{"&New\tCtrl+N", ID_FILE_NEW},
              {"&Open...\tCtrl+O", ID_FILE_OPEN},
              Separator(),
              {"P&rint Setup...", ID_FILE_PRINT_SETUP},
              Separator(),
              {"Recent File", ID_FILE_MRU_FILE1},
              Separator(),
              {"E&xit", ID_APP_EXIT}}},
            ViewMenu(),
            HelpMenu()};
}

MenuDef SearchMenu()
{
    return {{"&File",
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
              {"E&xit", ID_APP_EXIT}}},
            ViewMenu(),
            {"&Window",
             0,
             {{"&New Window", ID_WINDOW_NEW},
              {"&Cascade", ID_WINDOW_CASCADE},
              {"&Tile", ID_WINDOW_TILE_HORZ},
              {"&Arrange Icons", ID_WINDOW_ARRANGE},
              {"", ID_MENU_WINDOW_LIST}}},
            HelpMenu()};
}

// Icon 128, on the 32-unit square: the finder: a magnifier over a file.
void DrawProgramIcon(QPainter &p)
{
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

void RegisterSeekwellResources(CSeekwellApp &app)
{
    for (const auto &[id, text] : kStrings)
        app.SetString(id, QString::fromUtf8(text));
    app.SetMenu(IDR_MAINFRAME, MainMenu());
    app.SetMenu(IDR_SEARCHTYPE, SearchMenu());
    // Ctrl+S saves, as the Save item of the File menu says.
    app.SetAccelerators(IDR_MAINFRAME, {{QKeySequence("Ctrl+N"), ID_FILE_NEW},
                                        {QKeySequence("Ctrl+O"), ID_FILE_OPEN},
                                        {QKeySequence("Ctrl+P"), ID_FILE_PRINT},
                                        {QKeySequence("Ctrl+S"), ID_FILE_SAVE},
                                        {QKeySequence(Qt::Key_F1), ID_HELP},
                                        {QKeySequence(Qt::SHIFT | Qt::Key_F1), ID_CONTEXT_HELP},
                                        {QKeySequence(Qt::Key_F6), ID_NEXT_PANE},
                                        {QKeySequence(Qt::SHIFT | Qt::Key_F6), ID_PREV_PANE}});
    app.SetToolBar(IDR_MAINFRAME,
                   {ID_FILE_NEW, 0, ID_FILE_PRINT, 0, ID_APP_ABOUT, ID_CONTEXT_HELP});
    app.SetBitmap(IDB_SORTMARKS, [] { return common::SortMarksBitmap(2); });
    app.SetIcon(IDR_MAINFRAME, &DrawProgramIcon);
}

} // namespace seekwell
