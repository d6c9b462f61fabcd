// The status bar.
#include "platform/ui/CStatusBar.h"

#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CWinApp.h"

#include <QLabel>

namespace platform {

BOOL CStatusBar::Create(CFrameWnd *pParentWnd, UINT nID)
{
    if (!pParentWnd)
        return FALSE;
    // The id is kept only as the bar's object name.
    setObjectName(QString::number(nID));
    // The frame shows the bar, and it also keeps its own pointer to it in m_pStatusBar.
    pParentWnd->setStatusBar(this);
    pParentWnd->m_pStatusBar = this;
    return TRUE;
}

BOOL CStatusBar::SetIndicators(const UINT *ids, int count)
{
    // Deleting the old labels takes them off the bar, so calling this again replaces the panes
    // rather than adding more.
    for (QLabel *pane : m_panes)
        delete pane;
    m_panes.clear();
    CWinApp *app = AfxGetApp();
    for (int i = 0; i < count; ++i) {
        auto *pane = new QLabel(this);
        pane->setObjectName(QString::number(ids[i]));
        if (ids[i] == ID_SEPARATOR) {
            pane->setText(app ? app->LoadString(AFX_IDS_IDLEMESSAGE) : QString());
            // Stretch 1 gives the message pane all the width the indicator panes leave over.
            addWidget(pane, 1);
        } else {
            const QString text = app ? app->LoadString(ids[i]) : QString();
            // An indicator is as wide as its text plus 8 pixels, so a 40-pixel text gives a
            // 48-pixel pane.
            pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(text) + 8);
            pane->setAlignment(Qt::AlignCenter);
            pane->setFrameShape(QFrame::StyledPanel);
            const bool lockKey = ids[i] == ID_INDICATOR_CAPS || ids[i] == ID_INDICATOR_NUM ||
                                 ids[i] == ID_INDICATOR_SCRL;
            pane->setText(text);
            // The lock-key panes are disabled, which draws them greyed out: their "off" look.
            pane->setEnabled(!lockKey);
            addPermanentWidget(pane);
        }
        // m_panes keeps the order of ids, and that order gives the index SetPaneText and
        // GetPaneText take.
        m_panes.push_back(pane);
    }
    return TRUE;
}

void CStatusBar::SetPaneText(int index, const QString &text)
{
    if (index >= 0 && index < static_cast<int>(m_panes.size()))
        m_panes[static_cast<std::size_t>(index)]->setText(text);
}

QString CStatusBar::GetPaneText(int index) const
{
    if (index >= 0 && index < static_cast<int>(m_panes.size()))
        return m_panes[static_cast<std::size_t>(index)]->text();
    return QString();
}

void CStatusBar::SetMessageText(const QString &text)
{
    // The message pane is index 0, so this relies on ID_SEPARATOR coming first in the ids; with no
    // panes it does nothing.
    SetPaneText(0, text);
}

} // namespace platform
