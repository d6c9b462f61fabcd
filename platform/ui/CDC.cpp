// Device contexts over QPainter.
#include "platform/ui/CDC.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QPainter>
#include <QScreen>

namespace platform {

void CPen::CreatePen(int style, int width, COLORREF color)
{
    // Width 0 and 1 are one device pixel (cosmetic) whatever the scale. Flat ends make Qt leave
    // out the last pixel of every line, as the views expect of LineTo and Polyline.
    m_pen = QPen(ColorFromRef(color), width <= 1 ? 0 : width);
    m_pen.setCosmetic(width <= 1);
    m_pen.setCapStyle(Qt::FlatCap);
    // PS_DOT and PS_DASH map to Qt's dotted and dashed lines; any other style draws solid.
    m_pen.setStyle(style == PS_DOT ? Qt::DotLine
                                   : (style == PS_DASH ? Qt::DashLine : Qt::SolidLine));
}

BOOL CRgn::CreateRectRgn(int left, int top, int right, int bottom)
{
    m_region = QRegion(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)).normalized());
    return TRUE;
}

bool CFont::CreatePointFont(int nPointSize, const QString &face, CDC *pDC)
{
    // With no DC the font is sized for 96 dots per inch.
    const int dpi = pDC ? pDC->GetDeviceCaps(LOGPIXELSY) : 96;
    m_font = QFont(face);
    m_font.setStyleHint(QFont::SansSerif);
    // At 96 dpi, 100 tenths (10 points) give 9600 / 720 = 13 pixels after truncation; the product
    // is taken in long long so that large sizes do not overflow int.
    const int pixels = static_cast<int>(static_cast<long long>(dpi) * nPointSize / 720);
    // Small sizes truncate to 0 (at 96 dpi anything under 8 tenths), so one pixel is the least.
    m_font.setPixelSize(pixels > 0 ? pixels : 1);
    m_nEscapement = 0;
    return true;
}

bool CFont::CreateFontIndirect(const LOGFONT &lf)
{
    m_font = FontFromLogFont(lf);
    // QFont holds no rotation, so the escapement is kept beside it and applied by TextOut.
    m_nEscapement = lf.lfEscapement;
    return true;
}

CDC::CDC(QPainter *painter, QPaintDevice *device, bool printing)
    : m_painter(painter), m_device(device), m_bPrinting(printing)
{
    // The default pen is black and cosmetic (width 0), and it gets the same flat ends as every pen
    // CreatePen makes.
    m_defaultPen.m_pen.setCapStyle(Qt::FlatCap);
    m_defaultFont.m_font = painter->font();
    m_pen = m_defaultPen.m_pen;
    m_brush = m_defaultBrush.m_brush;
    m_font = m_defaultFont.m_font;
    if (m_painter->isActive()) {
        m_painter->setPen(m_defaultPen.m_pen);
        m_painter->setBrush(m_defaultBrush.m_brush);
    }
}

CDC::~CDC()
{
    GdiFlush();
    // One painter restore for each SaveDC not yet undone by RestoreDC, so no save made through
    // this DC stays on the painter's stack.
    if (m_painter->isActive())
        for (std::size_t i = 0; i < m_saved.size(); ++i)
            m_painter->restore();
}

QPainter *CDC::GetPainter() const
{
    GdiFlush();
    return m_painter;
}

void CDC::GdiFlush() const
{
    // A single point draws nothing; the collected points are dropped either way, also when the
    // painter is inactive.
    if (m_pendingLine.size() >= 2 && m_painter->isActive()) {
        m_painter->setPen(m_pen);
        m_painter->drawPolyline(m_pendingLine);
    }
    m_pendingLine.clear();
}

int CDC::GetDeviceCaps(int index) const
{
    switch (index) {
    case LOGPIXELSX:
        return m_device->logicalDpiX();
    case LOGPIXELSY:
        return m_device->logicalDpiY();
    case HORZRES:
        return m_device->width();
    case VERTRES:
        return m_device->height();
    default:
        return 0;
    }
}

