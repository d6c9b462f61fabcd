// The plot pane of a Stavlo window for a numeric section of several samples. It keeps the
// visible sample window inside the section; the plots themselves are drawn on it.
#pragma once

#include "platform/ui/CView.h"

namespace stavlo {

class CDstDoc;

class CDstDataView : public platform::CView
{
public:
    CDstDataView();
    CDstDoc *GetDocument() const;

    void OnUpdate(platform::CView *pSender, long lHint, platform::CObject *pHint) override;
    void OnDraw(platform::CDC *pDC) override;

private:
    void OnDeleteAndFill();
    void OnUpdateDeleteAndFill(platform::CCmdUI *pUI);
};

} // namespace stavlo
