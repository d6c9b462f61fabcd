// Device contexts over QPainter.
#include "platform/ui/CDC.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace platform {

void CPen::CreatePen(int style, int width, COLORREF color)
{
    // Width 0 and 1 are one device pixel (cosmetic) whatever the scale.
    m_pen = QPen(ColorFromRef(color), width <= 1 ? 0 : width);
    m_pen.setCosmetic(width <= 1);
    m_pen.setStyle(style == PS_DOT ? Qt::DotLine
                                   : (style == PS_DASH ? Qt::DashLine : Qt::SolidLine));
}

bool CFont::CreatePointFont(int nPointSize, const QString &face, CDC *pDC)
{
    const int dpi = pDC ? pDC->GetDeviceCaps(LOGPIXELSY) : 96;
    m_font = QFont(face);
    m_font.setStyleHint(QFont::SansSerif);
    const int pixels = static_cast<int>(static_cast<long long>(dpi) * nPointSize / 720);
    m_font.setPixelSize(pixels > 0 ? pixels : 1);
    m_nEscapement = 0;
    return true;
}

bool CFont::CreateFontIndirect(const LOGFONT &lf)
{
    m_font = FontFromLogFont(lf);
    m_nEscapement = lf.lfEscapement;
    return true;
}

CDC::CDC(QPainter *painter, QPaintDevice *device, bool printing)
    : m_painter(painter), m_device(device), m_bPrinting(printing)
{
    m_defaultFont.m_font = painter->font();
    m_painter->setPen(m_defaultPen.m_pen);
    m_painter->setBrush(m_defaultBrush.m_brush);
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

CPen *CDC::SelectObject(CPen *pen)
{
    CPen *old = m_pPen;
    m_pPen = pen ? pen : &m_defaultPen;
    m_painter->setPen(m_pPen->m_pen);
    return old;
}

CBrush *CDC::SelectObject(CBrush *brush)
{
    CBrush *old = m_pBrush;
    m_pBrush = brush ? brush : &m_defaultBrush;
    m_painter->setBrush(m_pBrush->m_brush);
    return old;
}

CFont *CDC::SelectObject(CFont *font)
{
    CFont *old = m_pFont;
    m_pFont = font ? font : &m_defaultFont;
    ApplyFont();
    return old;
}

void CDC::ApplyFont()
{
    m_painter->setFont(m_pFont->m_font);
}

COLORREF CDC::SetTextColor(COLORREF color)
{
    const COLORREF old = m_textColor;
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
    const QPoint old = m_current;
    m_current = QPoint(x, y);
    return old;
}

void CDC::LineTo(int x, int y)
{
    // The end point itself is not drawn.
    const QPoint end(x, y);
    if (end != m_current) {
        m_painter->setPen(m_pPen->m_pen);
        const QPoint d = end - m_current;
        const int steps = std::max(std::abs(d.x()), std::abs(d.y()));
        const QPointF last = QPointF(m_current) + QPointF(d) * (steps - 1) / steps;
        if (steps > 1)
            m_painter->drawLine(QPointF(m_current), last);
        else
            m_painter->drawPoint(m_current);
    }
    m_current = end;
}

void CDC::FillSolidRect(const QRect &rect, COLORREF color)
{
    m_painter->fillRect(rect, ColorFromRef(color));
}

void CDC::FillRect(const QRect &rect, const CBrush *brush)
{
    m_painter->fillRect(rect, brush ? brush->m_brush : m_pBrush->m_brush);
}

void CDC::Rectangle(int left, int top, int right, int bottom)
{
    // The outline lies inside the box: right and bottom are one past the last pixel.
    m_painter->setPen(m_pPen->m_pen);
    m_painter->setBrush(m_pBrush->m_brush);
    // A stroked QRect covers its size plus the pen: one less each way ends at right - 1.
    m_painter->drawRect(QRect(left, top, right - left - 1, bottom - top - 1));
}

void CDC::Ellipse(int left, int top, int right, int bottom)
{
    m_painter->setPen(m_pPen->m_pen);
    m_painter->setBrush(m_pBrush->m_brush);
    m_painter->drawEllipse(QRect(left, top, right - left - 1, bottom - top - 1));
}

void CDC::TextOut(int x, int y, const QString &text)
{
    ApplyFont();
    const QFontMetrics fm(m_pFont->m_font, m_device);
    m_painter->save();
    m_painter->translate(x, y);
    if (m_pFont->m_nEscapement != 0)
        m_painter->rotate(-m_pFont->m_nEscapement / 10.0);
    const QRect cell(0, 0, fm.horizontalAdvance(text), fm.height());
    if (m_nBkMode == OPAQUE)
        m_painter->fillRect(cell, ColorFromRef(m_bkColor));
    m_painter->setPen(ColorFromRef(m_textColor));
    m_painter->drawText(QPoint(0, fm.ascent()), text);
    m_painter->restore();
}

int CDC::DrawText(const QString &text, const QRect &rect, UINT format)
{
    ApplyFont();
    int flags = Qt::TextSingleLine;
    if (format & DT_CENTER)
        flags |= Qt::AlignHCenter;
    else if (format & DT_RIGHT)
        flags |= Qt::AlignRight;
    else
        flags |= Qt::AlignLeft;
    if (format & DT_VCENTER)
        flags |= Qt::AlignVCenter;
    else if (format & DT_BOTTOM)
        flags |= Qt::AlignBottom;
    else
        flags |= Qt::AlignTop;
    if (!(format & DT_SINGLELINE))
        flags = (flags & ~Qt::TextSingleLine) | Qt::TextWordWrap;
    const QFontMetrics fm(m_pFont->m_font, m_device);
    QRect bounds = fm.boundingRect(rect, flags, text);
    m_painter->save();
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
    const QFontMetrics fm(m_pFont->m_font, m_device);
    return QSize(fm.horizontalAdvance(text), fm.height());
}

} // namespace platform
