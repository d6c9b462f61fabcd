// The file list of Gaitsmith's folder: a report list with a check box, size, date and log per
// file, and the commands that work on the checked or selected files.
#pragma once

#include "common/ListPrinting.h"
#include "platform/ui/CListView.h"

namespace gaitsmith {

class CGcdDoc;

class CGcdView : public common::CPrintsList<platform::CListView>
{
public:
    CGcdView();
    ~CGcdView() override;

    CGcdDoc *GetDocument() const;
    void OnInitialUpdate() override;
    void OnUpdate(platform::CView *pSender, long lHint, platform::CObject *pHint) override;

    void OnSelectAll();
    void OnDeselectAll();
    void OnSelect();
    void OnDeselect();
    void OnProperties();
    void OnExport();
    void OnAverageFiles();
    // The double-click: opens the first selected file in the viewer.
    void OpenInViewer();
    void OnUpdateNeedsFiles(platform::CCmdUI *pUI);

    int CountChecked();
    // Each column as wide as its texts and heading (at least 50 pixels), plus 15.
    void AutoSizeColumns();
    // Shows context menu 106 at a screen position (the keyboard's: near the top-left corner).
    void ShowContextMenu(const QPoint &globalPos, bool fromKeyboard);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void CreateColumns();
    bool m_bColumnsCreated = false;
};

} // namespace gaitsmith
