// Drawn bitmap, cursor and icon resources.
#include "platform/ui/AfxImages.h"

#include "platform/ui/Resources.h"

#include <QBitmap>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygon>

#include <cmath>
#include <functional>

namespace platform {

namespace {

AfxProgram g_program = AfxProgram::Kinora;

const QColor kWhite(255, 255, 255);
const QColor kMagenta(255, 0, 255);
const QColor kInk(40, 40, 40);

// A strip of count images of cx x cy on the transparent colour, each drawn by draw(painter, i)
// with the painter moved to the image's top-left corner. Pixel art: no antialiasing, so no
// edge pixel comes near the transparent colour.
QImage Strip(int cx, int cy, int count, const QColor &transparent,
             const std::function<void(QPainter &, int)> &draw)
{
    QImage image(cx * count, cy, QImage::Format_RGB32);
    image.fill(transparent);
    QPainter painter(&image);
    for (int i = 0; i < count; ++i) {
        painter.save();
        painter.translate(i * cx, 0);
        painter.setClipRect(0, 0, cx, cy);
        draw(painter, i);
        painter.restore();
    }
    return image;
}

// A page with a folded corner, the file image of the trees.
void Page(QPainter &p, const QRect &r, const QColor &fill)
{
    const int fold = 4;
    QPolygon outline;
    outline << r.topLeft() << QPoint(r.right() - fold, r.top()) << QPoint(r.right(), r.top() + fold)
            << r.bottomRight() << r.bottomLeft();
    p.setPen(kInk);
    p.setBrush(fill);
    p.drawPolygon(outline);
    p.drawPolyline(QPolygon() << QPoint(r.right() - fold, r.top())
                              << QPoint(r.right() - fold, r.top() + fold)
                              << QPoint(r.right(), r.top() + fold));
}

void Folder(QPainter &p, const QRect &r, const QColor &fill)
{
    p.setPen(kInk);
    p.setBrush(fill.darker(115));
    p.drawRect(QRect(r.left(), r.top(), r.width() / 2, 3));
    p.setBrush(fill);
    p.drawRect(QRect(r.left(), r.top() + 2, r.width() - 1, r.height() - 3));
}

void Wave(QPainter &p, const QRect &r, const QColor &color, double cycles = 1.0)
{
    p.setPen(QPen(color, 1));
    QPolygon curve;
    for (int x = r.left(); x <= r.right(); ++x) {
        const double t = (x - r.left()) / static_cast<double>(r.width() - 1);
        const int y =
            r.center().y() -
            static_cast<int>(std::lround(std::sin(t * cycles * 2 * M_PI) * r.height() / 2.2));
        curve << QPoint(x, y);
    }
    p.drawPolyline(curve);
}

// Kinora and Stavlo, 132: the DST/GCD trees' file, text section and numeric section.
QImage SectionTree()
{
    return Strip(18, 18, 3, kWhite, [](QPainter &p, int i) {
        switch (i) {
        case 0: // the file
            Page(p, QRect(3, 1, 11, 15), QColor(250, 250, 235));
            p.setPen(QColor(0, 70, 170));
            for (int y = 5; y <= 13; y += 2)
                p.drawLine(5, y, 12, y);
            break;
        case 1: // a text section: lines of text
            p.setPen(kInk);
            p.setBrush(QColor(255, 246, 200));
            p.drawRect(2, 3, 13, 11);
            p.setPen(QColor(90, 90, 90));
            p.drawLine(4, 6, 13, 6);
            p.drawLine(4, 8, 11, 8);
            p.drawLine(4, 10, 13, 10);
            p.drawLine(4, 12, 9, 12);
            break;
        default: // a numeric section: a plotted curve on a grid
            p.setPen(kInk);
            p.setBrush(QColor(226, 240, 255));
            p.drawRect(2, 3, 13, 11);
            p.setPen(QColor(170, 190, 215));
            p.drawLine(3, 8, 14, 8);
            p.drawLine(8, 4, 8, 13);
            Wave(p, QRect(3, 4, 12, 9), QColor(200, 0, 0));
            break;
        }
    });
}

// Kinora, 133: the C3D tree (header, events, group, parameter, data folder, analog channel,
// 3-D point); the PRM tree uses the group and parameter images.
QImage C3dTree()
{
    return Strip(16, 16, 7, kWhite, [](QPainter &p, int i) {
        switch (i) {
        case 0: // header information
            Page(p, QRect(2, 1, 11, 14), QColor(250, 250, 235));
            p.setPen(QColor(0, 70, 170));
            p.drawLine(7, 4, 8, 4);
            p.drawLine(7, 6, 8, 12);
            p.drawLine(8, 6, 8, 12);
            break;
        case 1: // events: a flag
            p.setPen(kInk);
            p.drawLine(4, 2, 4, 14);
            p.setBrush(QColor(220, 30, 30));
            p.drawPolygon(QPolygon() << QPoint(5, 2) << QPoint(13, 5) << QPoint(5, 8));
            break;
        case 2: // a parameter group
            Folder(p, QRect(1, 3, 14, 11), QColor(240, 200, 80));
            break;
        case 3: // a parameter: a tag
            p.setPen(kInk);
            p.setBrush(QColor(120, 170, 230));
            p.drawPolygon(QPolygon() << QPoint(2, 5) << QPoint(10, 5) << QPoint(14, 8)
                                     << QPoint(10, 11) << QPoint(2, 11));
            p.setBrush(kWhite);
            p.drawRect(4, 7, 1, 1);
            break;
        case 4: // analog or video data
            Folder(p, QRect(1, 3, 14, 11), QColor(150, 200, 130));
            break;
        case 5: // an analog channel: a waveform
            p.setPen(QColor(150, 150, 150));
            p.drawLine(1, 8, 14, 8);
            Wave(p, QRect(1, 2, 14, 12), QColor(0, 90, 200), 1.5);
            break;
        default: // a 3-D point: a marker ball with its light
            p.setPen(kInk);
            p.setBrush(QColor(230, 120, 20));
            p.drawEllipse(3, 3, 10, 10);
            p.setPen(QColor(255, 220, 170));
            p.drawLine(6, 5, 7, 5);
            p.drawLine(5, 6, 5, 7);
            break;
        }
    });
}

// Gaitsmith, 133: hot images of toolbar 128 (Select Directory, Export, Average Files, About,
// context help), in brighter colours than the plain toolbar.
QImage ToolbarHot()
{
    return Strip(16, 16, 5, kWhite, [](QPainter &p, int i) {
        switch (i) {
        case 0: // select directory: an open folder
            Folder(p, QRect(1, 3, 13, 11), QColor(255, 214, 60));
            p.setPen(kInk);
            p.setBrush(QColor(255, 236, 130));
            p.drawPolygon(QPolygon()
                          << QPoint(3, 7) << QPoint(15, 7) << QPoint(13, 13) << QPoint(1, 13));
            break;
        case 1: // export: a page and an arrow out of it
            Page(p, QRect(1, 1, 9, 13), QColor(250, 250, 250));
            p.setPen(QPen(QColor(0, 150, 60), 2));
            p.drawLine(6, 9, 13, 9);
            p.setPen(QColor(0, 150, 60));
            p.setBrush(QColor(0, 150, 60));
            p.drawPolygon(QPolygon() << QPoint(12, 6) << QPoint(15, 9) << QPoint(12, 12));
            break;
        case 2: // average files: thin curves and their mean
            Wave(p, QRect(1, 2, 14, 10), QColor(140, 170, 230));
            Wave(p, QRect(1, 5, 14, 10), QColor(140, 170, 230));
            p.setPen(QPen(QColor(0, 60, 200), 2));
            Wave(p, QRect(1, 3, 14, 10), QColor(0, 60, 200));
            break;
        case 3: // about: the information sign
            p.setPen(kInk);
            p.setBrush(QColor(40, 120, 230));
            p.drawEllipse(1, 1, 13, 13);
            p.setPen(kWhite);
            p.drawLine(7, 4, 8, 4);
            p.drawLine(7, 6, 7, 11);
            p.drawLine(8, 6, 8, 11);
            break;
        default: // context help: an arrow and a question mark
            p.setPen(kInk);
            p.setBrush(kWhite);
            p.drawPolygon(QPolygon()
                          << QPoint(1, 1) << QPoint(1, 12) << QPoint(4, 9) << QPoint(6, 13)
                          << QPoint(8, 12) << QPoint(6, 8) << QPoint(10, 8));
            p.setPen(QPen(QColor(40, 120, 230), 2));
            p.drawArc(QRect(10, 2, 5, 5), 180 * 16, -270 * 16);
            p.drawLine(12, 8, 12, 10);
            p.drawPoint(12, 13);
            break;
        }
    });
}

// Kinora and Stavlo, 134: the colour swatch; its white pixels take the colour shown.
QImage Swatch()
{
    return Strip(36, 12, 1, kWhite, [](QPainter &p, int) {
        p.setPen(kInk);
        p.setBrush(Qt::NoBrush);
        p.drawRect(0, 0, 35, 11);
    });
}

// Sort marks on magenta: 0 a triangle pointing down, 1 one pointing up, then empty images.
QImage SortMarks(int count)
{
    return Strip(11, 7, count, kMagenta, [](QPainter &p, int i) {
        p.setPen(QColor(96, 96, 96));
        p.setBrush(QColor(96, 96, 96));
        if (i == 0)
            p.drawPolygon(QPolygon() << QPoint(1, 1) << QPoint(9, 1) << QPoint(5, 5));
        else if (i == 1)
            p.drawPolygon(QPolygon() << QPoint(5, 1) << QPoint(9, 5) << QPoint(1, 5));
    });
}

// 136: a two-headed horizontal arrow over a bar, for moving a range bar's window.
QCursor MoveWindowCursor()
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    const QPolygon arrow = QPolygon()
                           << QPoint(3, 16) << QPoint(10, 9) << QPoint(10, 13) << QPoint(21, 13)
                           << QPoint(21, 9) << QPoint(28, 16) << QPoint(21, 23) << QPoint(21, 19)
                           << QPoint(10, 19) << QPoint(10, 23);
    p.setPen(QPen(Qt::white, 1));
    p.setBrush(Qt::black);
    p.drawPolygon(arrow);
    p.setPen(QPen(Qt::white, 1));
    p.setBrush(Qt::black);
    p.drawRect(14, 5, 3, 22);
    p.end();
    return QCursor(pixmap, 16, 16);
}

// Program icons: a rounded tile in the program's colour with a white picture of what it does,
// drawn on a 32-unit square at every size.
void IconTile(QPainter &p, const QColor &color)
{
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient shade(0, 0, 0, 32);
    shade.setColorAt(0, color.lighter(125));
    shade.setColorAt(1, color.darker(120));
    p.setPen(QPen(color.darker(160), 1));
    p.setBrush(shade);
    p.drawRoundedRect(QRectF(1.5, 1.5, 29, 29), 6, 6);
}

QPainterPath WavePath(double left, double right, double middle, double amplitude, double cycles)
{
    QPainterPath path;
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

void DrawProgramIcon(QPainter &p, AfxProgram program, UINT nID)
{
    const QPen white(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    if (program == AfxProgram::Kinora && (nID == 129 || nID == 130)) {
        // A document window's icon: a page with a curve (DST/GCD) or with markers (C3D).
        p.setRenderHint(QPainter::Antialiasing);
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
        if (nID == 129) {
            p.setPen(QPen(blue, 2, Qt::SolidLine, Qt::RoundCap));
            p.setBrush(Qt::NoBrush);
            p.drawPath(WavePath(9, 24, 19, 6, 1.25));
        } else {
            p.setPen(QPen(blue, 1.6));
            const QPointF pts[] = {{11, 24}, {16, 13}, {22, 20}};
            p.drawPolyline(pts, 3);
            p.setBrush(QColor(240, 120, 20));
            p.setPen(Qt::NoPen);
            for (const QPointF &pt : pts)
                p.drawEllipse(pt, 3, 3);
        }
        return;
    }
    switch (program) {
    case AfxProgram::Kinora: // the viewer: a waveform and a marker
        IconTile(p, QColor(30, 100, 200));
        p.setPen(white);
        p.setBrush(Qt::NoBrush);
        p.drawPath(WavePath(6, 26, 17, 7, 1.5));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 190, 60));
        p.drawEllipse(QPointF(22, 9), 3, 3);
        break;
    case AfxProgram::Stavlo: // the editor: a waveform and a pencil
        IconTile(p, QColor(30, 140, 80));
        p.setPen(white);
        p.setBrush(Qt::NoBrush);
        p.drawPath(WavePath(5, 20, 18, 6, 1.0));
        p.setPen(QPen(QColor(255, 210, 80), 3.5, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(17, 25), QPointF(27, 7));
        p.setPen(QPen(Qt::white, 1.5));
        p.drawLine(QPointF(16, 27), QPointF(17.2, 24.6));
        break;
    case AfxProgram::Gaitsmith: // the averager: thin cycles and their thick mean
        IconTile(p, QColor(215, 110, 20));
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(255, 230, 200), 1.2));
        p.drawPath(WavePath(5, 27, 13, 6, 1.0));
        p.drawPath(WavePath(5, 27, 19, 6, 1.0));
        p.setPen(QPen(Qt::white, 2.6, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(WavePath(5, 27, 16, 6, 1.0));
        break;
    case AfxProgram::Strideko: // the converter: a sheet's grid and the curve it becomes
        IconTile(p, QColor(20, 140, 150));
        p.setPen(QPen(Qt::white, 1.2));
        p.setBrush(QColor(255, 255, 255, 60));
        p.drawRect(QRectF(5, 6, 11, 20));
        for (double y = 11; y < 26; y += 5)
            p.drawLine(QPointF(5, y), QPointF(16, y));
        p.drawLine(QPointF(10.5, 6), QPointF(10.5, 26));
        p.setPen(white);
        p.setBrush(Qt::NoBrush);
        p.drawPath(WavePath(17, 28, 16, 6, 1.0));
        break;
    case AfxProgram::Seekwell: // the finder: a magnifier over a file
        IconTile(p, QColor(120, 60, 170));
        p.setPen(QPen(Qt::white, 1.2));
        p.setBrush(QColor(255, 255, 255, 70));
        p.drawRect(QRectF(6, 5, 13, 17));
        p.setPen(QPen(Qt::white, 2.5));
        p.setBrush(QColor(255, 255, 255, 90));
        p.drawEllipse(QPointF(17, 15), 6, 6);
        p.setPen(QPen(Qt::white, 3.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(21.5, 19.5), QPointF(26.5, 24.5));
        break;
    }
}

bool HasIcon(AfxProgram program, UINT nID)
{
    return nID == 128 || (program == AfxProgram::Kinora && (nID == 129 || nID == 130));
}

} // namespace

void AfxSetResourceProgram(AfxProgram program)
{
    g_program = program;
}

AfxProgram AfxGetResourceProgram()
{
    return g_program;
}

QImage AfxLoadBitmap(UINT nID)
{
    return AfxLoadBitmap(g_program, nID);
}

QImage AfxLoadBitmap(AfxProgram program, UINT nID)
{
    const bool kinora = program == AfxProgram::Kinora;
    const bool editorOrViewer = kinora || program == AfxProgram::Stavlo;
    switch (nID) {
    case IDB_SECTIONTREE:
        return editorOrViewer ? SectionTree() : QImage();
    case 133: // IDB_C3DTREE in Kinora, IDB_TOOLBARHOT in Gaitsmith
        if (kinora)
            return C3dTree();
        return program == AfxProgram::Gaitsmith ? ToolbarHot() : QImage();
    case IDB_SWATCH:
        return editorOrViewer ? Swatch() : QImage();
    case IDB_SORTMARKS:
        if (program == AfxProgram::Strideko)
            return SortMarks(3); // image 2: no mark
        return program == AfxProgram::Seekwell ? SortMarks(2) : QImage();
    default:
        return QImage();
    }
}

QImage AfxLoadMappedBitmap(UINT nID, COLORREF from, COLORREF to)
{
    QImage image = AfxLoadBitmap(nID);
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
    if (nID == IDC_MOVEWINDOW)
        return MoveWindowCursor();
    return QCursor(Qt::ArrowCursor);
}

QIcon AfxLoadIcon(UINT nID)
{
    return AfxLoadIcon(g_program, nID);
}

QIcon AfxLoadIcon(AfxProgram program, UINT nID)
{
    if (!HasIcon(program, nID))
        return QIcon();
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.scale(size / 32.0, size / 32.0);
        DrawProgramIcon(painter, program, nID);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace platform
