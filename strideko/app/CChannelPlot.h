// The plot of a spreadsheet document's chosen channel: the curve by cubic spline over all rows,
// the zero line, the heel-strike (solid) and toe-off (dotted) marks of the channel's side and
// the channel's top and bottom values in a band on the left.
#pragma once

#include "strideko/app/PlotGeometry.h"

#include "platform/ui/CPaintedCtrl.h"

namespace strideko {

class CXLSDoc;

// What the plot draws of the document's chosen channel (empty channel when none is chosen).
PlotChannel PlotChannelOf(const CXLSDoc &doc);
PlotEvents PlotEventsOf(const CXLSDoc &doc);

class CChannelPlot : public platform::CPaintedCtrl
{
public:
    explicit CChannelPlot(QWidget *parent = nullptr) : CPaintedCtrl(parent) {}
    void SetDocument(CXLSDoc *pDoc) { m_pDocument = pDoc; }

protected:
    void OnPaint(platform::CDC &dc) override;

private:
    CXLSDoc *m_pDocument = nullptr;
};

} // namespace strideko
