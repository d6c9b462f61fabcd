// The printing of a window's plots, the same from the window's tree and from its plot view: both
// views hand the framework's print steps to their window's kind of printing. Which view prints
// changes only how a page looks (a C3D tree prints a point's plots as its own pane does; the DST
// plot view prints with its pens and interpolation).
#pragma once

#include "platform/ui/CView.h"

namespace kinora {

using platform::BOOL;

// Printing the shown channel or point of a C3D window: only a shown record prints, a channel on
// its page, a point's plots at as many a page as fit.
class C3dPrinting
{
public:
    BOOL Prepare(platform::CView &view, platform::CPrintInfo *pInfo) const;
    void Begin(const platform::CView &view, platform::CDC *pDC, platform::CPrintInfo *pInfo);
    void Print(const platform::CView &view, platform::CDC *pDC, const platform::CPrintInfo *pInfo,
               bool fromTree) const;

private:
    int m_nPlotsPerPage = 1;
};

// Printing the selected section of a DST/GCD window: only a numeric section of two rows or more
// prints; the pages hold as many plots as fit.
class DstPrinting
{
public:
    BOOL Prepare(platform::CView &view, platform::CPrintInfo *pInfo) const;
    void Begin(const platform::CView &view, platform::CDC *pDC, platform::CPrintInfo *pInfo);
    void Print(const platform::CView &view, platform::CDC *pDC, const platform::CPrintInfo *pInfo,
               bool fromTree) const;
};

// A view (Base) that prints its window's plots: the framework's print steps go to Printing.
template <class Base, class Printing, bool FromTree> class CPrintsPlots : public Base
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
    Printing m_printing;
};

} // namespace kinora
