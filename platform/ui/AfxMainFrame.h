// The bars of a program's main frame, set up the one way every program has them: the toolbar of
// the frame's resource (docked at the top, movable to every side), each button labelled with its
// command's tooltip text (the text after the first "\n" of its string), and the status bar with
// the program's indicators. What differs between the programs is their resources, told here.
#pragma once

#include "platform/ui/AfxIds.h"

#include <QSize>

#include <vector>

namespace platform {

class CFrameWnd;
class CStatusBar;
class CToolBar;

struct MainFrameResources
{
    // The panes of the status bar: the message pane (ID_SEPARATOR), then indicators, or string
    // resources whose text sizes a pane.
    std::vector<UINT> indicators{ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM,
                                 ID_INDICATOR_SCRL};
    // The size of the buttons' images.
    QSize buttonImage{16, 16};
    // A bitmap whose images (buttonImage each, white transparent) are the toolbar's buttons in
    // their order, separators left out; 0 for none (the commands' own images).
    UINT nIDHotImages = 0;
};

// Creates the frame's toolbar from the frame's resource and its status bar; -1 when one of them
// (or the hot images asked for) cannot be made, which fails the frame, else 0.
int SetUpMainFrame(CFrameWnd &frame, CToolBar &toolBar, CStatusBar &statusBar,
                   const MainFrameResources &resources = {});

} // namespace platform
