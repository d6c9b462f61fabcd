// A C3D window's document: the file, which tree item is selected, how a channel or point is shown
// (plots or table) with the plots' range and zoom, and the display switches. It decides which
// view fills the window's right pane and tells the views what changed through the update hints
// (ViewHints.h). The window itself is CC3dChildFrame.
#pragma once

#include "kinora/app/C3dViewRules.h"
#include "kinora/models/CC3d.h"

#include "kinora/app/CKinoraDoc.h"

#include <QStringList>

namespace platform {
class CCmdUI;
}

namespace kinora {

using platform::BOOL;

struct C3dViewOptions;

class CC3dDoc : public CKinoraDoc
{
public:
    CC3dDoc();

    // After the Plots switch changed: the shown channel or point as plots or as a table, over
    // its whole record.
    void ApplyPlotMode();
    // A tree item was selected: the pane is switched first, the selection written whatever the
    // switch gave, and the new pane fills itself when the switch succeeded.
    void Select(const C3dSelection &selection);
    // Switches the display of header event i (the tables list it, the plots draw it).
    void ToggleEventShown(int event);

    // The display switches as the options give them to a window (its Plots switch included).
    void SetOptions(const C3dViewOptions &options);
    void SetPlots(BOOL plots) { m_bPlots = plots; }
    void SetPlotSize(float size) { m_fPlotSize = size; }
    BOOL GetPlots() const { return m_bPlots; }
    float GetPlotSize() const { return m_fPlotSize; }
    BOOL GetScale() const { return m_bScale; }
    BOOL GetSmooth() const { return m_bSmooth; }
    BOOL GetShowEvents() const { return m_bShowEvents; }

    const CC3d &GetC3d() const { return m_c3d; }
    int GetSelKind() const { return m_nSelKind; }
    int GetSelIndex() const { return m_nSelIndex; }
    // The visible range of the plots, both ends shown.
    int GetFirst() const { return m_nFirst; }
    int GetLast() const { return m_nLast; }
    // Shows the samples first to last of the selection's record (GetRecordLength), or nothing
    // (0, -1) when the selection has none. False, with nothing changed, for any other range.
    bool SetPlotRange(int first, int last);
    float GetZoom() const { return m_fZoom; }
    void SetZoom(float zoom) { m_fZoom = zoom; }
    // The user's vertical range of a channel, given in the units the plots show it in (Scale
    // Data on or off); the channel keeps it raw. False, with nothing changed, when the index is
    // no channel or the range has no raw value the channel can hold.
    bool SetChannelUserRange(int channel, bool use, double shownMin, double shownMax);
    // The user's range of a point's X, Y and Z (minimum, maximum), in the units the plots show
    // it in; the point keeps it in real units. False, with nothing changed, when the index is no
    // point or an end has no real value the point can hold.
    bool SetPointUserRange(int point, bool use, const float (&range)[3][2]);
    int GetMinSpan() const { return m_nMinSpan; }
    void SetMinSpan(int span) { m_nMinSpan = span; }

    // What the plot pane's layout gave (pixels), for the y axis.
    void SetPlotLayout(float paneHeight, float plotHeight, float totalHeight);
    float GetPaneHeight() const { return m_fPaneHeight; }
    float GetPlotHeight() const { return m_fPlotHeight; }
    // The top and bottom value texts of every plot painted last, two per plot.
    const QStringList &GetYLabels() const { return m_arYLabels; }
    void SetYLabels(const QStringList &labels) { m_arYLabels = labels; }

    // The selected group or parameter of the file; null when the selection is something else.
    const CGroup *GetSelectedGroup() const;
    const CParam *GetSelectedParam() const;
    // A channel or point is shown: its kind is selected with an index of 0 or more.
    bool IsRecordShown() const;
    // The shown record's length: analog samples of a channel, frames of a point (0 otherwise).
    int GetRecordLength() const;

private:
    bool ReadFile(const std::string &path) override;
    void CloseFile() override;
    void TakeOptions(const CKinoraApp &app) override;

    CC3d m_c3d;
    float m_fPaneHeight = 0.0f;
    float m_fPlotHeight = 0.0f;
    float m_fTotalHeight = 0.0f;
    QStringList m_arYLabels;
    BOOL m_bScale = platform::TRUE;
    BOOL m_bSmooth = platform::TRUE;
    BOOL m_bShowEvents = platform::TRUE;
    float m_fPlotSize = 2.0f;
    BOOL m_bPlots = platform::TRUE;
    int m_nSelKind = SEL_NONE;
    int m_nSelIndex = 0;
    float m_fZoom = 1.0f;
    int m_nFirst = 0;
    int m_nLast = 0;
    int m_nMinSpan = 1;

    void OnScaleData();
    void OnPlots();
    void OnInterpolate();
    void OnShowEvents();
    void OnUpdateScaleData(platform::CCmdUI *pCmdUI);
    void OnUpdatePlots(platform::CCmdUI *pCmdUI);
    void OnUpdateInterpolate(platform::CCmdUI *pCmdUI);
    void OnUpdateShowEvents(platform::CCmdUI *pCmdUI);
    void RefreshShownRecord();
};

} // namespace kinora
