// Pictures drawn with QPainter: the bitmaps, icons and cursors a program registers with its
// application object (CWinApp::SetBitmap, SetIcon) and the lookups by number, and the drawing
// pieces the programs' pictures are made of. Bitmaps are strips of equal images on their
// transparent colour (white, or magenta for sort marks), ready for CImageList::Create.
#pragma once

#include "platform/ui/AfxIds.h"
#include "platform/ui/Gdi.h"

#include <QCursor>
#include <QIcon>
#include <QImage>
#include <QPainterPath>

#include <functional>

class QPainter;

namespace platform {

// The program's bitmap of that number; a null image when it has none.
QImage AfxLoadBitmap(UINT nID);
// The bitmap with every pixel of one colour replaced by another (the colour swatch).
QImage AfxLoadMappedBitmap(UINT nID, COLORREF from, COLORREF to);

// A cursor by number; the arrow for a number the framework has no cursor for.
QCursor AfxLoadCursor(UINT nID);

// The program's icon of that number (128 is the program's own); a null icon when it has none.
QIcon AfxLoadIcon(UINT nID = 128);

// The pieces of the pictures.
// A strip of count images of cx x cy on the transparent colour, each drawn by draw(painter, i)
// with the painter moved to the image's top-left corner. Pixel art: no antialiasing, so no edge
// pixel comes near the transparent colour.
QImage AfxImageStrip(int cx, int cy, int count, const QColor &transparent,
                     const std::function<void(QPainter &, int)> &draw);
// A page with a folded corner; a folder; one sine period (or cycles of them) across r.
void AfxDrawPage(QPainter &p, const QRect &r, const QColor &fill);
void AfxDrawFolder(QPainter &p, const QRect &r, const QColor &fill);
void AfxDrawWave(QPainter &p, const QRect &r, const QColor &color, double cycles = 1.0);
// The dark ink of the pixel art.
QColor AfxInkColor();
// A program icon's rounded tile in the program's colour, on the 32-unit square.
void AfxDrawIconTile(QPainter &p, const QColor &color);
// A smooth sine curve from left to right about middle.
QPainterPath AfxWavePath(double left, double right, double middle, double amplitude, double cycles);
// The icon of a drawing on the 32-unit square, at the sizes 16 to 64.
QIcon AfxIconFromDrawing(void (*draw)(QPainter &));

} // namespace platform
