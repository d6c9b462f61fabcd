// Painting the axes' texts and ticks.
#include "common/AxisPainter.h"

namespace common {

TextExtent ExtentOn(const platform::CDC &dc)
{
    return
        [&dc](const std::string &text) { return dc.GetTextExtent(QString::fromStdString(text)); };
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
        dc.MoveTo(line.x1(), line.y1());
        dc.LineTo(line.x2(), line.y2());
    }
}

} // namespace common
