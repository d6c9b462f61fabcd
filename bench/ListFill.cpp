// Times a report list filled with 10,000 and with 65,535 rows of 22 columns (a channel's samples
// at 20 analog samples per frame) and shown until its first paint is done, then its columns sized
// to their texts, offscreen.
#include "common/ListHelpers.h"
#include "platform/base/NumberText.h"
#include "platform/ui/CListCtrl.h"

#include <QApplication>
#include <QEvent>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

int rowCount = 10000;
constexpr int columnCount = 22;

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Notes the first paint of the rows.
class PaintWatch : public QObject
{
public:
    bool painted = false;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

// The text of a cell: the frame number, an empty event column, then samples as "%.6f" (a
// value of its own for each cell, so that a cell's text can be made on its own).
QString cellText(int row, int col)
{
    if (col == 0)
        return QString::number(row + 1);
    if (col == 1)
        return QString();
    unsigned seed = static_cast<unsigned>(row * columnCount + col) * 2654435761u;
    seed ^= seed >> 15;
    seed = seed * 1103515245u + 12345u;
    return QString::fromStdString(
        platform::formatFixed((static_cast<int>(seed >> 8) % 200000) / 100.0 - 1000.0, 6));
}

std::vector<QString> makeTexts()
{
    std::vector<QString> texts;
    texts.reserve(std::size_t(rowCount) * columnCount);
    for (int r = 0; r < rowCount; ++r)
        for (int c = 0; c < columnCount; ++c)
            texts.push_back(cellText(r, c));
    return texts;
}

enum class Fill { Formatting, Premade, Callback };

// As a view fills its table: each text made as its cell is set.
void fillFormatting(platform::CListCtrl &list)
{
    for (int r = 0; r < rowCount; ++r) {
        list.InsertItem(r, cellText(r, 0));
        for (int c = 1; c < columnCount; ++c)
            list.SetItemText(r, c, cellText(r, c));
    }
}

void fill(platform::CListCtrl &list, const std::vector<QString> &texts)
{
    list.DeleteAllItems();
    std::size_t i = 0;
    for (int r = 0; r < rowCount; ++r) {
        list.InsertItem(r, texts[i++]);
        for (int c = 1; c < columnCount; ++c)
            list.SetItemText(r, c, texts[i++]);
    }
}

// Rows of callback cells: each text made when the list needs it (a row shown, measured).
void fillCallback(platform::CListCtrl &list)
{
    list.SetTextCallback(cellText);
    for (int r = 0; r < rowCount; ++r)
        list.InsertItem(r, platform::LPSTR_TEXTCALLBACK);
}

void waitForPaint(platform::CListCtrl &list, PaintWatch &watch)
{
    watch.painted = false;
    list.viewport()->update();
    while (!watch.painted)
        QCoreApplication::processEvents();
}

struct Figures
{
    double shown = 0;    // fill, show and first paint
    double filled = 0;   // of which the fill
    double sized = 0;    // AutoSizeColumns and repaint
    double refilled = 0; // emptied and filled again while shown
    double quiet = 0;    // the same with redrawing off
    double whole = 0;    // shown and sized: what the user waits for in the programs' use
};

// One list from its creation to its first paint, then the work a view does on it afterwards.
Figures run(Fill how, const std::vector<QString> &texts)
{
    platform::CListCtrl list;
    list.resize(1000, 700);
    list.InsertColumn(0, "Frame", platform::LVCFMT_LEFT, 200);
    list.InsertColumn(1, "Event", platform::LVCFMT_LEFT, 200);
    for (int c = 2; c < columnCount; ++c)
        list.InsertColumn(c, QString("SF%1").arg(c - 1), platform::LVCFMT_LEFT, 200);
    PaintWatch watch;
    list.viewport()->installEventFilter(&watch);
    auto refill = [&] {
        list.DeleteAllItems();
        if (how == Fill::Formatting)
            fillFormatting(list);
        else if (how == Fill::Premade)
            fill(list, texts);
        else
            fillCallback(list);
    };
    Figures f;
    auto start = Clock::now();
    refill();
    f.filled = msSince(start);
    list.show();
    waitForPaint(list, watch);
    f.shown = msSince(start);
    start = Clock::now();
    common::AutoSizeColumns(list, columnCount);
    waitForPaint(list, watch);
    f.sized = msSince(start);
    f.whole = f.shown + f.sized;
    start = Clock::now();
    refill();
    waitForPaint(list, watch);
    f.refilled = msSince(start);
    start = Clock::now();
    list.SetRedraw(platform::FALSE);
    refill();
    list.SetRedraw(platform::TRUE);
    waitForPaint(list, watch);
    f.quiet = msSince(start);
    return f;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void report(const char *title, const std::vector<Figures> &runs)
{
    auto line = [&](const char *what, double Figures::*member) {
        std::vector<double> v;
        for (const Figures &f : runs)
            v.push_back(f.*member);
        std::printf("  %-34s first %7.1f  median %7.1f  best %7.1f ms\n", what, v.front(),
                    median(v), *std::min_element(v.begin(), v.end()));
    };
    std::printf("%s\n", title);
    line("fill, show and first paint", &Figures::shown);
    line("  of which the fill", &Figures::filled);
    line("AutoSizeColumns and repaint", &Figures::sized);
    line("all of it (the target's figure)", &Figures::whole);
    line("refill while shown", &Figures::refilled);
    line("refill with redrawing off", &Figures::quiet);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    constexpr int runs = 5;
    for (const int rows : {10000, 65535}) {
        rowCount = rows;
        // Fonts and style are loaded once per process, at the first paint of any window.
        {
            platform::CListCtrl warmUp;
            warmUp.InsertColumn(0, "Frame");
            warmUp.InsertItem(0, "1");
            PaintWatch watch;
            warmUp.viewport()->installEventFilter(&watch);
            warmUp.show();
            waitForPaint(warmUp, watch);
        }
        std::printf("list of %d rows x %d columns, %d runs (target: fill, show and first paint"
                    " < 200 ms)\n",
                    rowCount, columnCount, runs);
        const std::vector<QString> none;
        std::vector<Figures> formatting;
        for (int i = 0; i < runs; ++i)
            formatting.push_back(run(Fill::Formatting, none));
        report("texts formatted as the cells are set, as a view does:", formatting);
        std::vector<Figures> callback;
        for (int i = 0; i < runs; ++i)
            callback.push_back(run(Fill::Callback, none));
        report("texts formatted when the list needs them (LPSTR_TEXTCALLBACK):", callback);
        const auto start = Clock::now();
        const std::vector<QString> texts = makeTexts();
        std::printf("(formatting the %d texts alone: %.1f ms)\n", rowCount * columnCount,
                    msSince(start));
        std::vector<Figures> premade;
        for (int i = 0; i < runs; ++i)
            premade.push_back(run(Fill::Premade, texts));
        report("texts made beforehand (the list's own cost):", premade);
    }
    return 0;
}