namespace {
// Selects next (the device context's own default where next is null) in place of the object
// selected now, and gives the one it replaces, for the caller to select back.
template <class T> T *Reselect(T *&selected, T *next, T &fallback)
{
    T *old = selected;
    selected = next ? next : &fallback;
    return old;
}
} // namespace

CPen *CDC::SelectObject(CPen *pen)
{
    // Pending lines are drawn with the old pen before it changes; the brush and font selections
    // need no flush, because GdiFlush uses only the pen.
    GdiFlush();
    // A null pen selects the default; the old pointer may be &m_defaultPen, and selecting it back
    // restores the default.
    CPen *old = Reselect(m_pPen, pen, m_defaultPen);
    m_pen = m_pPen->m_pen;
    m_painter->setPen(m_pen);
    return old;
}

CBrush *CDC::SelectObject(CBrush *brush)
{
    CBrush *old = Reselect(m_pBrush, brush, m_defaultBrush);
    m_brush = m_pBrush->m_brush;
    m_painter->setBrush(m_brush);
    return old;
}

CFont *CDC::SelectObject(CFont *font)
{
    CFont *old = Reselect(m_pFont, font, m_defaultFont);
    m_font = m_pFont->m_font;
    m_nEscapement = m_pFont->m_nEscapement;
    ApplyFont();
    return old;
}

void CDC::ApplyFont()
{
    m_painter->setFont(m_font);
}

COLORREF CDC::SetTextColor(COLORREF color)
{
    const COLORREF old = m_textColor;
    // Only stored: TextOut and DrawText read it when they draw.
    m_textColor = color;
    return old;
}

COLORREF CDC::SetBkColor(COLORREF color)
{
    const COLORREF old = m_bkColor;
    m_bkColor = color;
    return old;
}

int CDC::SetBkMode(int mode)
{
    const int old = m_nBkMode;
    m_nBkMode = mode;
    return old;
}

QPoint CDC::MoveTo(int x, int y)
{
    // A move ends the collected polyline, so the next LineTo starts a new one instead of joining
    // across the jump.
    GdiFlush();
    const QPoint old = m_current;
    m_current = QPoint(x, y);
    return old;
}

void CDC::LineTo(int x, int y)
{
    // The end point itself is not drawn (the pen's flat ends leave it out); a line to the
    // current position draws nothing. The next segment starts there and draws it.
    const QPoint end(x, y);
    // MoveTo(0,0), LineTo(10,0), LineTo(10,10) collects (0,0), (10,0), (10,10) as one polyline:
    // (10,0) is drawn by the second segment, and only (10,10) is left out.
    if (end != m_current) {
        if (m_pendingLine.isEmpty())
            m_pendingLine.append(m_current);
        m_pendingLine.append(end);
    }
    m_current = end;
}

BOOL CDC::Polyline(const QPoint *points, int count)
{
    if (!points || count < 2 || !m_painter->isActive())
        return FALSE;
    GdiFlush();
    QPolygon line;
    line.reserve(count);
    // Consecutive duplicate points are dropped; if fewer than two distinct points remain, nothing
    // is drawn, yet the call returns TRUE.
    for (int i = 0; i < count; ++i)
        if (line.isEmpty() || points[i] != line.last())
            line.append(points[i]);
    if (line.size() >= 2) {
        m_painter->setPen(m_pen);
        m_painter->drawPolyline(line);
    }
    return TRUE;
}

void CDC::FillSolidRect(const QRect &rect, COLORREF color)
{
    if (!m_painter->isActive())
        return;
    GdiFlush();
    m_painter->fillRect(rect, ColorFromRef(color));
}

namespace {
// The box of a shape whose outline lies inside right and bottom, which are one past its last
// pixel: a stroked QRect covers its size plus the pen, so one less each way ends at right - 1.
QRect OutlinedBox(int left, int top, int right, int bottom)
{
    // For left 0 and right 10, the QRect is 9 wide; with a one-pixel pen its outline covers x from
    // 0 to 9.
    return QRect(left, top, right - left - 1, bottom - top - 1);
}
} // namespace

