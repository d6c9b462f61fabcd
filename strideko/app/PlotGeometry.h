// Where the channel plot draws: the curve through a channel's samples, the zero line, the
// heel-strike and toe-off marks and the two value labels, as pixel numbers for a plot of a given
// size, computed without a window.
#pragma once

#include <QPoint>
#include <QString>

#include <vector>

namespace strideko {

struct PlotMark
{
    int x = 0;
    bool toeOff = false; // heel strikes solid, toe-offs dotted
};

struct PlotGeometry
{
    bool empty = true; // no channel, or a channel without any value: only the background
    int margin = 0;    // width of the label band on the left
    std::vector<QPoint> curve;
    bool zeroLine = false;
    int zeroY = 0;
    std::vector<PlotMark> marks;
    QString topLabel;
    QString bottomLabel;
};

// One channel's samples as the plot takes them: a value per row, absent rows as 0.
struct PlotChannel
{
    std::vector<float> values;
    std::vector<bool> present;
};

// The event frames of the channel's side (heel strikes and toe-offs).
struct PlotEvents
{
    std::vector<double> heelStrikes;
    std::vector<double> toeOffs;
};

// The y of a value for the range bottom..top in a plot of height h, held within 0..h; a flat
// range (top == bottom) and values that are no numbers draw along the top edge.
int PlotY(double value, double bottom, double top, int h);
// The x of an event frame among n rows in the curve area of width w after the band m: the band
// plus the whole part of (frame x w / (n - 1) - 1), held inside the plot (0 .. m + w). Only
// defined for n >= 2; the caller draws no marks otherwise.
int PlotMarkX(double frame, int n, int m, int w);

// The sample position drawn at pixel column px of the curve area of width w after the band m:
// the first column shows sample 0 and the last (m + w - 1) sample n - 1, in equal steps between,
// held within 0 .. n - 1; one sample (or a curve area under two pixels) gives 0 throughout.
double PlotSamplePosition(int px, int n, int m, int w);

// The whole picture for a plot of width width and height height at dpi pixels per inch.
PlotGeometry ComputePlotGeometry(const PlotChannel &channel, const PlotEvents &events, int width,
                                 int height, int dpi);

} // namespace strideko
