// A PRM window's document and views: the parameter file, the selected group or parameter, a
// tree of the groups with their parameters on the left and a property table on the right.
#pragma once

#include "kinora/models/CParFile.h"

#include "platform/ui/CDocument.h"
#include "platform/ui/CListView.h"
#include "platform/ui/CMDIChildWnd.h"
#include "platform/ui/CSplitterWnd.h"
#include "platform/ui/CTreeCtrl.h"
#include "platform/ui/CTreeView.h"

namespace kinora {

using platform::BOOL;

class CPrmDoc : public platform::CDocument
{
public:
    CPrmDoc();

    BOOL OnNewDocument() override { return platform::FALSE; }
    BOOL OnOpenDocument(const QString &path) override;
    BOOL OnSaveDocument(const QString &path) override;
    void OnCloseDocument() override;

    BOOL GetRefresh(int kind) const;
    void SetRefresh(int kind, BOOL value);
    BOOL IsTreeReady() const { return m_bTreeReady; }
    void SetTreeReady(BOOL ready) { m_bTreeReady = ready; }
    int GetSelIndex() const { return m_nSelIndex; }
    void SetSelIndex(int index) { m_nSelIndex = index; }
    BOOL IsGroupSelected() const { return m_bGroupSelected; }
    void SetGroupSelected(BOOL group) { m_bGroupSelected = group; }

    CParFile m_parFile;
    BOOL m_bTreeReady = platform::TRUE;
    BOOL m_bRefreshTree = platform::FALSE;
    BOOL m_bRefreshData = platform::FALSE;
    int m_nSelIndex = -1;
    BOOL m_bGroupSelected = platform::TRUE;

private:
    void OnOptions();
};

class CPrmChildFrame : public platform::CMDIChildWnd
{
public:
    BOOL OnCreateClient(platform::CCreateContext *pContext) override;
    void ActivateFrame(int nCmdShow = -1) override;
    platform::CSplitterWnd m_wndSplitter;
    BOOL m_bFirstActivation = platform::TRUE;
};

class CPrmLeftView : public platform::CTreeView
{
public:
    CPrmLeftView();
    void OnInitialUpdate() override;
    void OnUpdate(platform::CView *pSender, long lHint, platform::CObject *pHint) override;
    void RebuildTree();
    void OnSelChanged(platform::HTREEITEM item);
    CPrmDoc *GetPrmDoc() const;

    platform::CImageList m_imageList;
};

class CPrmListView : public platform::CListView
{
public:
    CPrmListView();
    void OnUpdate(platform::CView *pSender, long lHint, platform::CObject *pHint) override;
    CPrmDoc *GetPrmDoc() const;

    int m_nColumns = 0;

private:
    void ShowRows(const char *heading, const std::vector<std::vector<std::string>> &rows);
};

} // namespace kinora
