// The left pane of a PRM window: the groups with their parameters, from which the user picks
// what the table shows.
#pragma once

#include "kinora/app/CKinoraTreeView.h"

#include "common/ListPrinting.h"

namespace kinora {

class CPrmDoc;

class CPrmLeftView : public CKinoraTreeView
{
public:
    CPrmLeftView();

    void RebuildTree() override;
    void OnSelChanged(platform::HTREEITEM item) override;
    // Prints the window's table (the right pane); with no table there is nothing to print.
    bool HasPagesToPrint() const override { return PrintedList() != nullptr; }
    platform::BOOL OnPreparePrinting(platform::CPrintInfo *pInfo) override;
    void OnBeginPrinting(platform::CDC *pDC, platform::CPrintInfo *pInfo) override;
    void OnPrint(platform::CDC *pDC, platform::CPrintInfo *pInfo) override;

private:
    platform::CListCtrl *PrintedList() const;
    common::CListPrintJob m_print;
};

} // namespace kinora
