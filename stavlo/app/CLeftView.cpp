// The section tree.
#include "stavlo/app/CLeftView.h"

#include "stavlo/app/CDstDoc.h"
#include "stavlo/app/PlotPanes.h"
#include "stavlo/app/PlotRules.h"
#include "stavlo/app/Resource.h"
#include "stavlo/app/SectionRules.h"

#include "platform/ui/AfxImages.h"
#include "platform/ui/CDC.h"
#include "platform/ui/Resources.h"
#include "platform/ui/Text.h"

namespace stavlo {

using namespace platform;

CLeftView::CLeftView()
{
    CTreeCtrl &tree = GetTreeCtrl();
    tree.setRootIsDecorated(true);
    QObject::connect(&tree, &CTreeCtrl::selChanged, this, [this](QTreeWidgetItem *item) {
        if (item)
            OnSelChanged(GetTreeCtrl().GetItemData(item));
    });
    EnableStandardPrinting();
}

CDstDoc *CLeftView::GetDocument() const
{
    return dynamic_cast<CDstDoc *>(CView::GetDocument());
}

void CLeftView::OnInitialUpdate()
{
    // The document may have filled the tree already, when it was read.
    if (!m_imageList.GetImageCount()) {
        // The image count guards this block, so the list is made only once. Items already in the
        // tree are refilled so that they get their images.
        m_imageList.Create(AfxLoadBitmap(IDB_SECTIONTREE), 18, QColor(Qt::white));
        GetTreeCtrl().SetImageList(&m_imageList);
        if (GetTreeCtrl().GetCount())
            FillTree();
    }
    CTreeView::OnInitialUpdate();
}

void CLeftView::OnUpdate(CView *, long lHint, CObject *)
{
    // Only HintTree rebuilds the tree. HintData alone leaves it as it is.
    if ((lHint & HintTree) && GetDocument())
        FillTree();
}

void CLeftView::FillTree()
{
    CDstDoc *doc = GetDocument();
    if (!doc)
        return;
    // The flag makes OnSelChanged ignore the selection changes caused by deleting and inserting
    // items. It is cleared once the tree is complete.
    doc->SetBuildingTree(TRUE);
    CTreeCtrl &tree = GetTreeCtrl();
    tree.DeleteAllItems();
    HTREEITEM root = tree.InsertItem(QString::fromStdString(doc->GetGcd().GetFileName()), 0, 0);
    // Item data is 0 for the file and i + 1 for section i. OnSelChanged subtracts 1: the root
    // gives -1 (the file itself), and item data 3 gives section 2.
    tree.SetItemData(root, 0);
    const auto &sections = doc->GetGcd().GetSections();
    for (std::size_t i = 0; i < sections.size(); ++i) {
        // Image 0 is the file, 1 a text section and 2 any other section.
        const int image = sections[i]->IsText() ? 1 : 2;
        HTREEITEM item =
            tree.InsertItem(FromWindows1252(sections[i]->GetName()), image, image, root);
        tree.SetItemData(item, i + 1);
    }
    tree.Expand(root);
    doc->SetBuildingTree(FALSE);
}

void CLeftView::OnSelChanged(quintptr item)
{
    CDstDoc *doc = GetDocument();
    if (!doc || doc->IsBuildingTree())
        return;
    doc->SelectSection(static_cast<int>(item) - 1);
}

} // namespace stavlo
