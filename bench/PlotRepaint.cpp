// Times a full-range repaint of Kinora's C3D plots on the large generated files: a marker's five
// plots over 17,000 frames and an analog channel's plot over 170,000 samples, each in a pane
// 1,000 pixels wide, drawn into a picture as the screen is; then the bitmap Copy makes.
#include "kinora/app/C3dPlotDrawing.h"
#include "kinora/app/C3dViewRules.h"

#include "platform/base/NumberText.h"
#include "platform/ui/CDC.h"
#include "testing/C3dBuilder.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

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

void report(const char *what, const Figures &f, int plots)
{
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
    state.last = channel ? int(c3d.GetAnalogSampleCount()) - 1 : c3d.GetFrameCount() - 1;
    state.colors = kinora::PlotColors::FromApp();
    const int plots = state.PlotCount();
    const int height = channel ? 400 : 5 * 200 + 12;
    print(platform::formatv("  %d samples over %d pixels\n", state.last + 1, kWidth));
    QImage picture(kWidth, height, QImage::Format_RGB32);
    for (const bool smooth : {true, false}) {
        state.smooth = smooth;
        const Figures pane = time([&] {
            QPainter painter(&picture);
            platform::CDC dc(&painter, &picture);
            kinora::PaintPlotPane(dc, state, kWidth, height, 0, channel ? 400.0 : 200.0);
        });
        report(smooth ? "plot pane (interpolation on)" : "plot pane (interpolation off)", pane,
               plots);
    }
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
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    std::string folder =
        (std::filesystem::temp_directory_path() / "kvq-plot-bench-XXXXXX").string();
    if (!mkdtemp(folder.data())) {
        print("cannot create a temporary folder\n");
        return 1;
    }
    print("C3D plot repaint benchmark (best of 15)\n");
    using testing_support::C3dBuilder;
    bool ok = benchmark("marker 1 of 1,300 points x 17,000 frames", C3dBuilder::largePointFile(),
                        folder + "/points.c3d", false);
    ok = benchmark("channel 1 of 64 analog channels x 10 samples a frame",
                   C3dBuilder::largeAnalogFile(), folder + "/analog.c3d", true) &&
         ok;
    std::filesystem::remove_all(folder);
    return ok ? 0 : 1;
}
