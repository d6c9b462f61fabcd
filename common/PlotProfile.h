// What the two plotting programs keep alike in their profiles: the smallest plot height and the
// default colours of the plots' elements.
#pragma once

#include "platform/ui/Gdi.h"

#include <QString>

namespace common {

// A plot size from the profile: kept when 0.25 <= value <= 5.0, otherwise (also for text that
// is not a number) 2.0.
float PlotSizeFromProfile(const QString &text);

// The system colours the plots take by default, in the order of the colour slots: waveform,
// waveform background, waveform grid, ticks, labels, label background.
void GetDefaultPlotColors(platform::COLORREF *colors);

} // namespace common
