// The tree of a DST/GCD window.
#include "kinora/app/CDstLeftView.h"

#include "kinora/app/CDstDoc.h"
#include "kinora/app/DstViewRules.h"
#include "kinora/app/KinoraPanes.h"
#include "kinora/app/Resource.h"

#include "platform/ui/Text.h"

namespace kinora {

using namespace platform;

// Bitmap 132: the file, a text section, a numeric section; 18 pixels wide. The tree is built
// once its images are there (the first update of a new window).
CDstLeftView::CDstLeftView() : CPrintsPlots(IDB_SECTIONTREE, 18, FirstFill::WithImages) {}

void CDstLeftView::RebuildTree()
{
    CDstDoc *doc = DocumentOf<CDstDoc>(*this);
    if (!doc)
        return;
    CTreeCtrl &tree = GetTreeCtrl();
    doc->SetTreeReady(FALSE);
    tree.DeleteAllItems();
    HTREEITEM root = tree.InsertItem(QString::fromStdString(doc->GetGcd().GetFileName()), 0, 0);
    tree.SetItemData(root, 0);
    // The sections go in as one batch: a file of tens of thousands of sections fills at once.
    const auto &sections = doc->GetGcd().GetSections();
    const QIcon icons[2] = {m_imageList.GetIcon(1), m_imageList.GetIcon(2)};
    QList<QTreeWidgetItem *> items;
    items.reserve(qsizetype(sections.size()));
    for (std::size_t i = 0; i < sections.size(); ++i) {
        auto *item = new QTreeWidgetItem(QStringList{FromWindows1252(sections[i]->GetName())});
        if (m_imageList.GetImageCount() > 2)
            item->setIcon(0, icons[sections[i]->IsText() ? 0 : 1]);
        tree.SetItemData(item, quintptr(i + 1));
        items.push_back(item);
    }
    root->addChildren(items);
    tree.Expand(root);
    doc->SetTreeReady(TRUE);
}

void CDstLeftView::OnSelChanged(HTREEITEM item)
{
    CDstDoc *doc = DocumentOf<CDstDoc>(*this);
    // No item (the tree was emptied) selects nothing.
    if (!doc || !item || !doc->IsTreeReady())
        return;
    const quintptr index = GetTreeCtrl().GetItemData(item);
    const auto &sections = doc->GetGcd().GetSections();
    if (index > sections.size())
        return;
    DstPane target = DstPane::Table;
    SampleWindow window{doc->GetFirstSample(), doc->GetLastSample()};
    if (index > 0) {
        const CGcdData &section = *sections[index - 1];
        const int rows = section.GetRowCount();
        if (!section.IsText() && rows > 1 && doc->GetPlots()) {
            target = DstPane::Plots;
            window = CarryOverWindow(window, rows, doc->GetSelectedSection());
        }
    }
    if (!doc->SwitchRightPane(PaneClass(target)))
        return;
    doc->SetFirstSample(window.first);
    doc->SetLastSample(window.last);
    doc->SelectSection(int(index) - 1);
}

} // namespace kinora
