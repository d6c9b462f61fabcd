// The pictures several programs share.
#include "common/SharedImages.h"

#include "platform/ui/AfxImages.h"

#include <QPainter>
#include <QPolygon>

namespace common {

using namespace platform;

namespace {

// The frame a section's picture is drawn in, and the pen of its contents.
void DrawSectionFrame(QPainter &p, const QColor &ink, const QColor &fill, const QColor &pen)
{
    // Ink outlines the frame and fill paints it; the pen then switches to the contents' colour, so
    // the caller's lines draw in it without setting it again.
    p.setPen(ink);
    p.setBrush(fill);
    p.drawRect(2, 3, 13, 11);
    p.setPen(pen);
}

} // namespace

QImage SectionTreeBitmap()
{
    const QColor ink = AfxInkColor();
    // The lambda draws image i from its index; every index other than 0 and 1 takes the numeric
    // section's picture.
    return AfxImageStrip(18, 18, 3, QColor(255, 255, 255), [ink](QPainter &p, int i) {
        switch (i) {
        case 0: // the file
            AfxDrawPage(p, QRect(3, 1, 11, 15), QColor(250, 250, 235));
            p.setPen(QColor(0, 70, 170));
            // Five lines at y 5, 7, 9, 11 and 13 stand for the file's text.
            for (int y = 5; y <= 13; y += 2)
                p.drawLine(5, y, 12, y);
            break;
        case 1: // a text section: lines of text
            DrawSectionFrame(p, ink, QColor(255, 246, 200), QColor(90, 90, 90));
            p.drawLine(4, 6, 13, 6);
            p.drawLine(4, 8, 11, 8);
            p.drawLine(4, 10, 13, 10);
            p.drawLine(4, 12, 9, 12);
            break;
        default: // a numeric section: a plotted curve on a grid
            DrawSectionFrame(p, ink, QColor(226, 240, 255), QColor(170, 190, 215));
            // The two grid lines cross at (8, 8) and are drawn before the red wave, so the wave
            // lies on top of them.
            p.drawLine(3, 8, 14, 8);
            p.drawLine(8, 4, 8, 13);
            AfxDrawWave(p, QRect(3, 4, 12, 9), QColor(200, 0, 0));
            break;
        }
    });
}

QImage SwatchBitmap()
{
    const QColor ink = AfxInkColor();
    return AfxImageStrip(36, 12, 1, QColor(255, 255, 255), [ink](QPainter &p, int) {
        p.setPen(ink);
        // With no brush only the outline is drawn, and the inside keeps the white background that
        // stands for the colour shown.
        p.setBrush(Qt::NoBrush);
        p.drawRect(0, 0, 35, 11);
    });
}

QImage SortMarksBitmap(int count)
{
    // Images from index 2 on draw nothing on their magenta background, so a count above 2 yields
    // empty images at the end.
    return AfxImageStrip(11, 7, count, QColor(255, 0, 255), [](QPainter &p, int i) {
        p.setPen(QColor(96, 96, 96));
        p.setBrush(QColor(96, 96, 96));
        // Both triangles fit the 11 x 7 image: the down mark has its base at y 1 and its apex at
        // (5, 5), and the up mark is the reverse.
        if (i == 0)
            p.drawPolygon(QPolygon() << QPoint(1, 1) << QPoint(9, 1) << QPoint(5, 5));
        else if (i == 1)
            p.drawPolygon(QPolygon() << QPoint(5, 1) << QPoint(9, 5) << QPoint(1, 5));
    });
}

} // namespace common
