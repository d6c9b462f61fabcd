// Menu buttons.
#include "platform/ui/CMenuButton.h"

#include "platform/ui/CWinApp.h"

#include <QMenu>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace platform {

namespace {
// The items as actions (popups nested), each holding its command id as data.
void FillMenu(QMenu *menu, const std::vector<MenuItemDef> &items)
{
    for (const MenuItemDef &item : items) {
        const QString label = item.text.section('\t', 0, 0);
        if (!item.items.empty())
            FillMenu(menu->addMenu(label), item.items);
        else if (item.id == 0 && item.text.isEmpty())
            menu->addSeparator();
        else
            menu->addAction(label)->setData(item.id);
    }
}

} // namespace

CMenuButton::CMenuButton(QWidget *parent) : QPushButton(parent) {}

UINT CMenuButton::TrackMenu(UINT nIDMenu)
{
    CWinApp *app = AfxGetApp();
    const MenuDef *def = app ? app->FindMenu(nIDMenu) : nullptr;
    if (!def || def->empty())
        return 0;
    QMenu menu(this);
    FillMenu(&menu, def->front().items);
    const QAction *chosen = menu.exec(mapToGlobal(rect().bottomLeft()));
    return chosen ? chosen->data().toUInt() : 0;
}

void CMenuButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear(); // drawn below, beside the mark
    option.icon = QIcon();
    // The frame, sunken while the button is down; the focus mark is drawn below.
    option.state &= ~QStyle::State_HasFocus;
    painter.drawControl(QStyle::CE_PushButtonBevel, option);
    // The mark: four rows of 7, 5, 3 and 1 pixels in the button's text colour, centred, or
    // after the button's text with the two centred together.
    const QColor color =
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText);
    painter.setPen(color);
    const QString label = text();
    const int markWidth = 7;
    const int gap = label.isEmpty() ? 0 : 4;
    const int textWidth = label.isEmpty() ? 0 : fontMetrics().horizontalAdvance(label);
    const int left = (width() - textWidth - gap - markWidth) / 2;
    if (!label.isEmpty()) {
        const QRect textRect(left, 0, textWidth, height());
        painter.drawItemText(textRect, Qt::AlignCenter | Qt::TextShowMnemonic, palette(),
                             isEnabled(), label, QPalette::ButtonText);
    }
    const int cx = left + textWidth + gap + markWidth / 2;
    const int top = height() / 2 - 2;
    for (int i = 0; i < 4; ++i)
        painter.drawLine(cx - 3 + i, top + i, cx + 3 - i, top + i);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(3, 3, -3, -3);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

} // namespace platform
