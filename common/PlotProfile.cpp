// The plotting programs' shared profile values.
#include "common/PlotProfile.h"

#include "platform/base/NumberText.h"

namespace common {

using namespace platform;

float PlotSizeFromProfile(const QString &text)
{
    const double value = platform::atof(text.toStdString());
    // Written so that a value that is not a number fails the test too.
    if (value >= 0.25 && value <= 5.0)
        return static_cast<float>(value);
    return 2.0f;
}

void GetDefaultPlotColors(COLORREF *colors)
{
    colors[0] = GetSysColor(COLOR_ACTIVECAPTION);
    colors[1] = GetSysColor(COLOR_WINDOW);
    colors[2] = GetSysColor(COLOR_INACTIVECAPTION);
    colors[3] = GetSysColor(COLOR_SCROLLBAR);
    colors[4] = GetSysColor(COLOR_WINDOWTEXT);
    colors[5] = GetSysColor(COLOR_BTNFACE);
}

} // namespace common
