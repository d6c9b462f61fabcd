// The right pane of a DST/GCD window while no plots are shown: the sections of the file, the
// lines of a text section or the values of a numeric section. Selected rows copy as text.
#pragma once

#include "kinora/app/CKinoraListView.h"

#include "common/ListPrinting.h"

#include <string>
#include <vector>

namespace kinora {

class CDstDoc;

class CDstListView : public CKinoraListView
{
public:
    CDstListView();

    void OnEditCopy();
    // Prints the table as it is shown.
    platform::BOOL OnPreparePrinting(platform::CPrintInfo *pInfo) override;
    void OnBeginPrinting(platform::CDC *pDC, platform::CPrintInfo *pInfo) override;
    void OnPrint(platform::CDC *pDC, platform::CPrintInfo *pInfo) override;

private:
    common::CListPrintJob m_print;
    void Refill() override;
    void ShowNumericSection();
};

} // namespace kinora
