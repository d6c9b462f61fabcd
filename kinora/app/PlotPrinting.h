// The printing of a window's plots, the same from the window's tree and from its plot view: both
// views hand the framework's print steps to the printing of their document's kind. Which view
// prints changes only how a page looks (a C3D tree prints a point's plots as its own pane does;
// the DST plot view prints with its pens and interpolation).
#pragma once

#include "kinora/app/CKinoraDoc.h"

#include "platform/ui/CView.h"

namespace kinora {

using platform::BOOL;

class CC3dDoc;
class CDstDoc;

// Each kind's printing, defined beside the drawing of its plots. A C3D window prints its shown
// channel or point: a channel on its page, a point's plots at as many a page as fit. A DST/GCD
// window prints its selected section when that is numeric with two rows or more, as many plots a
// page as fit.
// Whether the window has plots to print now.
bool HasPlotsToPrint(const CC3dDoc *doc);
bool HasPlotsToPrint(const CDstDoc *doc);
// Prepare: FALSE when nothing prints, else the framework's print dialog.
BOOL PreparePlotPrinting(platform::CView &view, const CC3dDoc *doc, platform::CPrintInfo *pInfo);
BOOL PreparePlotPrinting(platform::CView &view, const CDstDoc *doc, platform::CPrintInfo *pInfo);
// Begin: gives pInfo its pages and answers the plots a page; with nothing to print (or no
// device) it answers 0 and changes nothing.
int BeginPlotPrinting(const CC3dDoc *doc, platform::CDC *pDC, platform::CPrintInfo *pInfo);
int BeginPlotPrinting(const CDstDoc *doc, platform::CDC *pDC, platform::CPrintInfo *pInfo);
// Print: page pInfo->m_nCurPage at that many plots a page.
void PrintPlotPage(const CC3dDoc *doc, platform::CDC *pDC, const platform::CPrintInfo *pInfo,
                   int plotsPerPage, bool fromTree);
void PrintPlotPage(const CDstDoc *doc, platform::CDC *pDC, const platform::CPrintInfo *pInfo,
                   int plotsPerPage, bool fromTree);

// Whether the window of view shows a plot view in its right pane. Such a pane prints the plots
// it shows, also for the tree's focus, so that the page is the one on the screen.
bool WindowShowsPlotView(const platform::CView &view);

// A view (Base) of a Doc window that prints the window's plots. The tree leaves the printing to
// a plot view shown beside it.
template <class Base, class Doc, bool FromTree> class CPrintsPlots : public Base
{
public:
    bool HasPagesToPrint() const override
    {
        if (FromTree && WindowShowsPlotView(*this))
            return false;
        return HasPlotsToPrint(DocumentOf<const Doc>(*this));
    }
    BOOL OnPreparePrinting(platform::CPrintInfo *pInfo) override
    {
        return PreparePlotPrinting(*this, DocumentOf<const Doc>(*this), pInfo);
    }
    void OnBeginPrinting(platform::CDC *pDC, platform::CPrintInfo *pInfo) override
    {
        if (const int perPage = BeginPlotPrinting(DocumentOf<const Doc>(*this), pDC, pInfo))
            m_nPlotsPerPage = perPage;
    }
    void OnPrint(platform::CDC *pDC, platform::CPrintInfo *pInfo) override
    {
        PrintPlotPage(DocumentOf<const Doc>(*this), pDC, pInfo, m_nPlotsPerPage, FromTree);
    }

protected:
    using Base::Base;

private:
    // The plots a page holds, as the last Begin found them.
    int m_nPlotsPerPage = 1;
};

} // namespace kinora
