// The PRM window on the parameter section cut out of a real C3D file: the tree of groups and
// parameters, the property tables, and the tree's items past a thousand groups.
#include "kinora/app/CPrmDoc.h"
#include "kinora/app/CPrmLeftView.h"
#include "kinora/app/CPrmListView.h"
#include "kinora/app/DstViewRules.h"
#include "kinora/app/Resource.h"
#include "kinora/app/tests/KinoraTestSupport.h"

#include "platform/ui/CListCtrl.h"
#include "platform/ui/CMDIChildWnd.h"
#include "testing/KinoraParFileTestAccess.h"
#include "testing/WindowShots.h"

#include <QMdiSubWindow>
#include <QPrintDialog>
#include <QTest>

#include <cstring>
#include <stdexcept>

using namespace kinora;
using namespace platform;

namespace {

TEST(PrmViewRules, PropertyRows_OfAGroupAndOfParameters)
{
    // The group's number is shown as stored, so a negative number such as -5 reads "-5", and a
    // locked group's flag reads "Yes".
    CGroup group;
    group.m_strName = "POINT";
    group.m_strDescription = "3-D point parameters";
    group.m_nNumber = -5;
    group.m_bLocked = true;
    EXPECT_EQ(GroupPropertyRows(group),
              (std::vector<std::vector<std::string>>{{"Name", "POINT"},
                                                     {"Description", "3-D point parameters"},
                                                     {"Number", "-5"},
                                                     {"Locked?", "Yes"}}));

    // A parameter of two dimensions, 4 by 3, holding three strings; its rows list each dimension
    // and then one data row per string.
    CParam labels;
    labels.m_strName = "LABELS";
    labels.m_nGroupNumber = 5;
    labels.m_nType = -1;
    labels.m_nDims = 2;
    labels.m_pDims = {4, 3};
    labels.m_arStrings = {"LASI", "RASI", "LPSI"};
    labels.m_nElements = 3;
    CParam rate;
    rate.m_strName = "RATE";
    rate.m_nGroupNumber = 5;
    rate.m_nType = 4;
    rate.m_nDims = 0;
    // The float 120 goes into the 32-bit data word by its bytes; memcpy copies them without
    // reinterpreting the pointer, and the table shows the value with six decimals.
    const float hz = 120.0f;
    std::uint32_t bits = 0;
    std::memcpy(&bits, &hz, 4);
    rate.m_pData = {bits};
    rate.m_nElements = 1;
    // Each parameter's rows are the four group-style rows, a blank row, the dimension count and
    // one row per dimension, another blank row, then one "Data n" row per element; with no
    // dimensions only "Dimensions 0" stands between the blanks.
    const struct
    {
        const CParam *param;
        std::vector<std::vector<std::string>> rows;
    } cases[] = {
        {&labels,
         {{"Name", "LABELS"},
          {"Description", ""},
          {"Number", "5"},
          {"Locked?", "No"},
          {"", ""},
          {"Dimensions", "2"},
          {"Dimension 1", "4"},
          {"Dimension 2", "3"},
          {"", ""},
          {"Data 1", "LASI"},
          {"Data 2", "RASI"},
          {"Data 3", "LPSI"}}},
        {&rate,
         {{"Name", "RATE"},
          {"Description", ""},
          {"Number", "5"},
          {"Locked?", "No"},
          {"", ""},
          {"Dimensions", "0"},
          {"", ""},
          {"Data 1", "120.000000"}}},
    };
    // The parameter's name goes into the failure message to tell the cases apart.
    for (const auto &c : cases)
        EXPECT_EQ(ParamPropertyRows(*c.param), c.rows) << c.param->m_strName;
}

// Group numbers run -1 to -100 and repeat, so twelve groups (g = 6, 106, …, 1106) carry number -7
// and take the parameter of group 7; the orphan's 300 matches none and yields no item.
TEST(PrmViewRules, Tree_KeepsKindAndIndexApartPastAThousandGroups)
{
    CParFile file;
    for (int g = 0; g < 1200; ++g) {
        auto group = std::make_unique<CGroup>();
        group->m_strName = "G" + std::to_string(g);
        group->m_nNumber = -(g % 100 + 1);
        CParFileTestAccess::AddGroup(file, std::move(group));
    }
    auto param = std::make_unique<CParam>();
    param->m_strName = "P";
    param->m_nGroupNumber = 7;
    CParFileTestAccess::AddParam(file, std::move(param));
    auto orphan = std::make_unique<CParam>();
    orphan->m_strName = "ORPHAN";
    orphan->m_nGroupNumber = 300; // no group of that number
    CParFileTestAccess::AddParam(file, std::move(orphan));
    const std::vector<C3dTreeItem> items = BuildPrmTree(file);
    // 1200 groups; the parameter sits under each of the twelve groups numbered 7.
    ASSERT_EQ(items.size(), 1200u + 12u);
    int groups = 0;
    for (const C3dTreeItem &item : items) {
        // The kind and index go through EncodeItemData and back, so indexes up to 1199 must
        // survive the encoding without one kind being taken for the other.
        const C3dItemData data = DecodeItemData(EncodeItemData(item.data));
        if (data.kind == C3dItemKind::Group) {
            EXPECT_EQ(item.text, "G" + std::to_string(data.index));
            EXPECT_EQ(item.parent, -1);
            ++groups;
        } else {
            ASSERT_EQ(data.kind, C3dItemKind::Param);
            EXPECT_EQ(data.index, 0);
            // Every parameter item hangs under a group item.
            EXPECT_EQ(items[std::size_t(item.parent)].text.substr(0, 1), "G");
        }
    }
    EXPECT_EQ(groups, 1200);
    // Group 1106 (number 7) is item 1117, after eleven parameters; its parameter follows it.
    EXPECT_EQ(items[1117].data, (C3dItemData{C3dItemKind::Group, 1106}));
    EXPECT_EQ(items[1118].data, (C3dItemData{C3dItemKind::Param, 0}));
    EXPECT_EQ(items[1118].parent, 1117);
}

class PrmWindowTest : public kinora_test::KinoraTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Start());
        Main()->resize(1000, 640);
        Main()->show();
    }
    // The Vicon file's parameter section is written as a PRM file into the test's folder and
    // opened through the application; null when the corpus file is absent or the open fails.
    // Events are run so the views are filled before the test looks.
    CPrmDoc *OpenVicon()
    {
        std::string path;
        testing_support::corpusFile("c3d/Vicon.c3d", path);
        if (path.empty())
            return nullptr;
        const std::string prm = kinora_test::CutParameterSection(testing_support::readFile(path));
        const QString file = QString::fromStdString(m_dir.write("Vicon.prm", prm));
        auto *doc = dynamic_cast<CPrmDoc *>(m_app->OpenDocumentFile(file));
        testing_support::processEvents();
        return doc;
    }
    // The first tree view among the document's views, or null.
    CPrmLeftView *Tree(CPrmDoc *doc)
    {
        for (CView *view : doc->GetViews())
            if (auto *tree = dynamic_cast<CPrmLeftView *>(view))
                return tree;
        return nullptr;
    }
    // A reference cannot be null, so a document without a table view throws instead.
    CListCtrl &Table(CPrmDoc *doc)
    {
        for (CView *view : doc->GetViews())
            if (auto *list = dynamic_cast<CPrmListView *>(view))
                return list->GetListCtrl();
        throw std::runtime_error("no table");
    }
    void Click(CPrmDoc *doc, QTreeWidgetItem *item) { ClickItem(Tree(doc)->GetTreeCtrl(), item); }
    // Only top-level items are searched, so only group names are found.
    QTreeWidgetItem *Group(CPrmDoc *doc, const QString &name)
    {
        CTreeCtrl &tree = Tree(doc)->GetTreeCtrl();
        for (int i = 0; i < tree.topLevelItemCount(); ++i)
            if (tree.topLevelItem(i)->text(0) == name)
                return tree.topLevelItem(i);
        return nullptr;
    }
};

