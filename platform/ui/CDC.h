// A device context over a QPainter with the drawing rules the views were written for: a
// current pen, brush (white by default) and font, text and background colours, MoveTo/LineTo,
// rectangles and ellipses in bounding boxes whose right and bottom edges are exclusive, text
// placed by the top-left of its cell, and the device's metrics.
#pragma once

#include "platform/ui/AfxIds.h"
#include "platform/ui/Gdi.h"

#include <QBrush>
#include <QFont>
#include <QPen>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class QPainter;
class QPaintDevice;

namespace platform {

class CDC;

constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;
constexpr int PS_DOT = 2;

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

constexpr UINT DT_LEFT = 0x0;
constexpr UINT DT_CENTER = 0x1;
constexpr UINT DT_RIGHT = 0x2;
constexpr UINT DT_VCENTER = 0x4;
constexpr UINT DT_BOTTOM = 0x8;
constexpr UINT DT_SINGLELINE = 0x20;
constexpr UINT DT_NOCLIP = 0x100;
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

class CDC
{
public:
    CDC(QPainter *painter, QPaintDevice *device, bool printing = false);

    QPainter *GetPainter() const { return m_painter; }
    BOOL IsPrinting() const { return m_bPrinting ? TRUE : FALSE; }
    int GetDeviceCaps(int index) const;

    CPen *SelectObject(CPen *pen);
    CBrush *SelectObject(CBrush *brush);
    CFont *SelectObject(CFont *font);
    COLORREF SetTextColor(COLORREF color);
    COLORREF SetBkColor(COLORREF color);
    int SetBkMode(int mode);

    QPoint MoveTo(int x, int y);
    void LineTo(int x, int y);
    void FillSolidRect(const QRect &rect, COLORREF color);
    void FillRect(const QRect &rect, const CBrush *brush);
    void Rectangle(int left, int top, int right, int bottom);
    void Ellipse(int left, int top, int right, int bottom);
    void TextOut(int x, int y, const QString &text);
    int DrawText(const QString &text, const QRect &rect, UINT format);
    QSize GetTextExtent(const QString &text) const;

private:
    void ApplyFont();
    QPainter *m_painter;
    QPaintDevice *m_device;
    bool m_bPrinting;
    CPen m_defaultPen;
    CBrush m_defaultBrush;
    CFont m_defaultFont;
    CPen *m_pPen = &m_defaultPen;
    CBrush *m_pBrush = &m_defaultBrush;
    CFont *m_pFont = &m_defaultFont;
    COLORREF m_textColor = RGB(0, 0, 0);
    COLORREF m_bkColor = RGB(255, 255, 255);
    int m_nBkMode = OPAQUE;
    QPoint m_current;
};

} // namespace platform
