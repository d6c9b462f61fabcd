// A DST/GCD window's document: the file, the selected section and plotted column, the visible
// window of samples, the zoom, the plot and interpolation switches and the layout values the
// plot panes share. It decides which view fills the right pane and tells the views what changed
// through the update hints (ViewHints.h). The window itself is CDstChildFrame.
#pragma once

#include "kinora/models/CGcd.h"

#include "common/ISampleRangeDoc.h"

#include "kinora/app/CKinoraDoc.h"

#include <QStringList>

namespace platform {
class CCmdUI;
}

namespace kinora {

using platform::BOOL;

struct DstViewOptions;

class CDstDoc : public CKinoraDoc, public common::ISampleRangeDoc
{
public:
    CDstDoc();

    const CGcd &GetGcd() const { return m_gcd; }
    // The selected section, or null with the file (or nothing) selected.
    CGcdData *GetSelectedSection() const;
    // A tree item was selected (-1: the file): the right pane refills.
    void SelectSection(int index);
    int GetColumn() const { return m_nColumn; }
    void SetColumn(int column) { m_nColumn = column; }
    float GetZoom() const { return m_fZoom; }
    void SetZoom(float zoom) { m_fZoom = zoom; }
    int GetFirstSample() const override { return m_nFirstSample; }
    void SetFirstSample(int sample) override { m_nFirstSample = sample; }
    int GetLastSample() const override { return m_nLastSample; }
    void SetLastSample(int sample) override { m_nLastSample = sample; }
    int GetMinVisible() const { return m_nMinVisible; }
    void SetMinVisible(int span) override { m_nMinVisible = span; }
    int GetSelectedRowCount() const override;
    BOOL IsDragging() const { return m_bDragging; }
    void SetDragging(BOOL dragging) override { m_bDragging = dragging; }

    // The switches as the options give them to a window.
    void SetOptions(const DstViewOptions &options);
    BOOL GetPlots() const { return m_bPlots; }
    void SetPlots(BOOL plots) { m_bPlots = plots; }
    float GetMinPlotSize() const { return m_fMinPlotSize; }
    void SetMinPlotSize(float inches) { m_fMinPlotSize = inches; }
    BOOL GetInterpolate() const { return m_bInterpolate; }

    // What the plot pane's layout gave (pixels).
    void SetPaneHeight(float height) { m_fPaneHeight = height; }
    void SetPlotStack(float plotHeight, float neededHeight);
    float GetPaneHeight() const { return m_fPaneHeight; }
    float GetPlotHeight() const { return m_fPlotHeight; }
    // The top and bottom values ("%.6f") of every plot on screen, for the value axis.
    const QStringList &GetAxisValues() const { return m_arAxisValues; }
    void SetAxisValues(const QStringList &values) { m_arAxisValues = values; }

    // Puts the right view for the selected section into the right pane.
    void ShowSection();
    // The colours changed: the right pane redraws at once.
    void RefreshColors();
    // Makes the visible window valid for the selected section (the whole section otherwise).
    void ValidateWindow();

private:
    bool ReadFile(const std::string &path) override;
    void CloseFile() override;
    void TakeOptions(const CKinoraApp &app) override;

    CGcd m_gcd;
    float m_fPaneHeight = 0.0f;
    float m_fPlotHeight = 0.0f;
    float m_fNeededHeight = 0.0f;
    QStringList m_arAxisValues;
    BOOL m_bDragging = platform::FALSE;
    BOOL m_bInterpolate = platform::TRUE;
    float m_fMinPlotSize = 2.0f;
    int m_nSection = -1;
    int m_nColumn = 0;
    BOOL m_bPlots = platform::TRUE;
    float m_fZoom = 1.0f;
    int m_nFirstSample = 0;
    int m_nLastSample = 0;
    int m_nMinVisible = 1;

    void OnPlots();
    void OnInterpolate();
    void OnUpdatePlots(platform::CCmdUI *pCmdUI);
    void OnUpdateInterpolate(platform::CCmdUI *pCmdUI);
};

} // namespace kinora
