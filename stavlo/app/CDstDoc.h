// Stavlo's document: one open DST/GCD file, the view state its tree, table and plot views share
// (selected section and column, visible sample window, zoom, plot layout, selected samples,
// plots switch), and the section commands of the Edit and View menus. It tells its views what
// changed through the update hint.
#pragma once

#include "stavlo/CGcd.h"
#include "stavlo/app/SectionRules.h"

#include "common/ISampleRangeDoc.h"

#include "platform/ui/CDocument.h"

#include <string>
#include <vector>

namespace platform {
class CFrameWnd;
} // namespace platform

namespace stavlo {

using platform::BOOL;

// What changed, passed to the views as UpdateAllViews' hint (bits, so that one update can say
// both); each view acts on the changes it shows and leaves the others alone.
enum DstUpdateHint : long {
    // The file's sections (their number, names or the file's path): the tree rebuilds.
    HintTree = 1,
    // The selected section, its contents or how it is shown: the right pane reloads it.
    HintData = 2,
};

class CDstDoc : public platform::CDocument, public common::ISampleRangeDoc
{
public:
    CDstDoc();
    ~CDstDoc() override;

    BOOL OnNewDocument() override { return platform::FALSE; }
    BOOL OnOpenDocument(const QString &path) override;
    BOOL OnSaveDocument(const QString &path) override;
    void OnCloseDocument() override;

    // Tells every view what changed (DstUpdateHint bits).
    void NotifyViews(long hint) { UpdateAllViews(nullptr, hint); }

    const CGcd &GetGcd() const { return m_gcd; }
    CGcd &GetGcd() { return m_gcd; }
    // Section index of the file, or null when there is none of that index.
    CGcdData *GetSection(int index) const;
    // The selected section, or null.
    CGcdData *GetSelectedSection() const;
    int GetSelectedSectionIndex() const { return m_nSection; }
    // Selecting another section forgets the selected samples, which belonged to the old one.
    void SetSelectedSection(int index);
    // The user chose section index (-1 the file itself) in the tree: the right pane becomes the
    // pane that shows it and reloads; nothing changes when that pane cannot be made.
    void SelectSection(int index);
    int GetColumn() const { return m_nColumn; }
    void SetColumn(int column) { m_nColumn = column; }
    BOOL GetPlots() const { return m_bPlots; }
    int GetFirstSample() const override { return m_nFirstSample; }
    int GetLastSample() const override { return m_nLastSample; }
    void SetFirstSample(int sample) override { m_nFirstSample = sample; }
    void SetLastSample(int sample) override { m_nLastSample = sample; }
    int GetMinVisible() const { return m_nMinVisible; }
    void SetMinVisible(int span) override { m_nMinVisible = span < 1 ? 1 : span; }
    // The selected numeric section's sample count, or -1.
    int GetSelectedRowCount() const override;
    BOOL IsDragging() const { return m_bDragging; }
    void SetDragging(BOOL dragging) override { m_bDragging = dragging; }
    float GetZoom() const { return m_fZoom; }
    void SetZoom(float zoom) { m_fZoom = zoom; }
    float GetMinPlotSize() const { return m_fMinPlotSize; }
    // The plot layout the waveform pane worked out at its last layout, in pixels.
    float GetPaneHeight() const { return m_fPaneHeight; }
    float GetPlotHeight() const { return m_fPlotHeight; }
    void SetPlotLayout(float paneHeight, float plotHeight, float neededHeight);
    int GetScrollPos() const { return m_nScrollPos; }
    void SetScrollPos(int pos) { m_nScrollPos = pos; }
    // The top and bottom values of every plot on screen, in order, as the waveform pane last
    // painted them; the value labels read them.
    const std::vector<std::string> &GetAxisValues() const { return m_arAxisValues; }
    void ClearAxisValues() { m_arAxisValues.clear(); }
    void AddAxisValue(std::string value) { m_arAxisValues.push_back(std::move(value)); }
    // TRUE while the tree rebuilds its items, whose selection changes mean nothing then.
    BOOL IsBuildingTree() const { return m_bBuildingTree; }
    void SetBuildingTree(BOOL building) { m_bBuildingTree = building; }
    void ClearSelection();
    // The sample's place in the selection, appending it when absent.
    int AddToSelection(int sample);
    BOOL IsSelected(int sample) const;
    const std::vector<int> &GetSelectedSamples() const { return m_arSelected; }

    // Replaces this document's right pane (in its own window) by the pane of that kind; TRUE when
    // it already is one or the new view was made.
    BOOL SwitchRightPane(PaneKind kind);
    void SetPlots(BOOL on);
    // The Graph options applied to this document: plots on or off (the pane follows), the
    // smallest plot height; then the right pane reloads.
    void ApplyGraphOptions(BOOL plots, float minPlotSize);
    void ShowSection();
    // Runs the Edit Numeric Section dialog on a section, the sample's row selected first.
    void EditNumericAt(int section, int sample);
    // Gives text section index the lines (edited in its dialog).
    void SetTextLines(int section, const std::vector<std::string> &lines);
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

private:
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
    int m_nSection = -1;
    int m_nColumn = 0;
    BOOL m_bPlots = platform::TRUE;
};

} // namespace stavlo
