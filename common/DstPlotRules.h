// The rules the DST/GCD plot views of Kinora and Stavlo share: the visible window of samples and
// its horizontal zoom, the vertical zoom steps, and stepping through the columns. Where the two
// programs differ, the difference is a parameter and each program passes its own.
#pragma once

#include <optional>

namespace common {

// The samples first..last (indexes from 0, both included) that the plots show.
struct SampleWindow
{
    int first = 0;
    int last = 0;
    bool operator==(const SampleWindow &) const = default;
};

// How a window that no longer fits its section is mended.
enum class WindowRepair {
    // Kept only when 0 <= first < last <= samples - 1; otherwise the whole section (Kinora).
    WholeSection,
    // Each end on its own: a first outside the section becomes 0, a last below the first or
    // outside becomes the last sample; a window left without width becomes the whole section
    // (Stavlo).
    EachEnd,
};
// The window for a section of samples samples; {0, 0} when it has fewer than two.
SampleWindow ValidateWindow(SampleWindow window, int samples, WindowRepair repair);

// Horizontal zoom in keeps the middle half of the window (a quarter of the span off either end);
// refused (none) when the span is below 2 or the new span would be below minSpan. The result can
// equal the window (a span below 4).
std::optional<SampleWindow> ZoomInHorizontally(SampleWindow window, int minSpan);
// Horizontal zoom out on a section of samples samples: first halves (0 at 1 or below), last moves
// halfway to the end (the end once within 2 of it); none when neither end moves.
std::optional<SampleWindow> ZoomOutHorizontally(SampleWindow window, int samples);
// The same on the two ends in place; true when they changed.
bool ZoomInHorizontally(int &first, int &last, int minSpan);
bool ZoomOutHorizontally(int &first, int &last, int samples);

// How the vertical zoom factor (0.1 to 10) moves by one step: up by 1 from 1 (by 0.1 below 1),
// down by 1 from 2 (by 0.1 below 2).
enum class ZoomSteps {
    // The factor itself takes float additions of 0.1 and 1, so that values such as 1.1 occur
    // after mixed use (Kinora).
    FloatSums,
    // The factor is kept in whole tenths, so that repeated steps land exactly on the bounds
    // (Stavlo).
    WholeTenths,
};
float ZoomInVertically(float zoom, ZoomSteps steps);
float ZoomOutVertically(float zoom, ZoomSteps steps);
bool CanZoomInVertically(float zoom, ZoomSteps steps);
bool CanZoomOutVertically(float zoom, ZoomSteps steps);
// The whole tenths of a factor (1 .. 100) and their steps.
int ZoomTenths(float zoom);
int ZoomInVertTenths(int tenths);
int ZoomOutVertTenths(int tenths);
bool CanZoomInVert(int tenths);
bool CanZoomOutVert(int tenths);

// The chosen column (-1: all) kept when it lies inside the section's columns, else -1.
int ValidColumn(int column, int columns);
// Next and Previous over the chooser: all (-1) -> 0 -> ... -> columns - 1 -> all, and back. A
// column outside the section counts as all.
int NextColumn(int column, int columns);
int PreviousColumn(int column, int columns);

} // namespace common
