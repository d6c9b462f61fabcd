// A toolbar built from a toolbar resource: one button per command (the frame's action of that
// id, so its state follows the command), separators, tooltips and fly-by prompts from the
// command strings, and optional text labels under the images.
#pragma once

#include "platform/ui/AfxIds.h"

#include <QIcon>
#include <QToolBar>

#include <map>

namespace platform {

class CFrameWnd;

class CToolBar : public QToolBar
{
    Q_OBJECT

public:
    // Puts the bar into the frame (docked at the top, movable to every side).
    BOOL CreateEx(CFrameWnd *pParentWnd, UINT nID = AFX_IDW_TOOLBAR);
    BOOL LoadToolBar(UINT nIDResource);

    int GetCount() const;
    // The command id of button index (0 for a separator).
    UINT GetItemID(int index) const;
    void SetButtonText(int index, const QString &text);
    QString GetButtonText(int index) const;
    // Every button as large as the largest, images of the given size.
    void SetSizes(const QSize &image);

    // Images of the commands; commands without one get a drawn glyph.
    static void SetCommandIcon(UINT id, const QIcon &icon);
    static QIcon CommandIcon(UINT id);

private:
    CFrameWnd *m_pFrame = nullptr;
    std::vector<UINT> m_ids;
    std::vector<QAction *> m_buttons;
};

} // namespace platform
