// A document: the data of one open file, its path and title, its views and the standard file
// commands (Close, Save, Save As). Closing the document closes its windows.
#pragma once

#include "platform/ui/CCmdTarget.h"

#include <QObject>
#include <QString>

#include <vector>

namespace platform {

class CDocTemplate;
class CFrameWnd;
class CView;

class CDocument : public QObject, public CCmdTarget
{
    Q_OBJECT

public:
    CDocument();
    ~CDocument() override;

    const QString &GetPathName() const { return m_strPathName; }
    virtual void SetPathName(const QString &path, BOOL bAddToMRU = TRUE);
    const QString &GetTitle() const { return m_strTitle; }
    virtual void SetTitle(const QString &title);
    CDocTemplate *GetDocTemplate() const { return m_pDocTemplate; }

    virtual BOOL IsModified() { return m_bModified ? TRUE : FALSE; }
    // Sends modifiedChanged when the flag changes.
    virtual void SetModifiedFlag(BOOL bModified = TRUE);

    // Views, in the order they were added.
    void AddView(CView *pView);
    void RemoveView(CView *pView);
    const std::vector<CView *> &GetViews() const { return m_viewList; }
    // Calls OnUpdate of every view but the sender, in view order.
    void UpdateAllViews(CView *pSender, long lHint = 0, CObject *pHint = nullptr);

    virtual BOOL OnNewDocument();
    virtual BOOL OnOpenDocument(const QString &path);
    virtual BOOL OnSaveDocument(const QString &path);
    // Closes every window of the document, then frees its data and, with auto-delete, itself.
    virtual void OnCloseDocument();
    virtual void DeleteContents() {}
    // Asks whether to save a modified document; FALSE when the user cancels.
    virtual BOOL SaveModified();
    virtual BOOL CanCloseFrame(CFrameWnd *pFrame);
    // Saves under path, asking for a name when it is empty (Save As). A failed save never
    // removes or changes the file that was chosen.
    virtual BOOL DoSave(const QString &path, BOOL bReplace = TRUE);
    BOOL DoFileSave();

    bool OnCmdMsg(UINT id, CCmdUI *pUI) override;

    BOOL m_bAutoDelete = TRUE;

signals:
    void modifiedChanged(bool modified);
    void titleChanged(const QString &title);

protected:
    void OnFileClose();
    void OnFileSave();
    void OnFileSaveAs();

private:
    friend class CDocTemplate;
    QString m_strPathName;
    QString m_strTitle;
    CDocTemplate *m_pDocTemplate = nullptr;
    std::vector<CView *> m_viewList;
    bool m_bModified = false;
    bool m_bClosing = false;
};

} // namespace platform
