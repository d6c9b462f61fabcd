// The mapping editor: its rules as tables (dimension text, the order of the Data Variable checks,
// the list's order and sort setting) and the dialogs driven as the user does: a mapping added,
// the list sorted by a column, mappings deleted after the question, the XLS Variable checks.
#include "strideko/app/CMappingDialogs.h"
#include "strideko/app/MappingRules.h"
#include "strideko/app/Resource.h"
#include "strideko/app/tests/StridekoTestSupport.h"

#include "strideko/CMappingSet.h"

#include "platform/ui/CComboBox.h"
#include "platform/ui/CListCtrl.h"
#include "platform/ui/CMenuButton.h"

#include "platform/base/IniFile.h"

#include "testing/WindowShots.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <functional>

using namespace strideko;
using namespace platform;

namespace {

// Builds a mapping for the tables below: the GCD name, then the dimensions only when some are
// given, then each XLS name in its slot from 0 upwards. For example, Mapping("A", {"x"}, {3, 2})
// gives two dimensions, 3 and 2, and "x" in slot 0; with no dims the mapping keeps its own default
// dimensions.
CVariableMapping Mapping(const std::string &gcd, std::vector<std::string> xls,
                         std::vector<int> dims = {})
{
    CVariableMapping m;
    m.SetGcdName(gcd);
    if (!dims.empty())
        m.SetDimensions(static_cast<int>(dims.size()), dims);
    for (std::size_t j = 0; j < xls.size(); ++j)
        m.SetXlsName(static_cast<int>(j), xls[j]);
    return m;
}

// Each text either parses, giving an empty message and its dimensions, or is refused, giving a
// message and no dimensions. The per-dimension limit is checked before the product: "1000 , 1000"
// reports the 255 limit, while "255,255" passes it and is refused only because 255*255 = 65025
// exceeds 1024. A number too large for an int still reports the 255 limit, and text that is not a
// number reports the zero limit.
TEST(MappingRulesTest, DimensionText_Table)
{
    struct Case
    {
        const char *text;
        const char *message;
        std::vector<int> dims;
    } cases[] = {
        {"3,2", "", {3, 2}},
        {" 3 ", "", {3}},
        {"", "", {}},
        {"3,,2", "", {3, 2}}, // empty pieces dropped
        {"3,2,1", "You can only have a maximum two dimensions", {}},
        {"3,0", "A dimension cannot be less than or equal to zero", {}},
        {"-1", "A dimension cannot be less than or equal to zero", {}},
        {"x", "A dimension cannot be less than or equal to zero", {}},
        {"256", "A dimension cannot be greater than 255", {}},
        {"1000 , 1000", "A dimension cannot be greater than 255", {}},
        {"255,255", "The dimensions cannot describe more than 1024 XLS variables together", {}},
        {"99999999999999", "A dimension cannot be greater than 255", {}},
    };
    for (const Case &c : cases) {
        const DimensionText parsed = ParseDimensionText(c.text);
        // The input text is streamed so that a failing row names its own case.
        EXPECT_EQ(parsed.message, c.message) << c.text;
        EXPECT_EQ(parsed.dimensions, c.dims) << c.text;
    }
    // Formatting joins the dimensions with " , ", so the parsed "3,2" comes back as "3 , 2"; a
    // mapping given no dimensions formats as an empty string.
    EXPECT_EQ(FormatDimensionText(Mapping("A", {"x"}, {3, 2})), "3 , 2");
    EXPECT_EQ(FormatDimensionText(Mapping("A", {"x"})), "");
}

// CheckDataVariable runs its checks in a fixed order and reports only the first that fails. Each
// row passes every check before the one it names. "Ankle" with 0 points uses the gapped mapping,
// so the points check must come before the XLS check. The duplicate check ignores case ("KNEE"
// finds "Knee") and names the stored spelling. row is the first bad XLS slot, or -1 when no slot
// is at fault.
TEST(MappingRulesTest, DataVariableChecks_InTheirOrder)
{
    CMappingSet set;
    // Knee is at index 0 and Hip at index 1; the index argument below refers to these positions.
    set.Add(std::make_unique<CVariableMapping>(Mapping("Knee", {"Knee_Angle"})));
    set.Add(std::make_unique<CVariableMapping>(Mapping("Hip", {"Hip_Angle"})));
    // The working mappings' own GCD names are never checked; the name argument is checked instead.
    const CVariableMapping good = Mapping("ignored", {"Ankle"});
    // gap has slot 1 empty (row 1 below); blank has slot 2 holding only spaces (row 2), so
    // whitespace counts as undefined.
    const CVariableMapping gap = Mapping("ignored", {"a", "", "c"}, {3});
    const CVariableMapping blank = Mapping("ignored", {"a", "b", "   "}, {3});
    struct Case
    {
        const char *name;
        int points;
        const CVariableMapping *working;
        int index;
        std::string message;
        int row;
    } cases[] = {
        {"  ", 0, &gap, -1, "Please enter the name of the GCD Variable", -1},
        {"Kn ee", 0, &gap, -1, "There cannot be any space within the GCD Variable name", -1},
        {"Knee-3", 0, &gap, -1,
         "Please do not enter the GCD Variable dimension as part of the GCD Variable name", -1},
        {"Ankle", 0, &gap, -1, "The number of points have to be greater than zero", -1},
        {"[Ankle", 51, &good, -1,
         "The GCD Variable name \"[Ankle\" cannot be kept in a mapping file", -1},
        {"KNEE", 51, &good, -1, "There is already a GCD Variable named Knee", -1},
        {"Knee", 51, &good, 0, "", -1}, // the mapping edited may keep its own name
        {"Ankle", 51, &gap, -1, "All the XLS File variables have not been correctly defined", 1},
        {"Ankle", 51, &blank, -1, "All the XLS File variables have not been correctly defined", 2},
        {" Ankle", 51, &good, -1, "", -1},
    };
    // Index -1 means a new mapping, so every existing name counts as a duplicate; index 0 exempts
    // Knee's own entry.
    for (const Case &c : cases) {
        const DataVariableCheck check =
            CheckDataVariable(c.name, c.points, *c.working, set, c.index);
        EXPECT_EQ(check.message, c.message) << c.name;
        EXPECT_EQ(check.row, c.row) << c.name;
    }
    // A passing check returns the trimmed name, which is the name the caller stores.
    EXPECT_EQ(CheckDataVariable(" Ankle", 51, good, set, -1).name, "Ankle");
}

// SortSettingFromProfile maps the stored column and direction to a sort. Column 0 or 1 is kept,
// and any other value falls back to 0. Direction 0 means descending and any other value means
// ascending, so 7,7 gives column 0 ascending.
TEST(MappingRulesTest, SortSettingAndOrder_Tables)
{
    // The value read with the defaults 0 and 1: missing, 0, 1, 7.
    struct Setting
    {
        int asColumn;
        int asDirection;
        int column;
        bool ascending;
    } settings[] = {{0, 1, 0, true}, {0, 0, 0, false}, {1, 1, 1, true}, {7, 7, 0, true}};
    for (const Setting &s : settings) {
        const SortSetting got = SortSettingFromProfile(s.asColumn, s.asDirection);
        EXPECT_EQ(got.column, s.column) << s.asColumn;
        EXPECT_EQ(got.ascending, s.ascending) << s.asColumn;
    }
    // The result lists set indexes in display order, and the set itself is never reordered.
    // Comparison is byte by byte, so upper case sorts before lower case. Column 0 sorts on the GCD
    // name and column 1 on the first XLS name; each descending row is the exact reverse of its
    // ascending row.
    CMappingSet set;
    set.Add(std::make_unique<CVariableMapping>(Mapping("b", {"Z"})));
    set.Add(std::make_unique<CVariableMapping>(Mapping("B", {"y"})));
    set.Add(std::make_unique<CVariableMapping>(Mapping("a", {"x"})));
    struct Order
    {
        int column;
        bool ascending;
        std::vector<int> indexes;
    } orders[] = {
        {0, true, {1, 2, 0}}, // byte order: "B" before "a" before "b"
        {0, false, {0, 2, 1}},
        {1, true, {0, 2, 1}}, // "Z" before "x" before "y"
        {1, false, {1, 2, 0}},
    };
    for (const Order &o : orders)
        EXPECT_EQ(SortedMappingIndexes(set, o.column, o.ascending), o.indexes)
            << o.column << o.ascending;
}

// Dialog buttons are found by an object name equal to the decimal resource id. A missing button
// gives nullptr, which the callers dereference without a check.
QPushButton *Button(QWidget *dialog, int id)
{
    return dialog->findChild<QPushButton *>(QString::number(id));
}

// The user clicks the title of a column of the list.
void ClickHeader(CListCtrl &list, int column)
{
    QHeaderView *header = list.header();
    // The click lands 5 pixels inside the column title's left edge, at half the header's height,
    // so it hits that column whatever its width.
    const QPoint at(header->sectionViewportPosition(column) + 5, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    // Pending events are processed so that the sort triggered by the click has run before the
    // caller reads the list.
    testing_support::processEvents();
}

// Once the menu button's popup is open, its item of that text is chosen by the keyboard; then
// the next modal window is handled by then.
void ChooseInNextPopup(const char *text, std::function<void(QWidget *)> then)
{
    // The popup's event loop is running when the choice must be made, so a 10 ms timer polls for
    // it. If no QMenu popup is active yet, the timer keeps polling. Once it acts, it stops and
    // deletes itself, which makes it fire only once.
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, text, then] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        timer->stop();
        timer->deleteLater();
        // Every action with that text is made active in turn, so when several match, the last one
        // wins.
        for (QAction *action : menu->actions())
            if (action->text() == text)
                menu->setActiveAction(action);
        // The next-modal handler is armed before Return is pressed, so it is already waiting when
        // the chosen action opens its dialog.
        testing_support::onNextModal(then);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    timer->start();
}

class MappingEditorTest : public strideko_test::StridekoTest
{
protected:
    // The tests below expect the dialog to show m_mappingPath once Start() has run after this
    // setup.
    void SetUp() override
    {
        StridekoTest::SetUp();
        UseMappings();
    }
    // Reads the rows in their displayed order, so after a sort the list returned follows the sort
    // and not the set's order.
    QStringList Rows(const CListCtrl &list, int col)
    {
        QStringList rows;
        for (int r = 0; r < list.GetItemCount(); ++r)
            rows << list.GetItemText(r, col);
        return rows;
    }
};

TEST_F(MappingEditorTest, AddSortedByTheFirstVariable_ThenDeleteAfterTheQuestion)
{
    // The stored sort column is set before Start. A value of 1 makes the dialog open sorted by the
    // first spreadsheet variable.
    Registry::setNumber(Hive::CurrentUser, "Software\\KVQ\\Strideko\\Settings", "DlgXls2Gcd", 1);
    ASSERT_TRUE(Start());
    QStringList shownFirst, afterAdd, afterDelete;
    // Each handler is registered before the call that opens its modal and runs while that modal is
    // open. Values are captured into the outer locals so they can be checked after ExecuteCommand
    // returns.
    testing_support::onNextModal([&](QWidget *modal) {
        auto *dialog = dynamic_cast<CConfigurationDlg *>(modal);
        ASSERT_NE(dialog, nullptr);
        CListCtrl &list = *dialog->m_pList;
        EXPECT_EQ(dialog->GetDlgItemText(IDC_CONFIG_PATH), QString::fromStdString(m_mappingPath));
        // Header images are 0 for ascending, 1 for descending and 2 for an unsorted column (as the
        // header-click test shows): here column 1 is ascending and column 0 is unsorted.
        EXPECT_EQ(list.GetHeaderImage(0), 2);
        EXPECT_EQ(list.GetHeaderImage(1), 0);
        shownFirst = Rows(list, 1);
        EXPECT_FALSE(testing_support::SaveScreenshot(dialog, "strideko-mapping-editor").isEmpty());

        // Add: the Data Variable dialog with a new mapping, given a name and two dimensions.
        testing_support::onNextModal([&](QWidget *inner) {
            auto *data = dynamic_cast<CDataVariableDlg *>(inner);
            ASSERT_NE(data, nullptr);
            // A new mapping starts with 51 points and one XLS slot named NewVariable.
            EXPECT_EQ(data->GetDlgItemText(IDC_POINTS), "51");
            EXPECT_EQ(data->m_pList->GetItemText(0, 0), "NewVariable");
            data->SetDlgItemText(IDC_GCD_NAME, " Ankle");
            // Dimensions 2 and 1 describe 2*1 = 2 XLS slots. The first keeps NewVariable and the
            // added slot gets XLSVariable; both factors show as 1.000.
            data->SetDlgItemText(IDC_DIMENSIONS, "2,1");
            Button(data, IDC_DIMENSIONS_CHANGE)->click();
            EXPECT_EQ(data->GetDlgItemText(IDC_DIMENSIONS), "2 , 1");
            EXPECT_EQ(Rows(*data->m_pList, 0), (QStringList{"NewVariable", "XLSVariable"}));
            EXPECT_EQ(Rows(*data->m_pList, 1), (QStringList{"1.000", "1.000"}));
            EXPECT_FALSE(testing_support::SaveScreenshot(data, "strideko-data-variable").isEmpty());
            Button(data, IDOK)->click();
        });
        // OnAdd is called directly and returns after the inner dialog's OK. The list then has 8
        // rows, re-sorted, with the new row selected and shown under its trimmed name "Ankle".
        dialog->OnAdd();
        afterAdd = Rows(list, 0);
        EXPECT_EQ(list.GetItemText(list.GetNextItem(-1, LVNI_SELECTED), 0), "Ankle");

        // Delete two selected rows: asked first, then removed.
        list.clearSelection();
        list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
        list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
        // Each OnDelete asks once. The first answer, No, leaves all 8 rows; the second, Yes,
        // removes the two top rows, which are reselected before each call.
        m_messages.answers = {MessageAnswer::No, MessageAnswer::Yes};
        dialog->OnDelete();
        EXPECT_EQ(list.GetItemCount(), 8);
        list.clearSelection();
        list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
        list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
        dialog->OnDelete();
        afterDelete = Rows(list, 0);
        Button(dialog, IDOK)->click();
    });
    // The command blocks until the Configuration dialog closes, so the checks below read the
    // values the handlers captured.
    Main()->ExecuteCommand(ID_TOOLS_CONFIGURATION);

    // Sorted by the first spreadsheet variable, byte by byte.
    EXPECT_EQ(shownFirst, (QStringList{"Knee Angle", "Knee_Angle", "Knee_Angle", "Knee_Angle",
                                       "Nope", "Pelvis_Lat_Tilt", "Speed"}));
    EXPECT_EQ(afterAdd.size(), 8);
    // The first row's GCD name is "Fine" because its first XLS name is "Knee Angle"; it is also
    // one of the two rows deleted.
    EXPECT_EQ(afterAdd.front(), "Fine"); // "Knee Angle" sorts first
    EXPECT_TRUE(afterAdd.contains("Ankle"));
    const std::string question =
        "You are going to delete one or more variables. Are you sure you want to continue?";
    EXPECT_EQ(m_messages.texts(), (std::vector<std::string>{question, question}));
    EXPECT_EQ(afterDelete.size(), 6);
    EXPECT_FALSE(afterDelete.contains("Fine"));
    // What was removed is gone from the set, which is saved when the program ends.
    const CMappingSet &set = m_app->GetMappings();
    EXPECT_EQ(set.GetCount(), 6);
    EXPECT_TRUE(set.IsModified());
    m_app->ExitInstance();
    const std::string saved = testing_support::readFile(m_mappingPath);
    EXPECT_NE(saved.find("[Ankle]"), std::string::npos) << saved;
    EXPECT_NE(saved.find("var1=NewVariable"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("[Fine]"), std::string::npos) << saved;
}

TEST_F(MappingEditorTest, DoubleClick_EditsTheMappingOfThatRow_AndItsVariable)
{
    // Stored column 0 sorts by GCD name. The walkthrough file is opened so that its column names,
    // such as GRF_VRT, can be entered as XLS names.
    Registry::setNumber(Hive::CurrentUser, "Software\\KVQ\\Strideko\\Settings", "DlgXls2Gcd", 0);
    ASSERT_TRUE(Start());
    Open(Write("walk.xls", strideko::fixture::Walk(2)));
    const CMappingSet &set = m_app->GetMappings();
    ASSERT_FALSE(set.IsModified()); // as read at start
    testing_support::onNextModal([&](QWidget *modal) {
        auto *dialog = dynamic_cast<CConfigurationDlg *>(modal);
        ASSERT_NE(dialog, nullptr);
        CListCtrl &list = *dialog->m_pList;
        // Descending by GCD name: "Speed" is the first row but the second mapping.
        ASSERT_EQ(list.GetItemText(0, 0), "Speed");
        testing_support::onNextModal([&](QWidget *inner) {
            auto *data = dynamic_cast<CDataVariableDlg *>(inner);
            ASSERT_NE(data, nullptr);
            EXPECT_EQ(data->GetDlgItemText(IDC_GCD_NAME), "Speed");
            data->m_pList->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
            testing_support::onNextModal([&](QWidget *third) {
                auto *variable = dynamic_cast<CXlsVariableDlg *>(third);
                ASSERT_NE(variable, nullptr);
                EXPECT_EQ(variable->m_pCombo->GetWindowText(), "Speed");
                variable->m_pCombo->SetWindowText("GRF_VRT");
                variable->SetDlgItemText(IDC_XLS_FACTOR, "0.25");
                Button(variable, IDOK)->click();
            });
            // A double click on row 0 of the XLS list edits that slot. After OK the row shows the
            // new name and the factor with three decimals ("0.250").
            emit data->m_pList->dblClk(0, 0);
            EXPECT_EQ(data->m_pList->GetItemText(0, 0), "GRF_VRT");
            EXPECT_EQ(data->m_pList->GetItemText(0, 1), "0.250");
            data->SetDlgItemText(IDC_POINTS, "101");
            Button(data, IDOK)->click();
        });
        // Row 0 shows Speed, which is set index 1, so the edit must go through the displayed row
        // to the right mapping. The row stays selected and shows the new first XLS name.
        emit list.dblClk(0, 1);
        EXPECT_EQ(list.GetItemText(list.GetNextItem(-1, LVNI_SELECTED), 1), "GRF_VRT");
        Button(dialog, IDOK)->click();
    });
    Main()->ExecuteCommand(ID_TOOLS_CONFIGURATION);
    // Set indexes are not changed by the display sort, so Speed is still found at index 1.
    const CVariableMapping *speed = set.GetAt(1);
    ASSERT_NE(speed, nullptr);
    EXPECT_EQ(speed->GetGcdName(), "Speed");
    EXPECT_EQ(speed->GetXlsName(0), "GRF_VRT");
    EXPECT_FLOAT_EQ(speed->GetFactor(0), 0.25f);
    EXPECT_EQ(speed->GetPoints(), 101);
    EXPECT_TRUE(set.IsModified());
}

TEST_F(MappingEditorTest, Browse_LoadsTheChosenFile_AndKeepsItsFolder)
{
    ASSERT_TRUE(Start());
    // The seed mapping file is copied under a new name so that loading it can be told apart from
    // the start-up file.
    const std::string seed = std::string(STRIDEKO_SEED_DIR) + "/../ini/xls2gcd.ini";
    const std::string other = Write("other.ini", testing_support::readFile(seed));
    QStringList names;
    testing_support::onNextModal([&](QWidget *modal) {
        auto *dialog = dynamic_cast<CConfigurationDlg *>(modal);
        ASSERT_NE(dialog, nullptr);
        testing_support::onNextModal([&](QWidget *inner) {
            auto *files = qobject_cast<QFileDialog *>(inner);
            ASSERT_NE(files, nullptr);
            // fileNameEdit is the name of the line edit in Qt's widget-based file dialog. Setting
            // it and accepting chooses the file as a typed path would.
            files->findChild<QLineEdit *>("fileNameEdit")->setText(QString::fromStdString(other));
            static_cast<QDialog *>(files)->accept();
        });
        Button(dialog, IDC_CONFIG_BROWSE)->click();
        EXPECT_EQ(dialog->GetDlgItemText(IDC_CONFIG_PATH), QString::fromStdString(other));
        names = Rows(*dialog->m_pList, 0);
        Button(dialog, IDOK)->click();
    });
    Main()->ExecuteCommand(ID_TOOLS_CONFIGURATION);
    // The list now shows the GCD names of the chosen file. The app's set takes that path, and the
    // mapping folder is stored as the file's absolute folder with a trailing slash.
    EXPECT_EQ(names, (QStringList{"Angles", "Speed"}));
    EXPECT_EQ(m_app->GetMappings().GetPath(), other);
    EXPECT_EQ(m_app->GetProfileString(kSectionSettings, kEntryMappingFolder),
              QFileInfo(QString::fromStdString(other)).absolutePath() + "/");
    // The start-up choice stays as it was.
    EXPECT_EQ(m_app->GetProfileString(kSectionFiles, kEntryMappingFile),
              QString::fromStdString(m_mappingPath));
}

TEST_F(MappingEditorTest, DataVariable_RefusesAndKeepsTheDialog_CancelLeavesTheSet)
{
    ASSERT_TRUE(Start());
    const CMappingSet &set = m_app->GetMappings();
    ASSERT_FALSE(set.IsModified()); // as read at start
    const int count = set.GetCount();
    std::vector<std::string> shown;
    // The dialog is built directly for a new mapping (index -1) against the application's set.
    // Slot 0 is named beforehand so that the XLS check never fires.
    CDataVariableDlg dialog(set, -1, Main());
    dialog.m_mapping.SetXlsName(0, "NewVariable");
    // The handler is armed before DoModal below. Its steps with dimensions press Change, which
    // runs only the dimension check; the other steps press OK.
    testing_support::onNextModal([&](QWidget *) {
        // Each refusal sends the user back to the refused field, its text selected.
        struct Step
        {
            const char *name;
            const char *points;
            const char *dims;
            int field;
        } steps[] = {
            {"", "51", "", IDC_GCD_NAME},           {"Kn ee", "51", "", IDC_GCD_NAME},
            {"Knee-3", "51", "", IDC_GCD_NAME},     {"Ankle", "0", "", IDC_POINTS},
            {"Ankle", "x", "", IDC_POINTS},         {"Angles", "51", "", IDC_GCD_NAME},
            {"Ankle", "51", "3,0", IDC_DIMENSIONS}, {"Ankle", "51", "300", IDC_DIMENSIONS}};
        for (const Step &s : steps) {
            dialog.SetDlgItemText(IDC_GCD_NAME, s.name);
            dialog.SetDlgItemText(IDC_POINTS, s.points);
            if (*s.dims) {
                dialog.SetDlgItemText(IDC_DIMENSIONS, s.dims);
                Button(&dialog, IDC_DIMENSIONS_CHANGE)->click();
            } else {
                Button(&dialog, IDOK)->click();
            }
            // A refusal keeps the dialog open and puts focus on the refused field with its whole
            // text selected, so the user can retype it at once.
            EXPECT_TRUE(dialog.isVisible()) << s.name;
            auto *field = qobject_cast<QLineEdit *>(dialog.GetDlgItem(s.field));
            ASSERT_NE(field, nullptr) << s.name;
            EXPECT_EQ(dialog.focusWidget(), field) << s.name;
            EXPECT_EQ(field->selectedText(), field->text()) << s.name;
        }
        EXPECT_EQ(dialog.m_mapping.GetVariableCount(), 1); // refused dimensions changed nothing
        Button(&dialog, IDCANCEL)->click();
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    for (const auto &entry : m_messages.entries)
        shown.push_back(entry.text);
    // Messages are recorded in order, one for each step. Points "x" gives the integer message
    // rather than the zero message, so parsing is checked before the range. "Angles" is refused
    // because the start-up set already holds a mapping of that name.
    EXPECT_EQ(shown, (std::vector<std::string>{
                         "Please enter the name of the GCD Variable",
                         "There cannot be any space within the GCD Variable name",
                         "Please do not enter the GCD Variable dimension as part of the GCD "
                         "Variable name",
                         "The number of points have to be greater than zero",
                         "Please enter an integer.",
                         "There is already a GCD Variable named Angles",
                         "A dimension cannot be less than or equal to zero",
                         "A dimension cannot be greater than 255",
                     }));
    // Cancel after the refusals leaves the set's count and its unmodified state as they were at
    // start.
    EXPECT_EQ(set.GetCount(), count);
    EXPECT_FALSE(set.IsModified());
}

TEST_F(MappingEditorTest, XlsVariable_KnownNamesOffered_EmptyNameAndBadFactorRefused)
{
    ASSERT_TRUE(Start());
    Open(Write("walk.xls", strideko::fixture::Walk(2)));
    // The dialog starts from m_strName and m_fFactor and writes them back only on an accepted OK.
    CXlsVariableDlg dialog(Main());
    dialog.m_strName = "Knee_Angle";
    dialog.m_fFactor = 0.5f;
    testing_support::onNextModal([&](QWidget *) {
        CComboBox &combo = *dialog.m_pCombo;
        EXPECT_EQ(combo.GetWindowText(), "Knee_Angle");
        // The combo offers the open workbook's column names as choices.
        EXPECT_GE(combo.FindStringExact(-1, "GRF_VRT"), 0);
        EXPECT_GE(combo.FindStringExact(-1, "Pelvis_Lat_Tilt"), 0);
        EXPECT_EQ(dialog.GetDlgItemText(IDC_XLS_FACTOR).toDouble(), 0.5);
        // A factor that is not a number is refused with its own message before the name is
        // checked.
        dialog.SetDlgItemText(IDC_XLS_FACTOR, "abc");
        Button(&dialog, IDOK)->click();
        // A valid factor is set first so that each of the three names below yields only the name
        // message; empty and whitespace-only names are all refused.
        dialog.SetDlgItemText(IDC_XLS_FACTOR, "2");
        for (const char *name : {"", "   ", "\t "}) {
            combo.SetWindowText(name);
            Button(&dialog, IDOK)->click();
            EXPECT_TRUE(dialog.isVisible()) << name;
        }
        // A name typed into the combo is accepted, and OK stores it together with factor 2.
        combo.SetWindowText("Hip");
        Button(&dialog, IDOK)->click();
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(
        m_messages.texts(),
        (std::vector<std::string>{"Please enter a number.", "Please enter a variable name",
                                  "Please enter a variable name", "Please enter a variable name"}));
    EXPECT_EQ(dialog.m_strName, "Hip");
    EXPECT_FLOAT_EQ(dialog.m_fFactor, 2.0f);
}

TEST_F(MappingEditorTest, HeaderClicks_SortByTheColumnAndTheChoiceIsKept)
{
    ASSERT_TRUE(Start());
    // The running application's set: the second start below has a set of its own.
    auto firstRow = [&](int column, bool ascending) {
        const CMappingSet &set = m_app->GetMappings();
        return QString::fromStdString(
            set.GetAt(SortedMappingIndexes(set, column, ascending).front())->GetGcdName());
    };
    // A click on another column sorts it ascending, and a click on the sorted column reverses it:
    // column 1 asc, desc, column 0 asc, desc, column 1 asc, desc. The other column's header always
    // shows 2.
    struct Click
    {
        int column;
        int sortColumn;
        bool ascending;
    } clicks[] = {{1, 1, true},  {1, 1, false}, {0, 0, true},
                  {0, 0, false}, {1, 1, true},  {1, 1, false}};
    testing_support::onNextModal([&](QWidget *modal) {
        auto *dialog = dynamic_cast<CConfigurationDlg *>(modal);
        ASSERT_NE(dialog, nullptr);
        CListCtrl &list = *dialog->m_pList;
        EXPECT_EQ(list.GetHeaderImage(0), 0); // a fresh profile: ascending by GCD name
        EXPECT_EQ(list.GetHeaderImage(1), 2);
        for (const Click &c : clicks) {
            ClickHeader(list, c.column);
            EXPECT_EQ(list.GetHeaderImage(c.sortColumn), c.ascending ? 0 : 1) << c.column;
            EXPECT_EQ(list.GetHeaderImage(1 - c.sortColumn), 2) << c.column;
            EXPECT_EQ(list.GetItemText(0, 0), firstRow(c.sortColumn, c.ascending)) << c.column;
        }
        Button(dialog, IDOK)->click();
    });
    Main()->ExecuteCommand(ID_TOOLS_CONFIGURATION);
    // A default of -1 proves the values were written. The last click left column 1 descending, so
    // the stored values are 1 and 0.
    EXPECT_EQ(m_app->GetProfileInt(kSectionSettings, kEntryConfigSort, -1), 1);
    EXPECT_EQ(m_app->GetProfileInt(kSectionSettings, kEntryConfigSortAscending, -1), 0);

    // The next run opens the dialog sorted as it was left.
    m_app.reset();
    ASSERT_TRUE(Start());
    testing_support::onNextModal([&](QWidget *modal) {
        auto *dialog = dynamic_cast<CConfigurationDlg *>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->m_pList->GetHeaderImage(0), 2);
        EXPECT_EQ(dialog->m_pList->GetHeaderImage(1), 1);
        EXPECT_EQ(dialog->m_pList->GetItemText(0, 0), firstRow(1, false));
        Button(dialog, IDOK)->click();
    });
    Main()->ExecuteCommand(ID_TOOLS_CONFIGURATION);
}

// A fresh install: no mapping file in the profile, the settings folder or beside the program.
class NewMappingFileTest : public strideko_test::StridekoTest
{
protected:
    // The user settings file, which this fixture's fresh install lacks at start.
    std::string UserFile() const { return m_config.userFolder() + "/KVQ/xls2gcd.ini"; }
    // In the Configuration dialog the user adds a mapping with the Edit button's Add, names it
    // and its spreadsheet variable, and closes the dialog.
    void AddThroughTheDialog(const char *gcdName, const char *xlsName)
    {
        testing_support::onNextModal([&](QWidget *modal) {
            auto *dialog = dynamic_cast<CConfigurationDlg *>(modal);
            ASSERT_NE(dialog, nullptr);
            m_shownPath = dialog->GetDlgItemText(IDC_CONFIG_PATH);
            EXPECT_EQ(dialog->m_pEdit->text(), "Edit");
            ChooseInNextPopup("&Add", [&](QWidget *inner) {
                auto *data = dynamic_cast<CDataVariableDlg *>(inner);
                ASSERT_NE(data, nullptr);
                data->SetDlgItemText(IDC_GCD_NAME, gcdName);
                data->m_pList->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
                testing_support::onNextModal([&](QWidget *third) {
                    auto *variable = dynamic_cast<CXlsVariableDlg *>(third);
                    ASSERT_NE(variable, nullptr);
                    variable->m_pCombo->SetWindowText(xlsName);
                    variable->SetDlgItemText(IDC_XLS_FACTOR, "-1");
                    Button(variable, IDOK)->click();
                });
                emit data->m_pList->dblClk(0, 0);
                Button(data, IDOK)->click();
            });
            // The popup opens from inside this click. The timer in ChooseInNextPopup picks &Add
            // from within the popup's event loop.
            QTest::mouseClick(dialog->m_pEdit, Qt::LeftButton);
            m_rows = dialog->m_pList->GetItemCount();
            EXPECT_FALSE(
                testing_support::SaveScreenshot(dialog, "strideko-configuration-new").isEmpty());
            Button(dialog, IDOK)->click();
        });
        Main()->ExecuteCommand(ID_TOOLS_CONFIGURATION);
    }
    // The path shown by the dialog; with no file yet, the tests expect the user settings file.
    QString m_shownPath;
    // Stays -1 unless the dialog handler ran, so a handler that never ran shows up in the row
    // check.
    int m_rows = -1;
};

TEST_F(NewMappingFileTest, AMappingMadeFromScratch_IsThereAtTheNextStart)
{
    ASSERT_TRUE(Start());
    EXPECT_FALSE(std::filesystem::exists(UserFile()));
    AddThroughTheDialog("Cadence", "CADENCE");
    EXPECT_EQ(m_shownPath, QString::fromStdString(UserFile()));
    EXPECT_EQ(m_rows, 1);
    // File > Exit ends the run; then the program ends as main() ends it.
    EXPECT_EQ(testing_support::runUntilExitChosen(*m_app, {"&File", "E&xit"}), 0);
    EXPECT_EQ(m_app->ExitInstance(), 0);
    EXPECT_TRUE(m_messages.entries.empty());
    const platform::IniFile saved = platform::IniFile::load(UserFile());
    // Points keeps the new mapping's default of 51. var1 holds the name and the factor, joined by
    // '|', with eight decimals.
    EXPECT_EQ(saved.integer("Cadence", "Points", 0), 51);
    EXPECT_EQ(saved.string("Cadence", "var1"), "CADENCE|-1.00000000");

    // A second start finds the file it wrote and loads its one mapping from that path.
    m_app.reset();
    ASSERT_TRUE(Start());
    const CMappingSet &set = m_app->GetMappings();
    ASSERT_EQ(set.GetCount(), 1);
    EXPECT_EQ(set.GetAt(0)->GetGcdName(), "Cadence");
    EXPECT_EQ(set.GetAt(0)->GetXlsName(0), "CADENCE");
    EXPECT_FLOAT_EQ(set.GetAt(0)->GetFactor(0), -1.0f);
    EXPECT_EQ(set.GetPath(), UserFile());
}

TEST_F(NewMappingFileTest, ASaveThatCannotWrite_SaysSo)
{
    ASSERT_TRUE(Start());
    // A folder where the file would go: the save at exit cannot replace it.
    std::filesystem::create_directories(UserFile());
    AddThroughTheDialog("Cadence", "CADENCE");
    EXPECT_EQ(testing_support::runUntilExitChosen(*m_app, {"&File", "E&xit"}), 0);
    m_app->ExitInstance();
    // The failed save shows exactly one message, which names the file's path.
    EXPECT_EQ(m_messages.texts(),
              std::vector<std::string>{"Could not save the mapping file " + UserFile()});
}

} // namespace
