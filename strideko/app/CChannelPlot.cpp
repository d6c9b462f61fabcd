// The channel plot.
#include "strideko/app/CChannelPlot.h"

#include "strideko/app/CXLSDoc.h"

#include "strideko/SKNumbers.h"

#include "platform/ui/AfxShell.h"
#include "platform/ui/CDC.h"

namespace strideko {

using namespace platform;

// The values and the present flags have one entry per row. A cell without a value is stored as 0
// with its flag false. When no column matches the chosen channel, the result is an empty channel.
PlotChannel PlotChannelOf(const CXLSDoc &doc)
{
    PlotChannel channel;
    const CSKData *column = doc.GetXls().GetColumn(doc.GetChannel());
    if (!column)
        return channel;
    const int n = column->GetCount();
    channel.values.resize(static_cast<std::size_t>(n));
    channel.present.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        float value = 0.0f;
        channel.present[static_cast<std::size_t>(i)] = column->GetValue(i, value);
        channel.values[static_cast<std::size_t>(i)] = value;
    }
    return channel;
}

// A side of 1 takes the LHS and LTO header rows, and a side of 2 takes RHS and RTO; any other side
// gives no marks.
PlotEvents PlotEventsOf(const CXLSDoc &doc)
{
    PlotEvents events;
    const CSKData *column = doc.GetXls().GetColumn(doc.GetChannel());
    if (!column)
        return events;
    const int side = column->GetSide();
    if (side != 1 && side != 2)
        return events;
    auto collect = [&doc](const char *name, std::vector<double> &frames) {
        // When GetHeaderRow gives no row, that list of marks stays empty. Each value is read as a
        // decimal frame number, so a value without a number becomes frame 0.
        const CSKHeader *row = doc.GetXls().GetHeaderRow(doc.GetXls().FindHeaderRow(name));
        if (!row)
            return;
        for (int i = 0; i < row->GetCount(); ++i)
            frames.push_back(DecimalAtof(row->GetValue(i)));
    };
    collect(side == 1 ? "LHS" : "RHS", events.heelStrikes);
    collect(side == 1 ? "LTO" : "RTO", events.toeOffs);
    return events;
}

// The background is filled first, so the control is cleared even when there is no document or the
// geometry is empty. The geometry comes from the client size and the horizontal pixels per inch.
void CChannelPlot::OnPaint(CDC &dc)
{
    const QRect client = GetClientRect();
    const COLORREF background = GetSysColor(COLOR_ACTIVECAPTION);
    const COLORREF ink = GetSysColor(COLOR_CAPTIONTEXT);
    dc.FillSolidRect(client, background);
    if (!m_pDocument)
        return;
    const PlotChannel channel = PlotChannelOf(*m_pDocument);
    const int W = client.width();
    const int H = client.height();
    const PlotGeometry g = ComputePlotGeometry(channel, PlotEventsOf(*m_pDocument), W, H,
                                               dc.GetDeviceCaps(LOGPIXELSX));
    if (g.empty)
        return;
    CWaitCursor wait;
    // The left band is painted in the ink colour. The labels are later drawn on it in the
    // background colour, so they stand out against the band.
    dc.FillSolidRect(QRect(0, 0, g.margin, H), ink);

    // The solid pen draws the curve, the zero line and the heel strikes; each mark selects its own
    // pen, so toe-offs are dotted.
    CPen solid(PS_SOLID, 1, ink);
    CPen dotted(PS_DOT, 1, ink);
    CPen *old = dc.SelectObject(&solid);
    dc.SetBkColor(background);
    dc.SetBkMode(OPAQUE);
    if (!g.curve.empty()) {
        dc.MoveTo(g.curve.front().x(), g.curve.front().y());
        for (std::size_t i = 1; i < g.curve.size(); ++i)
            dc.LineTo(g.curve[i].x(), g.curve[i].y());
    }
    if (g.zeroLine) {
        dc.MoveTo(g.margin, g.zeroY);
        dc.LineTo(W, g.zeroY);
    }
    for (const PlotMark &mark : g.marks) {
        dc.SelectObject(mark.toeOff ? &dotted : &solid);
        dc.MoveTo(mark.x, 0);
        dc.LineTo(mark.x, H);
    }
    // The original pen is put back before the font is swapped.
    dc.SelectObject(old);

    CFont font;
    // CreatePointFont takes tenths of a point, so 80 gives 8-point Arial.
    font.CreatePointFont(80, "Arial", &dc);
    CFont *oldFont = dc.SelectObject(&font);
    // Transparent mode keeps the text from painting its background over the band.
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(background);
    const QRect band(0, 0, g.margin, H);
    dc.DrawText(g.topLabel, band, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
    dc.DrawText(g.bottomLabel, band, DT_CENTER | DT_BOTTOM | DT_SINGLELINE | DT_NOPREFIX);
    dc.SelectObject(oldFont);
}

} // namespace strideko
