// The channel plot's geometry.
#include "strideko/app/PlotGeometry.h"

#include "common/Spline.h"
#include "platform/base/NumberText.h"

#include <algorithm>
#include <cmath>

namespace strideko {

int PlotY(double value, double bottom, double top, int h)
{
    const double span = top - bottom;
    if (!(span > 0) || !std::isfinite(value) || !std::isfinite(span))
        return 0;
    const double y = h - (value - bottom) * (h / span);
    if (!(y > 0))
        return 0;
    if (y >= h)
        return h;
    return static_cast<int>(y);
}

int PlotMarkX(double frame, int n, int m, int w)
{
    if (n < 2 || !std::isfinite(frame))
        return m;
    const double x = m + std::trunc(frame * w / (n - 1) - 1);
    return static_cast<int>(std::clamp(x, 0.0, static_cast<double>(std::max(m + w, 0))));
}

double PlotSamplePosition(int px, int n, int m, int w)
{
    // The last pixel column of the curve area is m + w - 1; the column at m + w, which the pen
    // reaches but does not draw, keeps the last sample too.
    if (n < 2 || w < 2)
        return 0.0;
    const double position = double(px - m) * (n - 1) / (w - 1);
    return std::clamp(position, 0.0, double(n - 1));
}

PlotGeometry ComputePlotGeometry(const PlotChannel &channel, const PlotEvents &events, int width,
                                 int height, int dpi)
{
    PlotGeometry g;
    const int n = static_cast<int>(std::min(channel.values.size(), channel.present.size()));
    bool any = false;
    double top = 0, bottom = 0;
    for (int i = 0; i < n; ++i) {
        if (!channel.present[i])
            continue;
        const double v = channel.values[i];
        if (!any) {
            top = bottom = v;
            any = true;
        }
        top = std::max(top, v);
        bottom = std::min(bottom, v);
    }
    if (!any || width <= 0 || height <= 0)
        return g;
    g.empty = false;
    g.margin = std::max(dpi, 0) / 2;
    const int m = g.margin;
    const int w = width - m;
    const int h = height;

    std::vector<float> x(n), y(n), y2(n);
    for (int i = 0; i < n; ++i) {
        x[i] = static_cast<float>(i);
        y[i] = channel.present[i] ? channel.values[i] : 0.0f;
    }
    // The end slopes are those of the first and the last step, not 0: a slope of 0 bends every
    // rising or falling end flat, which on a short channel turns a straight line into an S.
    const float firstSlope = n >= 2 ? y[1] - y[0] : 0.0f;
    const float lastSlope = n >= 2 ? y[n - 1] - y[n - 2] : 0.0f;
    common::ComputeSpline(x, y, firstSlope, lastSlope, y2);
    auto valueAt = [&](double position) {
        float value = 0.0f;
        if (!common::InterpolateSpline(x, y, y2, static_cast<float>(position), value))
            value = y[0];
        return value;
    };
    g.curve.emplace_back(m, PlotY(valueAt(0), bottom, top, h));
    for (int px = m; px <= width; ++px)
        g.curve.emplace_back(px, PlotY(valueAt(PlotSamplePosition(px, n, m, w)), bottom, top, h));
    if (top > 0 && bottom < 0) {
        g.zeroLine = true;
        g.zeroY = PlotY(0, bottom, top, h);
    }
    if (n >= 2 && w > 0) {
        for (double f : events.heelStrikes)
            g.marks.push_back({PlotMarkX(f, n, m, w), false});
        for (double f : events.toeOffs)
            g.marks.push_back({PlotMarkX(f, n, m, w), true});
    }
    g.topLabel = QString::fromStdString(platform::formatv("%.2f", top));
    g.bottomLabel = QString::fromStdString(platform::formatv("%.2f", bottom));
    return g;
}

} // namespace strideko
