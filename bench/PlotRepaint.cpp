// Times a full-range repaint of Kinora's C3D plots on the large generated files: a marker's five
// plots over 17,000 frames and an analog channel's plot over 170,000 samples, each in a pane
// 1,000 pixels wide, drawn into a picture as the screen is, against the floor of the same samples
// drawn as one line of each pixel column's smallest and largest value a plot (the two in turn,
// the ratio run by run); then the axes and the bitmap Copy makes.
#include "kinora/app/C3dPlotDrawing.h"
#include "kinora/app/C3dViewRules.h"

#include "bench/PairedRuns.h"
#include "platform/base/NumberText.h"
#include "platform/ui/CDC.h"
#include "testing/C3dBuilder.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kRuns = 15;
constexpr int kWidth = 1000;

using Clock = std::chrono::steady_clock;

void print(const std::string &text)
{
    std::fputs(text.c_str(), stdout);
    std::fflush(stdout);
}

struct Figures
{
    double best = 0;
    double median = 0;
};

// Runs paint kRuns times and sorts the times in milliseconds; the first is the fastest run and
// index 7 of the 15 is the median.
template <typename Paint> Figures time(Paint paint)
{
    std::vector<double> ms;
    for (int run = 0; run < kRuns; ++run) {
        const auto start = Clock::now();
        paint();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    return {ms.front(), ms[ms.size() / 2]};
}

// The floor of a pane: every sample of each plot visited once, the smallest and largest of each
// pixel column joined by one line a plot, scaled into the plot by the range the model keeps.
void paintFloor(QImage &picture, const kinora::CC3d &c3d, const kinora::PlotState &state,
                int height)
{
    QPainter painter(&picture);
    painter.fillRect(picture.rect(), Qt::white);
    const int plots = state.PlotCount();
    // The height is split evenly among the plots: a marker pane of 5 × 200 + 12 = 1,012 pixels
    // gives each plot 202.4.
    const double plotHeight = double(height) / plots;
    // Both ends of the range are inclusive, so frames 0 to 16,999 give a count of 17,000.
    const std::int64_t count = std::int64_t(state.last) - state.first + 1;
    QPolygonF line;
    for (int p = 0; p < plots; ++p) {
        // Marker samples are read four to a frame (at = i × 4 + lane). The fifth plot (p = 4)
        // therefore reads the same lane as the fourth, as do its limits.
        const int lane = std::min(p, 3);
        const kinora::SampleBlock &data = state.channel
                                              ? c3d.GetAnalog()[std::size_t(state.index)].m_pData
                                              : c3d.GetPoints3d()[std::size_t(state.index)].m_pData;
        const float lo = state.channel ? c3d.GetAnalog()[std::size_t(state.index)].m_fMin
                                       : c3d.GetPoints3d()[std::size_t(state.index)].m_fMin[lane];
        const float hi = state.channel ? c3d.GetAnalog()[std::size_t(state.index)].m_fMax
                                       : c3d.GetPoints3d()[std::size_t(state.index)].m_fMax[lane];
        // A flat range (hi not above lo) gives a scale of 0, which puts every point on the plot's
        // bottom edge instead of dividing by zero.
        const double scale = hi > lo ? plotHeight / (double(hi) - lo) : 0.0;
        auto value = [&](std::int64_t i) {
            const std::size_t at =
                state.channel ? std::size_t(i) : std::size_t(i) * 4 + std::size_t(lane);
            return c3d.IsIntegerData() ? float(data.word(at)) : data.real(at);
        };
        line.clear();
        for (int x = 0; x < kWidth; ++x) {
            // Each column covers samples from count·x/kWidth up to count·(x+1)/kWidth. With
            // 170,000 samples, column 3 covers samples 510 to 679. With 17,000 frames each column
            // covers 17. When count is below kWidth, to is raised to from + 1 so every column
            // still reads one sample.
            const std::int64_t from = state.first + count * x / kWidth;
            const std::int64_t to = std::max(from + 1, state.first + count * (x + 1) / kWidth);
            float a = value(from), b = a;
            for (std::int64_t i = from + 1; i < to; ++i) {
                const float v = value(i);
                a = std::min(a, v);
                b = std::max(b, v);
            }
            // top is the bottom edge of plot p in picture rows, so larger values are drawn higher
            // up.
            const double top = plotHeight * (p + 1);
            line << QPointF(x, top - (a - lo) * scale) << QPointF(x, top - (b - lo) * scale);
        }
        painter.drawPolyline(line);
    }
}

void report(const char *what, const Figures &f, int plots)
{
    // The per-plot figure is the median divided by the plot count, which is five for a marker and
    // one for a channel.
    print(platform::formatv("  %s: %.2f ms a repaint (median %.2f ms), %.2f ms a plot\n", what,
                            f.best, f.median, f.median / plots));
}

bool benchmark(const char *title, const testing_support::C3dBuilder &builder,
               const std::string &path, bool channel)
{
    print(platform::formatv("%s\n", title));
    if (!builder.writeFile(path)) {
        print("  cannot write the file\n");
        return false;
    }
    kinora::CC3d c3d;
    c3d.SetFileName(path);
    const bool opened = c3d.Open();
    // The file is removed as soon as Open returns, before its result is checked, so neither path
    // leaves it in the folder.
    std::filesystem::remove(path);
    if (!opened) {
        print("  the file did not open\n");
        return false;
    }
    kinora::PlotState state;
    state.c3d = &c3d;
    state.channel = channel;
    state.index = 0;
    state.first = 0;
    // last is the final index, inclusive: the sample or frame count minus one.
    state.last = channel ? int(c3d.GetAnalogSampleCount()) - 1 : c3d.GetFrameCount() - 1;
    state.colors = kinora::PlotColors::FromApp();
    const int plots = state.PlotCount();
    // 400 pixels for one channel plot, or 5 plots of 200 plus 12 for a marker. The same 200 or 400
    // is passed below as the height of one plot.
    const int height = channel ? 400 : 5 * 200 + 12;
    print(platform::formatv("  %d samples over %d pixels\n", state.last + 1, kWidth));
    QImage picture(kWidth, height, QImage::Format_RGB32);
    // Both interpolation settings are timed in turn on the same state and picture.
    for (const bool smooth : {true, false}) {
        state.smooth = smooth;
        auto paintPane = [&] {
            QPainter painter(&picture);
            platform::CDC dc(&painter, &picture);
            kinora::PaintPlotPane(dc, state, kWidth, height, 0, channel ? 400.0 : 200.0);
        };
        std::vector<double> ratios;
        for (int run = 0; run < kRuns; ++run) {
            double pane = 0, floor = 0;
            for (int side = 0; side < 2; ++side) {
                const auto start = Clock::now();
                // The pane first in the even runs, the floor first in the odd ones.
                if ((side == 1) == (run % 2 == 0)) {
                    paintFloor(picture, c3d, state, height);
                    floor = std::chrono::duration<double>(Clock::now() - start).count();
                } else {
                    paintPane();
                    pane = std::chrono::duration<double>(Clock::now() - start).count();
                }
            }
            // Each run gives one ratio. Above 1 means the pane took longer than the floor in that
            // run.
            ratios.push_back(pane / floor);
        }
        // These are taken apart from the paired runs and give each side's best and median alone.
        const Figures pane = time(paintPane);
        const Figures floor = time([&] { paintFloor(picture, c3d, state, height); });
        report(smooth ? "plot pane (interpolation on)" : "plot pane (interpolation off)", pane,
               plots);
        print(platform::formatv("    floor %.2f ms (median %.2f ms); pane / floor: %s\n",
                                floor.best, floor.median,
                                paired_runs::ratioSpread(ratios).c_str()));
    }
    // The timed work includes creating both axis images, not only painting them.
    const Figures axes = time([&] {
        QImage axis(kWidth, 40, QImage::Format_RGB32);
        QImage left(70, height, QImage::Format_RGB32);
        {
            QPainter painter(&axis);
            platform::CDC dc(&painter, &axis);
            kinora::PaintXAxis(dc, state, kWidth, 40);
        }
        QPainter painter(&left);
        platform::CDC dc(&painter, &left);
        kinora::PaintYAxis(dc, state, 70, height, 0, channel ? 400.0 : 200.0, height);
    });
    report("both axes", axes, plots);
    const Figures copy = time([&] {
        const QSize size = kinora::CopyBitmapSize(channel);
        platform::CImageDC dc(size.width(), size.height());
        kinora::DrawPlotBitmap(dc, state);
    });
    report("Copy bitmap", copy, plots);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    // The offscreen platform is used unless the caller already chose a platform.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    std::string folder =
        (std::filesystem::temp_directory_path() / "kvq-plot-bench-XXXXXX").string();
    // mkdtemp fills in the XXXXXX in the string's own buffer, so folder holds the created name
    // afterwards.
    if (!mkdtemp(folder.data())) {
        print("cannot create a temporary folder\n");
        return 1;
    }
    print("C3D plot repaint benchmark (best of 15)\n");
    using testing_support::C3dBuilder;
    bool ok = benchmark("marker 1 of 1,300 points x 17,000 frames", C3dBuilder::largePointFile(),
                        folder + "/points.c3d", false);
    // ok comes after the call so the analog benchmark still runs when the marker one failed.
    ok = benchmark("channel 1 of 64 analog channels x 10 samples a frame",
                   C3dBuilder::largeAnalogFile(), folder + "/analog.c3d", true) &&
         ok;
    std::filesystem::remove_all(folder);
    return ok ? 0 : 1;
}
