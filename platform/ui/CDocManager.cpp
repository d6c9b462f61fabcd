// The document manager.
#include "platform/ui/CDocManager.h"

#include "platform/ui/AfxStrings.h"
#include "platform/ui/CDocTemplate.h"
#include "platform/ui/CDocument.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CView.h"
#include "platform/ui/CWinApp.h"

#include <QFileInfo>
#include <QInputDialog>

namespace platform {

// Closes the documents of every template while all templates are still alive; only afterwards does
// the member vector destroy them.
CDocManager::~CDocManager()
{
    CloseAllDocuments();
}

void CDocManager::AddDocTemplate(CDocTemplate *pTemplate)
{
    // The manager takes ownership of the template: the unique_ptr deletes it when the manager is
    // destroyed.
    m_templateList.emplace_back(pTemplate);
}

CDocument *CDocManager::OpenDocumentFile(const QString &path)
{
    // With no template there is nothing to open the file with, and an empty path is not a file, so
    // both give null.
    if (m_templateList.empty() || path.isEmpty())
        return nullptr;
    // Documents keep absolute paths (see CDocument::SetPathName), so a relative path is made
    // absolute before the lookup; "docs/a.txt" then matches a document stored under its full path.
    const QString full = QFileInfo(path).absoluteFilePath();
    CDocTemplate *best = nullptr;
    for (const auto &tpl : m_templateList) {
        for (CDocument *doc : tpl->GetDocuments()) {
            if (doc->GetPathName() == full) {
                if (!doc->GetViews().empty())
                    if (CFrameWnd *frame = doc->GetViews().front()->GetParentFrame())
                        frame->ActivateFrame();
                return doc;
            }
        }
        // The first template in registration order whose extension matches wins; the loop still
        // runs on to look for an already open document in the remaining templates.
        if (!best && tpl->MatchesExtension(path))
            best = tpl.get();
    }
    if (!best)
        best = m_templateList.front().get();
    return best->OpenDocumentFile(path);
}

CDocTemplate *CDocManager::ChooseTemplate(const std::vector<CDocTemplate *> &choices)
{
    // An installed chooser replaces the list dialog entirely; its null result means nothing is
    // created.
    if (m_pfnChooseTemplate)
        return m_pfnChooseTemplate(choices);
    QStringList names;
    for (CDocTemplate *tpl : choices)
        names << tpl->GetDocString(CDocTemplate::fileNewName);
    bool ok = false;
    const QString chosen =
        QInputDialog::getItem(AfxGetMainWnd(), AfxGetApp()->LoadString(AFX_IDS_NEW_TYPE), QString(),
                              names, 0, false, &ok);
    if (!ok)
        return nullptr;
    // The names were built in the order of choices and the list is not editable, so the chosen
    // name's index is a valid position in choices; for equal names, indexOf gives the first.
    return choices[static_cast<std::size_t>(names.indexOf(chosen))];
}

void CDocManager::OnFileNew()
{
    // Only templates with a File New name are offered; when none has one, the first template is
    // used, so File New works whenever any template exists.
    std::vector<CDocTemplate *> choices;
    for (const auto &tpl : m_templateList)
        if (!tpl->GetDocString(CDocTemplate::fileNewName).isEmpty())
            choices.push_back(tpl.get());
    if (choices.empty() && !m_templateList.empty())
        choices.push_back(m_templateList.front().get());
    if (choices.empty())
        return;
    // A single choice skips the dialog; a null result (the user cancelled) creates nothing.
    CDocTemplate *tpl = choices.size() == 1 ? choices.front() : ChooseTemplate(choices);
    if (tpl)
        tpl->OpenDocumentFile(QString());
}

BOOL CDocManager::SaveAllModified()
{
    // Stops at the first document the user cancels on; the documents after it are not asked.
    for (const auto &tpl : m_templateList)
        for (CDocument *doc : tpl->GetDocuments())
            if (!doc->SaveModified())
                return FALSE;
    return TRUE;
}

void CDocManager::CloseAllDocuments()
{
    for (const auto &tpl : m_templateList)
        tpl->CloseAllDocuments();
}

int CDocManager::GetOpenDocumentCount() const
{
    int count = 0;
    for (const auto &tpl : m_templateList)
        count += static_cast<int>(tpl->GetDocuments().size());
    return count;
}

} // namespace platform