TEST_F(PrmWindowTest, Vicon_NineGroupsPointAndItsLabels)
{
    CPrmDoc *doc = OpenVicon();
    ASSERT_NE(doc, nullptr);
    auto *frame = static_cast<CMDIChildWnd *>(Tree(doc)->GetParentFrame());
    EXPECT_TRUE(frame->GetSubWindow()->isMaximized());
    CTreeCtrl &tree = Tree(doc)->GetTreeCtrl();
    ASSERT_EQ(tree.topLevelItemCount(), 9);
    // Groups start collapsed; the table is empty until the user selects.
    EXPECT_FALSE(tree.topLevelItem(0)->isExpanded());
    EXPECT_EQ(Table(doc).GetItemCount(), 0);

    QTreeWidgetItem *point = Group(doc, "POINT");
    ASSERT_NE(point, nullptr);
    Click(doc, point);
    // The selection index points into the file's groups, so the test reads the group's number from
    // the file itself.
    ASSERT_TRUE(doc->IsGroupSelected());
    const CGroup &group = *doc->GetParFile().GetGroups()[std::size_t(doc->GetSelIndex())];
    CListCtrl &table = Table(doc);
    ASSERT_EQ(table.GetItemCount(), 4);
    EXPECT_EQ(table.GetItemText(0, 1), "POINT");
    EXPECT_EQ(table.GetItemText(2, 0), "Number");
    EXPECT_EQ(table.GetItemText(2, 1), QString::number(group.m_nNumber));
    EXPECT_LT(group.m_nNumber, 0);
    EXPECT_EQ(table.GetColumnWidth(0), 200);

    QTreeWidgetItem *labels = nullptr;
    for (int i = 0; i < point->childCount(); ++i)
        if (point->child(i)->text(0) == "LABELS")
            labels = point->child(i);
    ASSERT_NE(labels, nullptr);
    Click(doc, labels);
    ASSERT_FALSE(doc->IsGroupSelected());
    const CParam &param = *doc->GetParFile().GetParams()[std::size_t(doc->GetSelIndex())];
    ASSERT_EQ(param.m_strName, "LABELS");
    ASSERT_EQ(param.m_nDims, 2);
    CListCtrl &rows = Table(doc);
    EXPECT_EQ(rows.GetItemText(0, 0), "Name");
    // A parameter's Number row shows its group number, the negated number of its group.
    EXPECT_EQ(rows.GetItemText(2, 1), QString::number(-group.m_nNumber));
    EXPECT_EQ(rows.GetItemText(5, 0), "Dimensions");
    EXPECT_EQ(rows.GetItemText(5, 1), "2");
    EXPECT_EQ(rows.GetItemText(6, 1), QString::number(param.m_pDims[0]));
    EXPECT_EQ(rows.GetItemText(7, 1), QString::number(param.m_pDims[1]));
    // Nine fixed rows (four, a blank, Dimensions, the two dimensions, a blank) precede one data
    // row per element.
    ASSERT_EQ(rows.GetItemCount(), 9 + param.m_nElements);
    EXPECT_EQ(rows.GetItemText(9, 0), "Data 1");
    EXPECT_EQ(rows.GetItemText(9, 1).toStdString(), param.GetValueText(0, 6, true));
    testing_support::SaveScreenshot(Main(), "kinora-prm-labels");

    // The 60 properties print on two pages, from the table and from the tree alike.
    CView *tableView = nullptr;
    // The last list view among the document's views is the one printed below.
    for (CView *view : doc->GetViews())
        if (dynamic_cast<CPrmListView *>(view))
            tableView = view;
    testing_support::ExpectPrintedTable(
        testing_support::PrintToPngPages(tableView, "kinora-prm-table-print"), rows, 2);
    testing_support::ExpectPrintedTable(
        testing_support::PrintToPngPages(Tree(doc), "kinora-prm-tree-print"), rows, 2);
    // File > Print offers those two pages in the print dialog.
    Tree(doc)->GetParentFrame()->SetActiveView(tableView);
    Main()->UpdateCmdUI();
    int maxPage = 0;
    // The handler notes the dialog's last page and rejects whatever modal came up, so no dialog
    // waits and nothing prints.
    testing_support::onNextModal([&](QWidget *modal) {
        if (auto *dialog = qobject_cast<QPrintDialog *>(modal))
            maxPage = dialog->maxPage();
        static_cast<QDialog *>(modal)->reject();
    });
    ASSERT_TRUE(Main()->ExecuteCommand(ID_FILE_PRINT));
    EXPECT_EQ(maxPage, 2);
    // Print Preview shows them.
    int previewPages = -1;
    testing_support::countNextPreviewPages(previewPages);
    ASSERT_TRUE(Main()->ExecuteCommand(ID_FILE_PRINT_PREVIEW));
    EXPECT_EQ(previewPages, 2);

    // Nothing of a PRM window copies; Options is there.
    Main()->UpdateCmdUI();
    EXPECT_FALSE(Main()->GetCommandAction(ID_EDIT_COPY)->isEnabled());
    EXPECT_TRUE(Main()->GetCommandAction(ID_VIEW_OPTIONS_DOC)->isEnabled());
}

// Indexes outside the file's groups or parameters, negative ones included, bring a message each
// and leave the table empty.
TEST_F(PrmWindowTest, SelectionThatMatchesNothing_MessageAndEmptyTable)
{
    CPrmDoc *doc = OpenVicon();
    ASSERT_NE(doc, nullptr);
    const struct
    {
        BOOL group;
        int index;
        const char *message;
    } cases[] = {{TRUE, 99, "Could not find the selected group"},
                 {TRUE, -1, "Could not find the selected group"},
                 {FALSE, 100000, "Could not find the selected parameter"}};
    for (const auto &c : cases) {
        doc->Select(c.group, c.index);
        EXPECT_EQ(m_messages.texts().back(), c.message);
        EXPECT_EQ(Table(doc).GetItemCount(), 0);
    }
    // Saving a PRM document fails and tells the user so.
    EXPECT_FALSE(doc->OnSaveDocument(QString::fromStdString(m_dir.path() + "/Vicon.prm")));
    EXPECT_EQ(m_messages.texts().back(), "This feature has not been implemented");
}

} // namespace
