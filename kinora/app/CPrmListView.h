// The right pane of a PRM window: the properties of the selected group or parameter.
#pragma once

#include "common/ListPrinting.h"
#include "platform/ui/CListView.h"

#include <string>
#include <vector>

namespace kinora {

class CPrmDoc;

class CPrmListView : public platform::CListView
{
public:
    CPrmListView();
    void OnUpdate(platform::CView *pSender, long lHint, platform::CObject *pHint) override;

    // Prints the table as it is shown.
    platform::BOOL OnPreparePrinting(platform::CPrintInfo *pInfo) override;
    void OnBeginPrinting(platform::CDC *pDC, platform::CPrintInfo *pInfo) override;
    void OnPrint(platform::CDC *pDC, platform::CPrintInfo *pInfo) override;

    int m_nColumns = 0;

private:
    common::CListPrintJob m_print;
    void ShowRows(const char *heading, const std::vector<std::vector<std::string>> &rows);
};

} // namespace kinora
