// What the sample range bar reads and writes of the program it sits in: the DST document whose
// selected section it shows (Kinora's and Stavlo's DST documents implement ISampleRangeDoc) and
// the plot view it belongs to (ISampleRangeView).
#pragma once

#include "platform/ui/AfxIds.h"
#include "platform/ui/Gdi.h"

namespace common {

class ISampleRangeDoc
{
public:
    virtual ~ISampleRangeDoc() = default;

    // The visible window of the selected section: its first and last sample (0-based).
    virtual int GetFirstSample() const = 0;
    virtual int GetLastSample() const = 0;
    virtual void SetFirstSample(int nFirst) = 0;
    virtual void SetLastSample(int nLast) = 0;
    // The fewest samples horizontal zooming may leave visible.
    virtual void SetMinVisible(int nMinVisible) = 0;
    // The number of samples (the row count) of the selected section; -1 while none is selected.
    virtual int GetSelectedRowCount() const = 0;
    // The document's drag flag (m_bDragging): set while the bar's window is dragged.
    virtual void SetDragging(platform::BOOL bDragging) = 0;
};

class ISampleRangeView
{
public:
    virtual ~ISampleRangeView() = default;

    // The program's display colours: slot 0 "Waveform", slot 1 "Waveform Background".
    virtual platform::COLORREF GetDisplayColor(int nSlot) const = 0;
    // The window was dragged: the plot pane and the bottom axis must repaint.
    virtual void OnSampleWindowMoved() = 0;
};

} // namespace common
