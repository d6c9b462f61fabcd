// A device context over a QPainter with the drawing rules the views were written for: a
// current pen, brush (white by default) and font, text and background colours, MoveTo/LineTo
// and polylines that leave out their last point, rectangles and ellipses in bounding boxes whose
// right and bottom edges are exclusive, text placed by the top-left of its cell, clipping, saved
// states and the device's metrics. CImageDC is a memory device context over its own picture.
#pragma once

#include "platform/ui/AfxIds.h"
#include "platform/ui/Gdi.h"

#include <QBrush>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPoint>
#include <QPolygon>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <QString>

#include <vector>

class QPaintDevice;

namespace platform {

class CDC;

class CPen
{
public:
    CPen() = default;
    CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
    void CreatePen(int style, int width, COLORREF color);
    QPen m_pen{Qt::black, 0};
};

class CBrush
{
public:
    CBrush() = default;
    explicit CBrush(COLORREF color) : m_brush(ColorFromRef(color)) {}
    QBrush m_brush{Qt::white};
};

class CFont
{
public:
    // Point size in tenths of a point, scaled to the device: trunc(LOGPIXELSY * tenths / 720).
    bool CreatePointFont(int nPointSize, const QString &face, CDC *pDC = nullptr);
    bool CreateFontIndirect(const LOGFONT &lf);
    QFont m_font;
    int m_nEscapement = 0; // tenths of a degree
};

constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

// A region in device pixels; right and bottom are exclusive.
class CRgn
{
public:
    BOOL CreateRectRgn(int left, int top, int right, int bottom);
    QRegion m_region;
};

class CDC
{
public:
    CDC(QPainter *painter, QPaintDevice *device, bool printing = false);
    // Draws what is still pending and gives back the states the caller's painter was saved in.
    ~CDC();
    CDC(const CDC &) = delete;
    CDC &operator=(const CDC &) = delete;

    // The painter, with every pending line drawn, for drawing the DC does not offer.
    QPainter *GetPainter() const;
    // Draws the lines LineTo has collected; anything that draws or changes state does it too.
    void GdiFlush() const;
    BOOL IsPrinting() const { return m_bPrinting ? TRUE : FALSE; }
    int GetDeviceCaps(int index) const;

    CPen *SelectObject(CPen *pen);
    CBrush *SelectObject(CBrush *brush);
    CFont *SelectObject(CFont *font);
    COLORREF SetTextColor(COLORREF color);
    COLORREF SetBkColor(COLORREF color);
    int SetBkMode(int mode);

    QPoint MoveTo(int x, int y);
    QPoint GetCurrentPosition() const { return m_current; }
    // Consecutive LineTo calls with one pen become one polyline, drawn when anything else is
    // drawn, the state changes, or the DC ends.
    void LineTo(int x, int y);
    // Lines through the points, the last point itself left out; the current position is kept.
    BOOL Polyline(const QPoint *points, int count);
    BOOL Polyline(const QPolygon &points)
    {
        return Polyline(points.constData(), static_cast<int>(points.size()));
    }
    void FillSolidRect(const QRect &rect, COLORREF color);
    void Rectangle(int left, int top, int right, int bottom);
    void Ellipse(int left, int top, int right, int bottom);
    void TextOut(int x, int y, const QString &text);
    int DrawText(const QString &text, const QRect &rect, UINT format);
    QSize GetTextExtent(const QString &text) const;

    // Clipping in device pixels. IntersectClipRect narrows the clip to the box (right and bottom
    // exclusive); SelectClipRgn replaces it, or with no region removes it. Both return the kind
    // of region left (NULLREGION, SIMPLEREGION, COMPLEXREGION).
    int IntersectClipRect(int left, int top, int right, int bottom);
    int IntersectClipRect(const QRect &rect)
    {
        return IntersectClipRect(rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1);
    }
    int SelectClipRgn(const CRgn *pRgn);

    // Saves pen, brush, font, colours, background mode, current position and clip; returns the
    // saved level (1 for the first). RestoreDC(-1) goes back to the last saved state, RestoreDC(n)
    // to the state saved at level n, dropping those saved after it.
    int SaveDC();
    BOOL RestoreDC(int nSavedDC);

    // The colour of one pixel of a picture device; CLR_INVALID outside it or on other devices.
    COLORREF GetPixel(int x, int y) const;

private:
    struct SavedState
    {
        CPen *penObject;
        CBrush *brushObject;
        CFont *fontObject;
        QPen pen;
        QBrush brush;
        QFont font;
        int escapement;
        COLORREF textColor;
        COLORREF bkColor;
        int bkMode;
        QPoint current;
    };
    int ClipKind() const;
    void ApplyFont();
    // Readies a shape outlined with the selected pen and filled with the selected brush; false
    // where there is nothing to draw on.
    bool BeginOutlinedShape();
    QPainter *m_painter;
    QPaintDevice *m_device;
    bool m_bPrinting;
    CPen m_defaultPen;
    CBrush m_defaultBrush;
    CFont m_defaultFont;
    // The selected objects, returned by the next selection; the DC draws with copies of them,
    // so an object that ends while still selected (a pen local to a paint) does no harm.
    CPen *m_pPen = &m_defaultPen;
    CBrush *m_pBrush = &m_defaultBrush;
    CFont *m_pFont = &m_defaultFont;
    QPen m_pen;
    QBrush m_brush;
    QFont m_font;
    int m_nEscapement = 0;
    COLORREF m_textColor = RGB(0, 0, 0);
    COLORREF m_bkColor = RGB(255, 255, 255);
    int m_nBkMode = OPAQUE;
    QPoint m_current;
    mutable QPolygon m_pendingLine; // collected LineTo points, drawn by GdiFlush
    std::vector<SavedState> m_saved;
};

namespace detail {
// The picture and painter of a CImageDC, made before the DC that draws through them.
struct ImageSurface
{
    ImageSurface(int cx, int cy);
    QImage m_image;
    QPainter m_surfacePainter;
};
} // namespace detail

// A memory device context over a picture of its own, white at first, with the screen's
// resolution: for bitmaps put on the clipboard and for checking pixels. A picture larger than
// kMaxPixels, or one the memory does not hold, leaves the DC invalid and draws nothing.
class CImageDC : private detail::ImageSurface, public CDC
{
public:
    static constexpr long long kMaxPixels = 1LL << 26;
    CImageDC(int cx, int cy);
    BOOL IsValid() const { return m_image.isNull() ? FALSE : TRUE; }
    QSize GetSize() const { return m_image.size(); }
    // A copy of the picture as drawn so far.
    QImage GetImage() const;
};

} // namespace platform