bool CDC::BeginOutlinedShape()
{
    if (!m_painter->isActive())
        return false;
    GdiFlush();
    // The pen and brush are set again, since the painter may have been changed through GetPainter.
    m_painter->setPen(m_pen);
    m_painter->setBrush(m_brush);
    return true;
}

void CDC::Rectangle(int left, int top, int right, int bottom)
{
    if (BeginOutlinedShape())
        m_painter->drawRect(OutlinedBox(left, top, right, bottom));
}

void CDC::Ellipse(int left, int top, int right, int bottom)
{
    if (BeginOutlinedShape())
        m_painter->drawEllipse(OutlinedBox(left, top, right, bottom));
}

void CDC::TextOut(int x, int y, const QString &text)
{
    if (!m_painter->isActive())
        return;
    GdiFlush();
    ApplyFont();
    const QFontMetrics fm(m_font, m_device);
    m_painter->save();
    m_painter->translate(x, y);
    if (m_nEscapement != 0)
        m_painter->rotate(-m_nEscapement / 10.0);
    const QRect cell(0, 0, fm.horizontalAdvance(text), fm.height());
    // In OPAQUE mode the whole cell, advance by line height, is filled with the background colour.
    if (m_nBkMode == OPAQUE)
        m_painter->fillRect(cell, ColorFromRef(m_bkColor));
    m_painter->setPen(ColorFromRef(m_textColor));
    // The baseline sits ascent pixels below y, so (x, y) is the cell's top-left.
    m_painter->drawText(QPoint(0, fm.ascent()), text);
    m_painter->restore();
}

int CDC::DrawText(const QString &text, const QRect &rect, UINT format)
{
    if (!m_painter->isActive())
        return 0;
    GdiFlush();
    ApplyFont();
    int flags = Qt::TextSingleLine;
    // DT_CENTER wins over DT_RIGHT, and DT_VCENTER over DT_BOTTOM; neither flag gives left and
    // top.
    flags |= (format & DT_CENTER)  ? Qt::AlignHCenter
             : (format & DT_RIGHT) ? Qt::AlignRight
                                   : Qt::AlignLeft;
    flags |= (format & DT_VCENTER)  ? Qt::AlignVCenter
             : (format & DT_BOTTOM) ? Qt::AlignBottom
                                    : Qt::AlignTop;
    if (!(format & DT_SINGLELINE))
        flags = (flags & ~Qt::TextSingleLine) | Qt::TextWordWrap;
    const QFontMetrics fm(m_font, m_device);
    // The bounds of the laid-out text give both the background fill and the returned height.
    QRect bounds = fm.boundingRect(rect, flags, text);
    m_painter->save();
    // The clip is narrowed inside save/restore, so the caller's clip comes back afterwards.
    if (!(format & DT_NOCLIP))
        m_painter->setClipRect(rect, Qt::IntersectClip);
    if (m_nBkMode == OPAQUE)
        m_painter->fillRect(bounds, ColorFromRef(m_bkColor));
    m_painter->setPen(ColorFromRef(m_textColor));
    m_painter->drawText(rect, flags, text);
    m_painter->restore();
    return bounds.height();
}

QSize CDC::GetTextExtent(const QString &text) const
{
    if (!m_painter->isActive())
        return QSize();
    const QFontMetrics fm(m_font, m_device);
    return QSize(fm.horizontalAdvance(text), fm.height());
}

int CDC::ClipKind() const
{
    // Without clipping, the whole device counts as one rectangle.
    if (!m_painter->hasClipping())
        return SIMPLEREGION;
    const QRegion clip = m_painter->clipRegion();
    if (clip.isEmpty())
        return NULLREGION;
    return clip.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

int CDC::IntersectClipRect(int left, int top, int right, int bottom)
{
    if (!m_painter->isActive())
        return RGN_ERROR;
    GdiFlush();
    // (0, 0, 10, 10) becomes the QRect from (0, 0) to (9, 9), 10 pixels each way.
    const QRect box = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)).normalized();
    // Without a clip the whole device is the clip, so the box alone is what is left.
    m_painter->setClipRect(box, m_painter->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    return ClipKind();
}

