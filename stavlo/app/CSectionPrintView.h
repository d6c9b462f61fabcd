// The printing of a view that prints the selected numeric section's plots: the plot view, and
// the tree, whichever view the right pane holds.
#pragma once

#include "stavlo/app/PlotPanes.h"

#include "platform/ui/CView.h"

namespace stavlo {

template <typename Base> class CSectionPrintView : public Base
{
public:
    platform::BOOL OnPreparePrinting(platform::CPrintInfo *pInfo) override
    {
        if (!PrintableSection(Base::GetDocument()))
            return platform::FALSE;
        return Base::DoPreparePrinting(pInfo);
    }
    void OnBeginPrinting(platform::CDC *pDC, platform::CPrintInfo *pInfo) override
    {
        m_nPlotsPerPage = BeginSectionPrinting(*pDC, *pInfo, PrintableSection(Base::GetDocument()));
    }
    void OnPrint(platform::CDC *pDC, platform::CPrintInfo *pInfo) override
    {
        PrintSectionPage(*pDC, *pInfo, Base::GetDocument(), m_nPlotsPerPage);
    }

    int m_nPlotsPerPage = 1;
};

} // namespace stavlo
