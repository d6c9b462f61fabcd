// Stavlo's document: one open DST/GCD file, the view state its tree, table and plot views share
// (selected section and column, visible sample window, zoom, plot layout, selected samples,
// plots switch, refresh flags), and the section commands of the Edit and View menus.
#pragma once

#include "stavlo/CGcd.h"

#include "common/ISampleRangeDoc.h"

#include "platform/ui/CDocument.h"

#include <string>
#include <vector>

namespace platform {
class CFrameWnd;
struct CRuntimeClass;
} // namespace platform

namespace stavlo {

using platform::BOOL;

class CDstDoc : public platform::CDocument, public common::ISampleRangeDoc
{
public:
    CDstDoc();
    ~CDstDoc() override;

    BOOL OnNewDocument() override { return platform::FALSE; }
    BOOL OnOpenDocument(const QString &path) override;
    BOOL OnSaveDocument(const QString &path) override;
    void OnCloseDocument() override;

    // Refresh flags: kind 0 the tree, 1 the right pane; other kinds read 0 and write nothing.
    BOOL GetRefresh(int kind) const;
    void SetRefresh(int kind, BOOL value);
    // The selected section, or null.
    CGcdData *GetSelectedSection() const;
    int GetSelectedSectionIndex() const { return m_nSection; }
    // Selecting another section forgets the selected samples, which belonged to the old one.
    void SetSelectedSection(int index);
    int GetColumn() const { return m_nColumn; }
    void SetColumn(int column) { m_nColumn = column; }
    BOOL GetPlots() const { return m_bPlots; }
    int GetFirstSample() const override { return m_nFirstSample; }
    int GetLastSample() const override { return m_nLastSample; }
    void SetFirstSample(int sample) override { m_nFirstSample = sample; }
    void SetLastSample(int sample) override { m_nLastSample = sample; }
    void SetMinVisible(int span) override { m_nMinVisible = span < 1 ? 1 : span; }
    // The selected numeric section's sample count, or -1.
    int GetSelectedRowCount() const override;
    void SetDragging(BOOL dragging) override { m_bDragging = dragging; }
    void ClearSelection();
    // The sample's place in the selection, appending it when absent.
    int AddToSelection(int sample);
    BOOL IsSelected(int sample) const;
    const std::vector<int> &GetSelectedSamples() const { return m_arSelected; }

    // Replaces this document's right pane (in its own window) by a view of the class; TRUE when
    // it already is one or the new view was made.
    BOOL SwitchRightPane(const platform::CRuntimeClass *pViewClass);
    void SetPlots(BOOL on);
    void ShowSection();
    // Runs the Edit Numeric Section dialog on a section, the sample's row selected first.
    void EditNumericAt(int section, int sample);
    void DeleteAndFill();

    void OnViewPlots();
    void OnUpdateViewPlots(platform::CCmdUI *pUI);
    void OnSectionName();
    void OnAddTextSection();
    void OnDeleteSection();
    void OnAddNumericSection();
    void OnClearSelection();

    // The document's window (the frame holding its tree), or null.
    platform::CFrameWnd *GetOwnFrame() const;

    CGcd m_gcd;
    int m_nFirstSample = 0;
    int m_nLastSample = 0;
    float m_fMinPlotSize = 2.0f;
    float m_fPaneHeight = 0.0f;
    float m_fPlotHeight = 0.0f;
    float m_fNeededHeight = 0.0f;
    int m_nScrollPos = 0;
    std::vector<std::string> m_arAxisValues;
    BOOL m_bDragging = platform::FALSE;
    float m_fZoom = 1.0f;
    // Selected samples of the selected section (0-based), in the order they were added.
    std::vector<int> m_arSelected;
    int m_nMinVisible = 1;
    BOOL m_bBuildingTree = platform::FALSE;
    BOOL m_bRefreshTree = platform::FALSE;
    BOOL m_bRefreshData = platform::FALSE;
    int m_nSection = -1;
    int m_nColumn = 0;
    BOOL m_bPlots = platform::TRUE;

private:
    void Changed(bool tree, bool data);
};

} // namespace stavlo
