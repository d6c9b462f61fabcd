// The document manager: the program's templates, File New (with the choice of document types
// when there are several), and opening a file by its extension.
#pragma once

#include "platform/ui/AfxIds.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace platform {

class CDocTemplate;
class CDocument;

class CDocManager
{
public:
    ~CDocManager();

    void AddDocTemplate(CDocTemplate *pTemplate);
    const std::vector<std::unique_ptr<CDocTemplate>> &GetTemplates() const
    {
        return m_templateList;
    }

    // A file already open is brought to the front; otherwise the template whose extension
    // matches (without regard to case) opens it, or the first template when none matches.
    CDocument *OpenDocumentFile(const QString &path);
    void OnFileNew();
    BOOL SaveAllModified();
    void CloseAllDocuments();
    int GetOpenDocumentCount() const;

    // The choice of document types for File New; by default a list dialog, "New".
    std::function<CDocTemplate *(const std::vector<CDocTemplate *> &)> m_pfnChooseTemplate;

private:
    CDocTemplate *ChooseTemplate(const std::vector<CDocTemplate *> &choices);
    std::vector<std::unique_ptr<CDocTemplate>> m_templateList;
};

} // namespace platform
