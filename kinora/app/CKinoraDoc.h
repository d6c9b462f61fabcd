// What every document of the viewer shares: it is never made empty (File New leaves no window),
// it never writes its file (Save and Save As say so and leave every file as it was, so closing
// never asks), and its Options command runs the application's options sheet. Opening reads the
// file, gives the window the application's options for its kind and fills the tree; closing
// closes the file. A window is a splitter with the tree on the left: the right pane's view is
// switched here.
#pragma once

#include "platform/ui/CDocument.h"

#include <string>

namespace platform {
class CView;
class MessageSink;
struct CRuntimeClass;
} // namespace platform

namespace kinora {

using platform::BOOL;

class CKinoraApp;

class CKinoraDoc : public platform::CDocument
{
public:
    BOOL OnNewDocument() override { return platform::FALSE; }
    BOOL OnOpenDocument(const QString &path) final;
    void OnCloseDocument() final;
    BOOL OnSaveDocument(const QString &path) override;

    // While the tree refills, the selections it reports are not the user's.
    BOOL IsTreeReady() const { return m_bTreeReady; }
    void SetTreeReady(BOOL ready) { m_bTreeReady = ready; }

    // The right pane's view: the first view that is not the tree (null without a tree class).
    platform::CView *GetRightView() const;
    // Puts a view of the class into the right pane (nothing when one is there already); the old
    // view stays when the new one cannot be made.
    BOOL SwitchRightPane(const platform::CRuntimeClass *pViewClass);

protected:
    // The id of the window's Options command (its menu's own), and the class of the window's
    // tree (null for a window whose right pane never changes).
    CKinoraDoc(platform::UINT optionsCommand, const platform::CRuntimeClass *treeClass);
    // Where the file readers report: the application's messages.
    static platform::MessageSink &Messages();

    // Reads the file at path; false when it cannot be read.
    virtual bool ReadFile(const std::string &path) = 0;
    // Closes the file and forgets what was shown of it.
    virtual void CloseFile() = 0;
    // After a read: the application's options for windows of the kind (none by default).
    virtual void TakeOptions(const CKinoraApp &) {}

private:
    void OnOptions();

    const platform::CRuntimeClass *m_pTreeClass;
    BOOL m_bTreeReady = platform::TRUE;
};

// The view's document when it is a Doc, else null (any view: the caller knows its class whole).
template <class Doc, class View> Doc *DocumentOf(const View &view)
{
    return dynamic_cast<Doc *>(view.GetDocument());
}

} // namespace kinora
