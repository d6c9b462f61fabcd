// The left pane of a DST/GCD window: the file with its sections, from which the user picks
// what the right pane shows. It prints the selected section's plots.
#pragma once

#include "kinora/app/CKinoraTreeView.h"

namespace kinora {

class CDstDoc;

class CDstLeftView : public CKinoraTreeView
{
public:
    void OnInitialUpdate() override;
    void OnUpdate(platform::CView *pSender, long lHint, platform::CObject *pHint) override;
    platform::BOOL OnPreparePrinting(platform::CPrintInfo *pInfo) override;
    void OnBeginPrinting(platform::CDC *pDC, platform::CPrintInfo *pInfo) override;
    void OnPrint(platform::CDC *pDC, platform::CPrintInfo *pInfo) override;

    void RebuildTree();
    void OnSelChanged(platform::HTREEITEM item) override;
    CDstDoc *GetDstDoc() const;
    bool m_bInitialised = false;
};

// Printing a section's plots from the tree or the plot view: only a numeric section of two
// rows or more prints; the pages hold as many plots as fit.
platform::BOOL PrepareSectionPrinting(platform::CView &view, CDstDoc *doc,
                                      platform::CPrintInfo *pInfo);
void BeginSectionPrinting(CDstDoc *doc, platform::CDC *pDC, platform::CPrintInfo *pInfo);

} // namespace kinora