int CDC::SelectClipRgn(const CRgn *pRgn)
{
    if (!m_painter->isActive())
        return RGN_ERROR;
    GdiFlush();
    if (!pRgn)
        m_painter->setClipping(false);
    else
        m_painter->setClipRegion(pRgn->m_region, Qt::ReplaceClip);
    return ClipKind();
}

int CDC::SaveDC()
{
    if (!m_painter->isActive())
        return 0;
    GdiFlush();
    m_painter->save();
    m_saved.push_back({m_pPen, m_pBrush, m_pFont, m_pen, m_brush, m_font, m_nEscapement,
                       m_textColor, m_bkColor, m_nBkMode, m_current});
    // The level equals the depth; it is 0 when the painter is inactive, as nothing was saved.
    return static_cast<int>(m_saved.size());
}

BOOL CDC::RestoreDC(int nSavedDC)
{
    const int depth = static_cast<int>(m_saved.size());
    // Negative levels count back from the top: with three states saved, -1 gives 3 and -2 gives 2.
    const int level = nSavedDC < 0 ? depth + 1 + nSavedDC : nSavedDC;
    if (level < 1 || level > depth)
        return FALSE;
    GdiFlush();
    // Every state from the top down to level is popped, each with one painter restore:
    // RestoreDC(1) with three saved restores three times and leaves none.
    while (static_cast<int>(m_saved.size()) >= level) {
        const SavedState state = m_saved.back();
        m_saved.pop_back();
        m_painter->restore();
        m_pPen = state.penObject;
        m_pBrush = state.brushObject;
        m_pFont = state.fontObject;
        m_pen = state.pen;
        m_brush = state.brush;
        m_font = state.font;
        m_nEscapement = state.escapement;
        m_textColor = state.textColor;
        m_bkColor = state.bkColor;
        m_nBkMode = state.bkMode;
        m_current = state.current;
    }
    m_painter->setPen(m_pen);
    m_painter->setBrush(m_brush);
    ApplyFont();
    return TRUE;
}

COLORREF CDC::GetPixel(int x, int y) const
{
    GdiFlush();
    // Only an image device can be read; pending lines are drawn first so that they show in the
    // result.
    if (m_device->devType() != QInternal::Image)
        return CLR_INVALID;
    const auto *image = static_cast<const QImage *>(m_device);
    if (!image->valid(x, y))
        return CLR_INVALID;
    return RefFromColor(image->pixelColor(x, y));
}

namespace detail {

namespace {

QImage MakeSurface(int cx, int cy)
{
    // Non-positive sizes and more than kMaxPixels give a null image; the product is taken in long
    // long so that large sides do not overflow int.
    if (cx <= 0 || cy <= 0 || static_cast<long long>(cx) * cy > CImageDC::kMaxPixels)
        return QImage();
    QImage image(cx, cy, QImage::Format_RGB32); // null when the memory is not there
    if (image.isNull())
        return image;
    image.fill(Qt::white);
    // Fonts given in points take the size they have on the screen the copy is made from.
    double dpi = 96.0;
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        dpi = screen->logicalDotsPerInchY();
    // At 96 dpi, 96 / 0.0254 + 0.5 rounds to 3780 dots per metre, which the image reports back as
    // 96 through logicalDpiY, so GetDeviceCaps(LOGPIXELSY) and CreatePointFont scale to the
    // screen.
    const int dotsPerMeter = static_cast<int>(dpi / 0.0254 + 0.5);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    return image;
}

} // namespace

ImageSurface::ImageSurface(int cx, int cy) : m_image(MakeSurface(cx, cy))
{
    // The painter is begun only on a real picture; on a null one it stays inactive, and the DC
    // draws nothing.
    if (!m_image.isNull())
        m_surfacePainter.begin(&m_image);
}

} // namespace detail

// Bases are built in the order they are listed, so the picture and painter exist before CDC takes
// their addresses and reads the painter's font.
CImageDC::CImageDC(int cx, int cy) : detail::ImageSurface(cx, cy), CDC(&m_surfacePainter, &m_image)
{}

QImage CImageDC::GetImage() const
{
    GdiFlush();
    // A deep copy, so drawing done later does not change the picture handed out.
    return m_image.copy();
}

} // namespace platform
