// Painting the axes' texts and ticks.
#include "common/AxisPainter.h"

namespace common {

// The returned function holds dc by reference, so dc must outlive it; each call measures in
// whatever font is selected at that moment.
TextExtent ExtentOn(const platform::CDC &dc)
{
    return
        [&dc](const std::string &text) { return dc.GetTextExtent(QString::fromStdString(text)); };
}

AxisDrawing::AxisDrawing(platform::CDC &dc, platform::COLORREF text, platform::COLORREF background,
                         platform::COLORREF lines)
    : m_dc(dc), m_pen(platform::PS_SOLID, 1, lines)
{
    m_font.CreatePointFont(80, "Arial", &dc);
    // SelectObject hands back the object it replaces; both are kept so the destructor can put them
    // back.
    m_oldFont = dc.SelectObject(&m_font);
    m_oldPen = dc.SelectObject(&m_pen);
    dc.SetTextColor(text);
    dc.SetBkColor(background);
    dc.SetBkMode(platform::OPAQUE);
}

AxisDrawing::~AxisDrawing()
{
    // The objects go back in the reverse order of their selection, pen first, then font.
    m_dc.SelectObject(m_oldPen);
    m_dc.SelectObject(m_oldFont);
}

void PaintAxisTexts(platform::CDC &dc, const std::vector<AxisText> &texts, platform::UINT format)
{
    for (const AxisText &text : texts)
        dc.DrawText(QString::fromStdString(text.text), text.rect, format);
}

void PaintAxisTextsAt(platform::CDC &dc, const std::vector<AxisText> &texts)
{
    for (const AxisText &text : texts)
        dc.TextOut(text.rect.left(), text.rect.top(), QString::fromStdString(text.text));
}

void PaintAxisLines(platform::CDC &dc, const std::vector<QLine> &lines)
{
    for (const QLine &line : lines) {
        // Each line is moved to afresh, so the lines need not join.
        dc.MoveTo(line.x1(), line.y1());
        dc.LineTo(line.x2(), line.y2());
    }
}

} // namespace common
