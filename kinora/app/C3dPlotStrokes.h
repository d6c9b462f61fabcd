// The strokes the C3D plots are drawn with on the screen, on the copied bitmap and on the printed
// page alike: the grid, each plot's data (lines, circles, interpolation, residual bars and camera
// rows), the captions' font and the file's labels. For C3dPlotDrawing.cpp.
#pragma once

#include "kinora/app/C3dPlotDrawing.h"
#include "kinora/app/C3dPlotLayout.h"

#include "platform/ui/Gdi.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform {
class CDC;
class CFont;
} // namespace platform

namespace kinora::c3d_strokes {

// The display colour slots the plots use.
enum Slot : int {
    WAVEFORM = 0,
    WAVEFORM_BACKGROUND = 1,
    WAVEFORM_GRID = 2,
    TICKS = 3,
    LABELS = 4,
    LABEL_BACKGROUND = 5,
    EVENTS = 7,
};

// The captions of a point's plots on the screen and the copied bitmap.
inline constexpr const char *kScreenCaptions[kPointPlots] = {"X Cord", "Y Cord", "Z Cord",
                                                             "Residual", "Mask"};

// A dotted grid of 5 horizontal and 11 vertical lines over top..bottom, left..right, kept to
// the client's height.
void DrawGrid(platform::CDC &dc, int top, int bottom, int left, int right, int clientHeight,
              platform::COLORREF color);
// The data of plot i in the box, with the circles and interpolation rules given.
void DrawPlotData(platform::CDC &dc, const PlotState &s, int plot, const ValueRange &range,
                  const PlotBox &box, bool smooth, const CircleRule &circles, bool maskAtLeft);
// The texts of the LABELS parameter of a group; empty when it is none or not of characters.
std::vector<std::string> LabelsOf(const CC3d &c3d, std::string_view group);
// The captions' font: Arial 8 point, rotated to read upward.
void CreateCaptionFont(platform::CDC &dc, platform::CFont &caption);
// Text widths as the device context measures them.
TextWidth WidthOn(const platform::CDC &dc);

} // namespace kinora::c3d_strokes
