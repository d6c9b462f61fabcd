// Toolbars from toolbar resources.
#include "platform/ui/CToolBar.h"

#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CWinApp.h"

#include <QAction>
#include <QPainter>
#include <QToolButton>

namespace platform {

namespace {

// All toolbars share one map, built on first use, so an icon set for a command outlives any bar.
std::map<UINT, QIcon> &Icons()
{
    static std::map<UINT, QIcon> icons;
    return icons;
}

// A small drawn image: the first letter of the command's tooltip on a tinted tile.
QIcon GlyphIcon(UINT id)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The hue comes from the id, so neighbouring ids differ by 47 degrees; for example, id 5 gives
    // hue 235.
    painter.setBrush(QColor::fromHsv(static_cast<int>(id * 47 % 360), 90, 220));
    painter.setPen(QColor(60, 60, 60));
    painter.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
    // The tooltip is the part of the command string after its first newline, so "Open a
    // file\nOpen" gives the letter O; with no app or no newline the tile stays blank.
    QString tip = AfxGetApp() ? AfxGetApp()->LoadString(id).section('\n', 1, 1) : QString();
    QFont font = painter.font();
    font.setPixelSize(10);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, tip.left(1));
    return QIcon(pixmap);
}

} // namespace

void CToolBar::SetCommandIcon(UINT id, const QIcon &icon)
{
    // This replaces any earlier icon for id, but an action that already has an icon keeps it when
    // LoadToolBar runs.
    Icons()[id] = icon;
}

QIcon CToolBar::CommandIcon(UINT id)
{
    // Drawn, never looked up in the desktop's icon theme: the first lookup reads the theme's
    // index files, a cost the start-up would pay before the window shows.
    auto it = Icons().find(id);
    // A glyph is not stored in the map, so it is drawn again on each call.
    return it != Icons().end() ? it->second : GlyphIcon(id);
}

BOOL CToolBar::CreateEx(CFrameWnd *pParentWnd, UINT nID)
{
    if (!pParentWnd)
        return FALSE;
    // LoadToolBar needs the frame, so it returns FALSE until CreateEx has run.
    m_pFrame = pParentWnd;
    setParent(pParentWnd);
    setObjectName(QString::number(nID));
    setMovable(true);
    setFloatable(true);
    setAllowedAreas(Qt::AllToolBarAreas);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    pParentWnd->addToolBar(Qt::TopToolBarArea, this);
    pParentWnd->m_pToolBar = this;
    return TRUE;
}

BOOL CToolBar::LoadToolBar(UINT nIDResource)
{
    const ToolBarDef *def = AfxGetApp() ? AfxGetApp()->FindToolBar(nIDResource) : nullptr;
    if (!def || !m_pFrame)
        return FALSE;
    // m_ids and m_buttons are rebuilt side by side, so the same index names the same item in both;
    // a separator has id 0 and its separator action.
    clear();
    m_ids.clear();
    m_buttons.clear();
    for (UINT id : *def) {
        m_ids.push_back(id);
        if (id == 0) {
            m_buttons.push_back(addSeparator());
            continue;
        }
        // This is the frame's action for the command, so the button's enabled and checked state
        // follow the command wherever else the action is shown.
        QAction *action = m_pFrame->GetCommandAction(id);
        // An icon already on the action is kept.
        if (action->icon().isNull())
            action->setIcon(CommandIcon(id));
        addAction(action);
        m_buttons.push_back(action);
        if (QWidget *button = widgetForAction(action))
            button->setObjectName(QString::number(id));
    }
    return TRUE;
}

int CToolBar::GetCount() const
{
    return static_cast<int>(m_ids.size());
}

UINT CToolBar::GetItemID(int index) const
{
    return index >= 0 && index < GetCount() ? m_ids[static_cast<std::size_t>(index)] : 0;
}

void CToolBar::SetButtonText(int index, const QString &text)
{
    if (index < 0 || index >= GetCount() || m_ids[static_cast<std::size_t>(index)] == 0)
        return;
    // setIconText changes the action, so any other widget showing that action shows the new text
    // too.
    m_buttons[static_cast<std::size_t>(index)]->setIconText(text);
}

QString CToolBar::GetButtonText(int index) const
{
    if (index < 0 || index >= GetCount() || m_ids[static_cast<std::size_t>(index)] == 0)
        return QString();
    return m_buttons[static_cast<std::size_t>(index)]->iconText();
}

void CToolBar::SetSizes(const QSize &image)
{
    setIconSize(image);
    QSize largest;
    // First pass: the largest size hint among the real buttons; for example, 40x38 and 52x38 give
    // 52x38.
    for (QAction *action : m_buttons)
        if (QWidget *button = widgetForAction(action); button && !action->isSeparator())
            largest = largest.expandedTo(button->sizeHint());
    // Second pass: every button is fixed at that size, and separators keep their own.
    for (QAction *action : m_buttons)
        if (QWidget *button = widgetForAction(action); button && !action->isSeparator())
            button->setFixedSize(largest);
}

} // namespace platform
