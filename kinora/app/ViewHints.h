// What a document tells its views when it updates them (the hint of UpdateAllViews): each view
// refills itself only on the hints it cares about. The framework's own first update of a view
// carries no hint (0), so a view does nothing then unless it sets itself up.
#pragma once

namespace kinora {

enum ViewHint : long {
    // The tree must refill: a file was opened.
    RefreshTree = 1 << 0,
    // The right pane must refill: the selection or what it shows changed.
    RefreshPane = 1 << 1,
    // Only the plots must repaint: how they are drawn changed, not what they show.
    RedrawPlots = 1 << 2,
};

inline bool HasHint(long lHint, ViewHint hint)
{
    return (lHint & hint) != 0;
}

} // namespace kinora
