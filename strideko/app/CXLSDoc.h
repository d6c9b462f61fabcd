// A spreadsheet document: one spreadsheet export for the life of its window, the channel the
// user looks at, and the document commands Export, Invert Data and Convert Type. The GCD
// document type never opens (GCD files are written, not shown, here).
#pragma once

#include "strideko/CSKXls.h"

#include "platform/ui/CDocument.h"
#include "platform/ui/CView.h"

namespace strideko {

using platform::BOOL;

class CXLSDoc : public platform::CDocument
{
public:
    CXLSDoc();

    BOOL OnNewDocument() override { return platform::FALSE; }
    BOOL OnOpenDocument(const QString &path) override;
    BOOL OnSaveDocument(const QString &path) override;
    void OnCloseDocument() override;

    // The channel index, or -1 when it names none; then every view is updated.
    void SelectChannel(int index);
    int GetChannel() const { return m_nChannel; }
    // The channel's name, or with GCD names shown its mapped name ("Left"/"Right" + name by
    // side), the name as read when no mapping lists it.
    QString GetChannelDisplayName(int index) const;
    // Lock Channel Selection for this document: the first channel shown under the name is
    // chosen, unless this is the document the choice was made in.
    void SyncChannel(const QString &displayName, const std::string &sourcePath);
    // Negates the channels (all views rebuild); the document is marked modified when one was.
    void InvertChannels(const std::vector<int> &channels);
    void Rebuild();
    // The spreadsheet, read as it was opened and changed by the document's commands.
    const CSKXls &GetXls() const { return m_xls; }
    // The views must rebuild their lists and plot; the selection was changed by another
    // document (Lock Channel Selection). The view clears each once it took it in.
    BOOL GetRebuild() const { return m_bRebuild; }
    BOOL GetSelectionSynced() const { return m_bSelectionSynced; }
    void SetRebuild(BOOL rebuild) { m_bRebuild = rebuild; }
    void SetSelectionSynced(BOOL synced) { m_bSelectionSynced = synced; }
    // Show GCD Names for this document: mapped names in place of the names as read, or back.
    BOOL GetShowGcdNames() const { return m_bShowGcdNames; }
    void ToggleShowGcdNames()
    {
        m_bShowGcdNames = m_bShowGcdNames ? platform::FALSE : platform::TRUE;
    }

    void OnExport();
    void OnInvertData();
    void OnConvertType();
    void OnUpdateConvertType(platform::CCmdUI *pUI);

private:
    CSKXls m_xls;
    BOOL m_bShowGcdNames = platform::FALSE;
    BOOL m_bRebuild = platform::FALSE;
    BOOL m_bSelectionSynced = platform::FALSE;
    int m_nChannel = -1;
};

class CGCDDoc : public platform::CDocument
{
public:
    BOOL OnNewDocument() override { return platform::FALSE; }
    BOOL OnOpenDocument(const QString &) override { return platform::FALSE; }
};

class CGCDView : public platform::CView
{
};

} // namespace strideko
