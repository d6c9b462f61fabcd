// Frame windows: the menu bar, popups and accelerators built from the program's resources.
#include "platform/ui/CFrameWnd.h"

#include "platform/ui/AfxStrings.h"
#include "platform/ui/CRecentFileList.h"
#include "platform/ui/CWinApp.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace platform {

namespace {
// Property names: the marker property tags a hidden separator with the command ID of the list that
// belongs at that spot; the item property tags each entry inserted there, so it can be removed
// before the next fill.
constexpr const char *kDynamicMarker = "kvqDynamicMarker";
constexpr const char *kDynamicItem = "kvqDynamicItem";
} // namespace

void CFrameWnd::BuildMenuBar(UINT nIDMenu)
{
    CWinApp *app = AfxGetApp();
    const MenuDef *def = app ? app->FindMenu(nIDMenu) : nullptr;
    QMenuBar *bar = menuBar();
    // Popups of the old menu may be running the command that switched menus: delete them later.
    for (QMenu *old : bar->findChildren<QMenu *>(QString(), Qt::FindDirectChildrenOnly))
        old->deleteLater();
    bar->clear();
    // An unknown menu ID, or a missing app, leaves the menu bar empty.
    if (!def)
        return;
    for (const MenuItemDef &item : *def) {
        // Top-level entries without sub-items get no popup.
        if (item.items.empty())
            continue;
        auto *popup = new QMenu(item.text, bar);
        FillPopup(popup, item.items);
        bar->addMenu(popup);
    }
}

void CFrameWnd::FillPopup(QMenu *menu, const std::vector<MenuItemDef> &items)
{
    for (const MenuItemDef &item : items) {
        if (!item.items.empty()) {
            auto *popup = new QMenu(item.text, menu);
            FillPopup(popup, item.items);
            menu->addMenu(popup);
        } else if (item.id == 0) {
            menu->addSeparator();
        } else if (item.id == ID_FILE_MRU_FILE1 || item.id == ID_MENU_WINDOW_LIST) {
            QAction *marker = menu->addSeparator();
            marker->setVisible(false);
            marker->setProperty(kDynamicMarker, item.id);
        } else {
            QAction *action = GetCommandAction(item.id);
            // Only the text before a tab is kept; the keys come from the action's shortcuts, which
            // InstallAccelerators sets.
            action->setText(item.text.section('\t', 0, 0));
            menu->addAction(action);
        }
    }
    // Runs each time the popup opens, removing the entries of the last opening and rebuilding them
    // beside their markers.
    QObject::connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        // The recent files and the windows change while the program runs.
        for (QAction *old : menu->actions()) {
            if (old->property(kDynamicItem).isValid()) {
                menu->removeAction(old);
                // Only entries this menu owns are deleted; command actions owned elsewhere are
                // just taken out of the menu.
                if (old->parent() == menu)
                    delete old;
            }
        }
        for (QAction *marker : menu->actions()) {
            const QVariant kind = marker->property(kDynamicMarker);
            if (!kind.isValid())
                continue;
            // Collects the entries for one marker. Those it owns are moved to the real menu before
            // it goes out of scope at the end of the iteration.
            QMenu scratch;
            if (kind.toUInt() == ID_MENU_WINDOW_LIST) {
                FillWindowList(&scratch);
            } else if (CRecentFileList *mru = AfxGetApp()->GetRecentFileList()) {
                // Shows at least one entry: with no recent files, a single ID_FILE_MRU_FILE1 entry
                // carries the empty-list text; with 3 files, the IDs run from ID_FILE_MRU_FILE1 to
                // ID_FILE_MRU_FILE1 + 2.
                const int count = std::max(1, mru->GetCount());
                for (int i = 0; i < count; ++i) {
                    QAction *entry = GetCommandAction(ID_FILE_MRU_FILE1 + static_cast<UINT>(i));
                    entry->setText(mru->GetCount() == 0 ? AfxGetApp()->LoadString(AFX_IDS_MRU_EMPTY)
                                                        : mru->GetDisplayName(i));
                    scratch.addAction(entry);
                }
                scratch.addSeparator();
            }
            for (QAction *entry : scratch.actions()) {
                if (entry->parent() == &scratch)
                    entry->setParent(menu);
                entry->setProperty(kDynamicItem, true);
                // Inserting each entry before the marker keeps the entries in order where the
                // marker stands.
                menu->insertAction(marker, entry);
            }
        }
        // Runs after the fill so the new entries also get their enabled and checked states.
        UpdateCmdUI();
    });
}

void CFrameWnd::InstallAccelerators(UINT nIDAccel)
{
    CWinApp *app = AfxGetApp();
    const AccelTable *table = app ? app->FindAccelerators(nIDAccel) : nullptr;
    if (!table)
        return;
    for (const AccelDef &accel : *table) {
        QAction *action = GetCommandAction(accel.id);
        QList<QKeySequence> keys = action->shortcuts();
        // Keys are added to the action's existing shortcuts, skipping duplicates, so several
        // tables can each add keys to one command.
        if (!keys.contains(accel.key))
            keys.append(accel.key);
        action->setShortcuts(keys);
    }
}

void CFrameWnd::TrackPopupMenu(UINT nIDMenu, int nSubMenu, const QPoint &globalPos)
{
    CWinApp *app = AfxGetApp();
    const MenuDef *def = app ? app->FindMenu(nIDMenu) : nullptr;
    if (!def || nSubMenu < 0 || nSubMenu >= static_cast<int>(def->size()))
        return;
    QMenu menu(this);
    FillPopup(&menu, (*def)[static_cast<std::size_t>(nSubMenu)].items);
    UpdateCmdUI();
    // Blocks until the menu closes; the menu lives on the stack and is destroyed on return.
    menu.exec(globalPos);
}

} // namespace platform
