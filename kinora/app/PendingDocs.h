// The stand-in document, window and views of the three document types until their own classes
// take over the templates: a window with the file's name in a tree on the left and an empty
// table on the right. Like every Kinora document it cannot be made empty and never saves.
#pragma once

#include "platform/ui/CDocument.h"
#include "platform/ui/CListView.h"
#include "platform/ui/CMDIChildWnd.h"
#include "platform/ui/CSplitterWnd.h"
#include "platform/ui/CTreeView.h"

namespace kinora {

class CPendingDoc : public platform::CDocument
{
public:
    CPendingDoc();
    platform::BOOL OnNewDocument() override { return platform::FALSE; }
    platform::BOOL OnOpenDocument(const QString &path) override;
    platform::BOOL OnSaveDocument(const QString &path) override;

private:
    void OnOptions();
};

class CPendingChildFrame : public platform::CMDIChildWnd
{
public:
    platform::BOOL OnCreateClient(platform::CCreateContext *pContext) override;
    platform::CSplitterWnd m_wndSplitter;
};

class CPendingLeftView : public platform::CTreeView
{
public:
    void OnUpdate(platform::CView *pSender, long lHint, platform::CObject *pHint) override;
};

class CPendingRightView : public platform::CListView
{
};

} // namespace kinora
