// The table pane of a Stavlo window: the file's sections, a text section's lines or a numeric
// section's values. A double-click opens the matching editor, Copy puts the selected rows on
// the clipboard, Delete and Fill fills the selected samples; column widths are kept in the
// program's INI file.
#pragma once

#include "platform/ui/CListView.h"

namespace stavlo {

class CDstDoc;

class CRListView : public platform::CListView
{
public:
    CRListView();
    CDstDoc *GetDocument() const;

    void OnInitialUpdate() override;
    void OnUpdate(platform::CView *pSender, long lHint, platform::CObject *pHint) override;
    platform::BOOL OnPreparePrinting(platform::CPrintInfo *pInfo) override;

    void SetupColumns(int mode);
    void SaveColumnWidths();
    void AutoSizeColumns();
    void ShowSections();
    void ShowTextLines();
    void ShowValues();
    void EditTextLines(int section);
    void OnDblClk(int row);
    void OnEditCopy();
    void OnDeleteAndFill();
    void OnUpdateDeleteAndFill(platform::CCmdUI *pUI);

    int m_nMode = -1;    // -1 before the first fill, 0 sections, 1 text lines, 2 values
    int m_nColumns = -1; // columns of the current mode
    // The list style chosen by the list-style commands (details unless changed).
    platform::UINT m_nListStyle;
};

} // namespace stavlo
