// The printing of a window's plots, the same from the window's tree and from its plot view: both
// views hand the framework's print steps to the printing of their document's kind. Which view
// prints changes only how a page looks (a C3D tree prints a point's plots as its own pane does;
// the DST plot view prints with its pens and interpolation).
#pragma once

#include "platform/ui/CView.h"

namespace kinora {

using platform::BOOL;

class CC3dDoc;
class CDstDoc;

// A C3D window prints its shown channel or point: a channel on its page, a point's plots at as
// many a page as fit. A DST/GCD window prints its selected section when that is numeric with two
// rows or more, as many plots a page as fit.
template <class Doc> class PlotPrinting
{
public:
    // FALSE when nothing prints, else the framework's print dialog.
    BOOL Prepare(platform::CView &view, platform::CPrintInfo *pInfo) const;
    // Gives pInfo its pages (nothing with nothing to print or no device).
    void Begin(const platform::CView &view, platform::CDC *pDC, platform::CPrintInfo *pInfo);
    // Prints page pInfo->m_nCurPage.
    void Print(const platform::CView &view, platform::CDC *pDC, const platform::CPrintInfo *pInfo,
               bool fromTree) const;

private:
    // The plots a C3D page holds, as the last Begin found them.
    int m_nPlotsPerPage = 1;
};

// Each kind's printing is defined beside the drawing of its plots.
template <> BOOL PlotPrinting<CC3dDoc>::Prepare(platform::CView &, platform::CPrintInfo *) const;
template <>
void PlotPrinting<CC3dDoc>::Begin(const platform::CView &, platform::CDC *, platform::CPrintInfo *);
template <>
void PlotPrinting<CC3dDoc>::Print(const platform::CView &, platform::CDC *,
                                  const platform::CPrintInfo *, bool) const;
template <> BOOL PlotPrinting<CDstDoc>::Prepare(platform::CView &, platform::CPrintInfo *) const;
template <>
void PlotPrinting<CDstDoc>::Begin(const platform::CView &, platform::CDC *, platform::CPrintInfo *);
template <>
void PlotPrinting<CDstDoc>::Print(const platform::CView &, platform::CDC *,
                                  const platform::CPrintInfo *, bool) const;

// A view (Base) that prints its window's plots: the framework's print steps go to the printing
// of the Doc kind.
template <class Base, class Doc, bool FromTree> class CPrintsPlots : public Base
{
public:
    BOOL OnPreparePrinting(platform::CPrintInfo *pInfo) override
    {
        return m_printing.Prepare(*this, pInfo);
    }
    void OnBeginPrinting(platform::CDC *pDC, platform::CPrintInfo *pInfo) override
    {
        m_printing.Begin(*this, pDC, pInfo);
    }
    void OnPrint(platform::CDC *pDC, platform::CPrintInfo *pInfo) override
    {
        m_printing.Print(*this, pDC, pInfo, FromTree);
    }

protected:
    using Base::Base;

private:
    PlotPrinting<Doc> m_printing;
};

} // namespace kinora
