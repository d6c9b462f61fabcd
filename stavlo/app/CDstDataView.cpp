// The plot pane.
#include "stavlo/app/CDstDataView.h"

#include "stavlo/app/CDstDoc.h"
#include "stavlo/app/CStavloApp.h"
#include "stavlo/app/Resource.h"
#include "stavlo/app/SectionRules.h"

#include "platform/ui/CDC.h"
#include "platform/ui/Text.h"

namespace stavlo {

using namespace platform;

CDstDataView::CDstDataView()
{
    OnCommand(ID_EDIT_DELETE_FILL, &CDstDataView::OnDeleteAndFill);
    OnUpdateCommandUI(ID_EDIT_DELETE_FILL, &CDstDataView::OnUpdateDeleteAndFill);
}

CDstDoc *CDstDataView::GetDocument() const
{
    return dynamic_cast<CDstDoc *>(CView::GetDocument());
}

void CDstDataView::OnUpdate(CView *, long, CObject *)
{
    CDstDoc *doc = GetDocument();
    if (!doc || !doc->m_bRefreshData)
        return;
    doc->m_bRefreshData = FALSE;
    if (const CGcdData *section = doc->GetSelectedSection(); section && section->m_nRows > 1)
        KeepWindow(doc->m_nFirstSample, doc->m_nLastSample, section->m_nRows);
    update();
}

void CDstDataView::OnDraw(CDC *pDC)
{
    const CStavloApp *app = StavloApp();
    const COLORREF background = app ? app->m_colors[1] : RGB(255, 255, 255);
    const COLORREF text = app ? app->m_colors[4] : RGB(0, 0, 0);
    pDC->FillSolidRect(rect(), background);
    const CDstDoc *doc = GetDocument();
    const CGcdData *section = doc ? doc->GetSelectedSection() : nullptr;
    if (!section)
        return;
    pDC->SetTextColor(text);
    pDC->SetBkMode(TRANSPARENT);
    pDC->TextOut(10, 10, FromWindows1252(section->m_strHeader));
}

void CDstDataView::OnDeleteAndFill()
{
    if (CDstDoc *doc = GetDocument())
        doc->DeleteAndFill();
}

void CDstDataView::OnUpdateDeleteAndFill(CCmdUI *pUI)
{
    const CDstDoc *doc = GetDocument();
    const CGcdData *section = doc ? doc->GetSelectedSection() : nullptr;
    pUI->Enable(section && !section->m_bText && section->m_nRows > 1 ? TRUE : FALSE);
}

} // namespace stavlo
