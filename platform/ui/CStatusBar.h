// The status bar: the message pane (the idle text, or the prompt of the command under the
// mouse) and indicator panes sized by their texts. Linux offers no portable way to read the
// Caps, Num and Scroll Lock states, so those indicators stay in their "off" look.
#pragma once

#include "platform/ui/AfxIds.h"

#include <QStatusBar>

#include <vector>

class QLabel;

namespace platform {

class CFrameWnd;

class CStatusBar : public QStatusBar
{
    Q_OBJECT

public:
    BOOL Create(CFrameWnd *pParentWnd, UINT nID = AFX_IDW_STATUS_BAR);
    // Pane 0 is the message pane (ID_SEPARATOR); the others show or are sized by LoadString(id).
    BOOL SetIndicators(const UINT *ids, int count);
    void SetPaneText(int index, const QString &text);
    QString GetPaneText(int index) const;
    void SetMessageText(const QString &text);

private:
    std::vector<QLabel *> m_panes;
};

} // namespace platform
