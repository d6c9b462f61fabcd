// Times a report list filled with 10,000 and with 65,535 rows of 22 columns (a channel's samples
// at 20 analog samples per frame) and shown until its first paint is done, then its columns sized
// to their texts, offscreen. First as the programs use it, against a floor, in interleaved pairs
// of fresh processes (bench/PairedRuns.h): the floor is a bare tree view over a plain table model
// of the same texts, shown and painted once with its columns left as they are, the texts made
// beforehand where the list's are set as cells, made when painted where the list's come from the
// callback. Then the list's steps one by one, in one process.
// bench_list_fill [pairs]
#include "bench/BenchFigures.h"
#include "bench/PairedRuns.h"
#include "common/ListHelpers.h"
#include "platform/base/NumberText.h"
#include "platform/ui/CListCtrl.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QEvent>
#include <QTreeView>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

int rowTotal = 10000;
constexpr int columnTotal = 22;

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
    unsigned seed = static_cast<unsigned>(row * columnTotal + col) * 2654435761u;
    seed ^= seed >> 15;
    seed = seed * 1103515245u + 12345u;
    return QString::fromStdString(
        platform::formatFixed((static_cast<int>(seed >> 8) % 200000) / 100.0 - 1000.0, 6));
}

std::vector<QString> makeTexts()
{
    std::vector<QString> texts;
    texts.reserve(std::size_t(rowTotal) * columnTotal);
    for (int r = 0; r < rowTotal; ++r)
        for (int c = 0; c < columnTotal; ++c)
            texts.push_back(cellText(r, c));
    return texts;
}

enum class Fill { Formatting, Premade, Callback };

// As a view fills its table: each text made as its cell is set.
void fillFormatting(platform::CListCtrl &list)
{
    for (int r = 0; r < rowTotal; ++r) {
        list.InsertItem(r, cellText(r, 0));
        for (int c = 1; c < columnTotal; ++c)
            list.SetItemText(r, c, cellText(r, c));
    }
}

void fill(platform::CListCtrl &list, const std::vector<QString> &texts)
{
    list.DeleteAllItems();
    std::size_t i = 0;
    for (int r = 0; r < rowTotal; ++r) {
        list.InsertItem(r, texts[i++]);
        for (int c = 1; c < columnTotal; ++c)
            list.SetItemText(r, c, texts[i++]);
    }
}

// Rows of callback cells: each text made when the list needs it (a row shown, measured).
void fillCallback(platform::CListCtrl &list)
{
    list.SetTextCallback(cellText);
    for (int r = 0; r < rowTotal; ++r)
        list.InsertItem(r, platform::LPSTR_TEXTCALLBACK);
}

// Until the next paint of the view's rows is done.
template <class View> void waitForPaint(View &view, PaintWatch &watch)
{
    watch.painted = false;
    view.viewport()->update();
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
    for (int c = 2; c < columnTotal; ++c)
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
    common::AutoSizeColumns(list, columnTotal);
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

// The floor's rows: the texts made beforehand, or made when the view asks for them.
class PlainRows : public QAbstractTableModel
{
public:
    explicit PlainRows(const std::vector<QString> *texts) : m_texts(texts) {}
    int rowCount(const QModelIndex &) const override { return rowTotal; }
    int columnCount(const QModelIndex &) const override { return columnTotal; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        if (m_texts)
            return (*m_texts)[std::size_t(index.row()) * columnTotal + std::size_t(index.column())];
        return cellText(index.row(), index.column());
    }

private:
    const std::vector<QString> *m_texts;
};

// Fonts and style are loaded once per process, at the first paint of any window.
void warmUp()
{
    platform::CListCtrl list;
    list.InsertColumn(0, "Frame");
    list.InsertItem(0, "1");
    PaintWatch watch;
    list.viewport()->installEventFilter(&watch);
    list.show();
    waitForPaint(list, watch);
}

// A child of the pairs: the list as the programs use it (filled, shown, sized, painted), or the
// floor; "seconds" is its own time.
int runChild(bool floor, bool callback)
{
    warmUp();
    const auto start = Clock::now();
    if (floor) {
        std::vector<QString> texts;
        if (!callback)
            texts = makeTexts();
        PlainRows rows(callback ? nullptr : &texts);
        QTreeView view;
        view.setRootIsDecorated(false);
        view.setUniformRowHeights(true);
        view.setModel(&rows);
        view.resize(1000, 700);
        PaintWatch watch;
        view.viewport()->installEventFilter(&watch);
        view.show();
        waitForPaint(view, watch);
    } else {
        platform::CListCtrl list;
        list.resize(1000, 700);
        for (int c = 0; c < columnTotal; ++c)
            list.InsertColumn(c, c == 0 ? QString("Frame") : QString("SF%1").arg(c), 0, 200);
        if (callback)
            fillCallback(list);
        else
            fillFormatting(list);
        PaintWatch watch;
        list.viewport()->installEventFilter(&watch);
        list.show();
        waitForPaint(list, watch);
        common::AutoSizeColumns(list, columnTotal);
        waitForPaint(list, watch);
    }
    std::printf("seconds %.6f\n", bench_figures::secondsSince(start));
    return 0;
}

void runPairs(int count)
{
    std::printf("The list as the programs use it against a bare view, %d interleaved pairs of "
                "fresh processes, own times; %s\n",
                count, bench_figures::loadAverage().c_str());
    paired_runs::printHeading("ratio", "list", "floor");
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    for (const int rows : {10000, 65535})
        for (const bool callback : {false, true}) {
            const std::string r = std::to_string(rows), how = callback ? "callback" : "set";
            const paired_runs::Pairs p =
                paired_runs::runPairs({self, "--list", how, r}, {self, "--floor", how, r}, count,
                                      &paired_runs::Run::inside);
            if (!p.ok) {
                std::printf("  a child process failed\n");
                return;
            }
            const int ms = int(p.aTime(&paired_runs::Run::inside) * 1000 + 0.5);
            const std::string what = r + " rows, " + (callback ? "callback texts" : "texts set") +
                                     ": " + std::to_string(ms) + " ms (target 200)";
            paired_runs::printPairs(what.c_str(), p, &paired_runs::Run::inside, "");
        }
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 4 &&
        (std::strcmp(argv[1], "--list") == 0 || std::strcmp(argv[1], "--floor") == 0)) {
        rowTotal = std::atoi(argv[3]);
        return runChild(std::strcmp(argv[1], "--floor") == 0,
                        std::strcmp(argv[2], "callback") == 0);
    }
    runPairs(argc > 1 ? std::max(2, std::atoi(argv[1])) : 11);
    constexpr int runs = 5;
    for (const int rows : {10000, 65535}) {
        rowTotal = rows;
        warmUp();
        std::printf("list of %d rows x %d columns, %d runs (target: fill, show and first paint"
                    " < 200 ms)\n",
                    rowTotal, columnTotal, runs);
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
        std::printf("(formatting the %d texts alone: %.1f ms)\n", rowTotal * columnTotal,
                    msSince(start));
        std::vector<Figures> premade;
        for (int i = 0; i < runs; ++i)
            premade.push_back(run(Fill::Premade, texts));
        report("texts made beforehand (the list's own cost):", premade);
    }
    return 0;
}
