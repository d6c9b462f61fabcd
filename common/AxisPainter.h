// Painting the texts and ticks of a plot's axes as their layout placed them. The plot views
// of Kinora and Stavlo lay their axes out by their own rules, as plain data; these draw the
// result on the screen, on the copied picture and on the printed page alike.
#pragma once

#include "platform/ui/CDC.h"

#include <QLine>
#include <QRect>

#include <functional>
#include <string>
#include <vector>

namespace common {

// A text in the rectangle the layout gave it.
struct AxisText
{
    QRect rect;
    std::string text;
    bool operator==(const AxisText &) const = default;
};

// The texts and lines of one axis, as its layout gives them.
struct AxisMarks
{
    std::vector<AxisText> texts;
    std::vector<QLine> lines;
};

// The extent of a text in the font the axis draws with.
using TextExtent = std::function<QSize(const std::string &)>;
// The extents of the font selected into the device.
TextExtent ExtentOn(const platform::CDC &dc);

// The state an axis is painted in, for as long as this lives: Arial 8 point, opaque texts in
// the text colour on the background colour, lines in a solid 1-pixel pen of the line colour.
// The device's font and pen come back at the end.
class AxisDrawing
{
public:
    AxisDrawing(platform::CDC &dc, platform::COLORREF text, platform::COLORREF background,
                platform::COLORREF lines);
    ~AxisDrawing();
    AxisDrawing(const AxisDrawing &) = delete;
    AxisDrawing &operator=(const AxisDrawing &) = delete;
    // The labels' font, to select again after another one.
    platform::CFont &Font() { return m_font; }

private:
    platform::CDC &m_dc;
    platform::CFont m_font;
    platform::CPen m_pen;
    platform::CFont *m_oldFont = nullptr;
    platform::CPen *m_oldPen = nullptr;
};

// Each text by DrawText in its rectangle with the format (DT_ flags).
void PaintAxisTexts(platform::CDC &dc, const std::vector<AxisText> &texts, platform::UINT format);
// Each text by TextOut at its rectangle's top-left corner.
void PaintAxisTextsAt(platform::CDC &dc, const std::vector<AxisText> &texts);
// Each line (ticks, grid lines) from its first point to its second in the current pen; the
// second point itself is left out, as LineTo leaves it.
void PaintAxisLines(platform::CDC &dc, const std::vector<QLine> &lines);

} // namespace common
