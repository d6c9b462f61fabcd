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

// Each text by DrawText in its rectangle with the format (DT_ flags).
void PaintAxisTexts(platform::CDC &dc, const std::vector<AxisText> &texts, platform::UINT format);
// Each text by TextOut at its rectangle's top-left corner.
void PaintAxisTextsAt(platform::CDC &dc, const std::vector<AxisText> &texts);
// Each line (ticks, grid lines) from its first point to its second in the current pen; the
// second point itself is left out, as LineTo leaves it.
void PaintAxisLines(platform::CDC &dc, const std::vector<QLine> &lines);

} // namespace common
