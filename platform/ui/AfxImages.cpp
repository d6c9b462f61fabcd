// Drawn pictures: the lookups of the program's registered pictures, the framework's cursor and
// the pieces of the pictures.
#include "platform/ui/AfxImages.h"

#include "platform/ui/CWinApp.h"
#include "platform/ui/Resources.h"

#include <QPainter>
#include <QPixmap>
#include <QPolygon>

#include <cmath>

namespace platform {

namespace {

// 136: a two-headed horizontal arrow over a bar, for moving a range bar's window.
QCursor MoveWindowCursor()
{
    // The pixmap is cleared to transparent so only the arrow and the bar show. The hotspot 16,16
    // sits where the arrow's tips (x 3 and 28) and the bar (x 14 to 17) cross.
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    const QPolygon arrow = QPolygon()
                           << QPoint(3, 16) << QPoint(10, 9) << QPoint(10, 13) << QPoint(21, 13)
                           << QPoint(21, 9) << QPoint(28, 16) << QPoint(21, 23) << QPoint(21, 19)
                           << QPoint(10, 19) << QPoint(10, 23);
    // A white outline round a black fill keeps the shape visible on both light and dark
    // backgrounds.
    p.setPen(QPen(Qt::white, 1));
    p.setBrush(Qt::black);
    p.drawPolygon(arrow);
    p.setPen(QPen(Qt::white, 1));
    p.setBrush(Qt::black);
    // The bar is drawn after the arrow, so it lies over the arrow's shaft.
    p.drawRect(14, 5, 3, 22);
    // The painter is ended before the pixmap is copied into the cursor.
    p.end();
    return QCursor(pixmap, 16, 16);
}

} // namespace

QImage AfxImageStrip(int cx, int cy, int count, const QColor &transparent,
                     const std::function<void(QPainter &, int)> &draw)
{
    // Format_RGB32 has no alpha, so the transparent colour is a real colour filled in first; image
    // lists later key on it.
    QImage image(cx * count, cy, QImage::Format_RGB32);
    image.fill(transparent);
    QPainter painter(&image);
    for (int i = 0; i < count; ++i) {
        painter.save();
        // Moving the origin and clipping gives each image its own cell in local coordinates, so no
        // stroke spills into a neighbour. For example, cx 16 and i 2 give origin x 32 and a clip
        // of x 32 to 47. save/restore undoes both before the next image.
        painter.translate(i * cx, 0);
        painter.setClipRect(0, 0, cx, cy);
        draw(painter, i);
        painter.restore();
    }
    return image;
}

QColor AfxInkColor()
{
    return QColor(40, 40, 40);
}

void AfxDrawPage(QPainter &p, const QRect &r, const QColor &fill)
{
    // fold is the cut corner. For r from (0,0) to (15,15), the outline runs to (11,0) and then
    // (15,4), and the polyline adds the fold's inner edges (11,0)-(11,4)-(15,4).
    const int fold = 4;
    QPolygon outline;
    outline << r.topLeft() << QPoint(r.right() - fold, r.top()) << QPoint(r.right(), r.top() + fold)
            << r.bottomRight() << r.bottomLeft();
    p.setPen(AfxInkColor());
    p.setBrush(fill);
    p.drawPolygon(outline);
    p.drawPolyline(QPolygon() << QPoint(r.right() - fold, r.top())
                              << QPoint(r.right() - fold, r.top() + fold)
                              << QPoint(r.right(), r.top() + fold));
}

void AfxDrawFolder(QPainter &p, const QRect &r, const QColor &fill)
{
    p.setPen(AfxInkColor());
    p.setBrush(fill.darker(115));
    // A darker tab half the width and 3 high sits on top. The body starts at top+2, so the body,
    // drawn last, overlaps the tab by one row. The body's width-1 and height-3 keep the 1-pixel
    // outline inside r, its bottom landing exactly on r.bottom().
    p.drawRect(QRect(r.left(), r.top(), r.width() / 2, 3));
    p.setBrush(fill);
    p.drawRect(QRect(r.left(), r.top() + 2, r.width() - 1, r.height() - 3));
}

void AfxDrawWave(QPainter &p, const QRect &r, const QColor &color, double cycles)
{
    p.setPen(QPen(color, 1));
    QPolygon curve;
    for (int x = r.left(); x <= r.right(); ++x) {
        // t runs from 0 at the left to 1 at the right; dividing by width-1 puts the last column
        // exactly at t=1. Height/2.2 keeps the peaks inside r, and subtracting from the centre
        // makes the wave rise first, since y grows downward.
        const double t = (x - r.left()) / static_cast<double>(r.width() - 1);
        const int y =
            r.center().y() -
            static_cast<int>(std::lround(std::sin(t * cycles * 2 * M_PI) * r.height() / 2.2));
        curve << QPoint(x, y);
    }
    p.drawPolyline(curve);
}

void AfxDrawIconTile(QPainter &p, const QColor &color)
{
    p.setRenderHint(QPainter::Antialiasing);
    // The gradient spans the 32-unit square, lighter at the top and darker at the bottom. The 1.5
    // offset puts the 1-wide pen on pixel centres at size 32.
    QLinearGradient shade(0, 0, 0, 32);
    shade.setColorAt(0, color.lighter(125));
    shade.setColorAt(1, color.darker(120));
    p.setPen(QPen(color.darker(160), 1));
    p.setBrush(shade);
    p.drawRoundedRect(QRectF(1.5, 1.5, 29, 29), 6, 6);
}

QPainterPath AfxWavePath(double left, double right, double middle, double amplitude, double cycles)
{
    QPainterPath path;
    // Always 49 points (48 segments), whatever the span; the first moves the path's start, and the
    // others join on.
    for (int k = 0; k <= 48; ++k) {
        const double t = k / 48.0;
        const QPointF pt(left + (right - left) * t,
                         middle - std::sin(t * cycles * 2 * M_PI) * amplitude);
        if (k == 0)
            path.moveTo(pt);
        else
            path.lineTo(pt);
    }
    return path;
}

QIcon AfxIconFromDrawing(void (*draw)(QPainter &))
{
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        // Scales the 32-unit drawing to each size, for example 0.5 at 16.
        painter.scale(size / 32.0, size / 32.0);
        draw(painter);
        // The painter must end before the pixmap is added to the icon.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

QImage AfxLoadBitmap(UINT nID)
{
    const CWinApp *app = AfxGetApp();
    // No application object and no registered bitmap both give a null image.
    const BitmapResource draw = app ? app->FindBitmap(nID) : nullptr;
    return draw ? draw() : QImage();
}

QImage AfxLoadMappedBitmap(UINT nID, COLORREF from, COLORREF to)
{
    QImage image = AfxLoadBitmap(nID);
    // Only exact RGB matches are replaced. A null image passes through unchanged, since its loops
    // run zero times.
    const QRgb source = ColorFromRef(from).rgb();
    const QRgb target = ColorFromRef(to).rgb();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == source)
                image.setPixel(x, y, target);
    return image;
}

QCursor AfxLoadCursor(UINT nID)
{
    // Only IDC_MOVEWINDOW has a drawn cursor; any other number gets the arrow.
    if (nID == IDC_MOVEWINDOW)
        return MoveWindowCursor();
    return QCursor(Qt::ArrowCursor);
}

QIcon AfxLoadIcon(UINT nID)
{
    const CWinApp *app = AfxGetApp();
    const IconResource draw = app ? app->FindIcon(nID) : nullptr;
    // A null icon when there is no application or no drawing registered for nID.
    return draw ? AfxIconFromDrawing(draw) : QIcon();
}

} // namespace platform
