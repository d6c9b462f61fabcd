// The DST/GCD plot views' shared rules.
#include "common/DstPlotRules.h"

#include <algorithm>
#include <cmath>

namespace common {

// With fewer than two samples no window has width, so 0 or 1 samples give {0, 0}. For 10 samples,
// EachEnd turns {12, 5} into {0, 5}, and {4, 4} passes both end checks but has no width, so it
// becomes {0, 9}. WholeSection gives {0, 9} for both.
SampleWindow ValidateWindow(SampleWindow window, int samples, WindowRepair repair)
{
    const SampleWindow whole{0, std::max(samples - 1, 0)};
    if (samples < 2)
        return whole;
    if (repair == WindowRepair::WholeSection) {
        const bool valid = window.first >= 0 && window.first < samples - 1 && window.last > 0 &&
                           window.last <= samples - 1 && window.first < window.last;
        return valid ? window : whole;
    }
    if (window.first < 0 || window.first >= samples)
        window.first = 0;
    if (window.last < window.first || window.last >= samples)
        window.last = samples - 1;
    return window.first < window.last ? window : whole;
}

std::optional<SampleWindow> ZoomInHorizontally(SampleWindow window, int minSpan)
{
    const int span = window.last - window.first;
    if (span < 2)
        return std::nullopt;
    // A quarter of the span comes off each end, rounded down, so {0, 100} becomes {25, 75}. A span
    // of 2 or 3 gives q = 0, so the window comes back unchanged unless minSpan exceeds it.
    const int q = span / 4;
    const SampleWindow narrowed{window.first + q, window.last - q};
    if (narrowed.last - narrowed.first < minSpan)
        return std::nullopt;
    return narrowed;
}

std::optional<SampleWindow> ZoomOutHorizontally(SampleWindow window, int samples)
{
    SampleWindow wider = window;
    // An end moves only when it is not already at its edge. With 100 samples, {20, 60} becomes
    // {10, 79}. {3, 96} becomes {0, 99}, because 3 / 2 = 1 snaps to 0 and 96 + 1 = 97 reaches
    // samples - 3.
    if (window.first > 0) {
        wider.first = window.first / 2;
        if (wider.first <= 1)
            wider.first = 0;
    }
    if (window.last < samples - 1) {
        wider.last = window.last + (samples - 1 - window.last) / 2;
        if (wider.last >= samples - 3)
            wider.last = samples - 1;
    }
    if (wider == window)
        return std::nullopt;
    return wider;
}

namespace {

bool Apply(const std::optional<SampleWindow> &window, int &first, int &last)
{
    // The ends are written only when they really change, so an unchanged zoom in (span 2 or 3)
    // reports false.
    if (!window || (window->first == first && window->last == last))
        return false;
    first = window->first;
    last = window->last;
    return true;
}

} // namespace

bool ZoomInHorizontally(int &first, int &last, int minSpan)
{
    return Apply(ZoomInHorizontally(SampleWindow{first, last}, minSpan), first, last);
}

bool ZoomOutHorizontally(int &first, int &last, int samples)
{
    return Apply(ZoomOutHorizontally(SampleWindow{first, last}, samples), first, last);
}

int ZoomTenths(float zoom)
{
    // A factor that is not finite counts as 1 (10 tenths). Other factors are clamped to 0.1..10
    // and rounded, so 1.1f gives 11 and 0.04 gives 1.
    if (!std::isfinite(zoom))
        return 10;
    return static_cast<int>(std::lround(std::clamp(zoom, 0.1f, 10.0f) * 10.0f));
}

int ZoomInVertTenths(int tenths)
{
    if (!CanZoomInVert(tenths))
        return tenths;
    // Below 10 tenths the step is one tenth, from 10 up it is a whole unit: 9 -> 10 -> 20, capped
    // at 100.
    return std::min(100, tenths + (tenths >= 10 ? 10 : 1));
}

int ZoomOutVertTenths(int tenths)
{
    if (!CanZoomOutVert(tenths))
        return tenths;
    // From 20 tenths down the step is a whole unit, below that one tenth: 20 -> 10 -> 9, never
    // below 1.
    return std::max(1, tenths - (tenths >= 20 ? 10 : 1));
}

bool CanZoomInVert(int tenths)
{
    return tenths < 100;
}

bool CanZoomOutVert(int tenths)
{
    return tenths > 1;
}

float ZoomInVertically(float zoom, ZoomSteps steps)
{
    if (steps == ZoomSteps::WholeTenths)
        return static_cast<float>(ZoomInVertTenths(ZoomTenths(zoom))) / 10.0f;
    // FloatSums tests the bound only before stepping, so 9.5 becomes 10.5.
    if (zoom >= 10.0f)
        return zoom;
    return zoom < 1.0f ? zoom + 0.1f : zoom + 1.0f;
}

float ZoomOutVertically(float zoom, ZoomSteps steps)
{
    if (steps == ZoomSteps::WholeTenths)
        return static_cast<float>(ZoomOutVertTenths(ZoomTenths(zoom))) / 10.0f;
    if (zoom <= 0.1f)
        return zoom;
    return zoom < 2.0f ? zoom - 0.1f : zoom - 1.0f;
}

bool CanZoomInVertically(float zoom, ZoomSteps steps)
{
    // WholeTenths judges the rounded tenths. 9.96 rounds to 100, so no step in is allowed there,
    // while FloatSums still allows one because 9.96 < 10.
    return steps == ZoomSteps::WholeTenths ? CanZoomInVert(ZoomTenths(zoom)) : zoom < 10.0f;
}

bool CanZoomOutVertically(float zoom, ZoomSteps steps)
{
    return steps == ZoomSteps::WholeTenths ? CanZoomOutVert(ZoomTenths(zoom)) : zoom > 0.1f;
}

int ValidColumn(int column, int columns)
{
    // With 0 columns every column, -1 included, comes back as -1.
    return column >= columns || column < -1 ? -1 : column;
}

int NextColumn(int column, int columns)
{
    column = ValidColumn(column, columns);
    // With 3 columns the order is -1 -> 0 -> 1 -> 2 -> -1. With 0 columns it stays at -1.
    return column + 1 >= columns ? -1 : column + 1;
}

int PreviousColumn(int column, int columns)
{
    column = ValidColumn(column, columns);
    // -1 wraps to the last column and 0 goes back to -1. With 0 columns, columns - 1 is -1 again.
    return column == -1 ? columns - 1 : column - 1;
}

} // namespace common
