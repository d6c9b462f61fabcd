// The document's section commands as the user runs them from the menus and dialogs: adding,
// editing, pasting, renaming, deleting, Delete and Fill, saving (also where saving fails) and
// closing with changes. Saved files are read back with the viewer's reader.
#include "stavlo/app/tests/StavloTestSupport.h"

#include "stavlo/app/CAddNumericDlg.h"
#include "stavlo/app/CEditNumericDlg.h"
#include "stavlo/app/CSectionNameDlg.h"
#include "stavlo/app/CTextSectionDlg.h"
#include "stavlo/app/Resource.h"
#include "stavlo/app/SectionRules.h"

#include "common/CEditableListCtrl.h"
#include "common/Spline.h"
#include "kinora/models/CGcd.h"
#include "kinora/models/CGcdData.h"
#include "platform/base/NumberText.h"
#include "strideko/CGcd.h"
#include "testing/ChildProcess.h"

#include <sys/stat.h>

#include <filesystem>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace stavlo;
using namespace stavlo_test;
using platform::FALSE;
using platform::TRUE;
using testing_support::onNextModal;
using testing_support::readFile;

namespace {

// The viewer's reading of a saved file.
std::unique_ptr<kinora::CGcd> ReadBack(const std::string &path)
{
    // A failed Open fails the test through EXPECT but still returns the object, so the caller's
    // own checks still run.
    auto gcd = std::make_unique<kinora::CGcd>();
    gcd->SetFileName(path);
    EXPECT_TRUE(gcd->Open());
    return gcd;
}

// This is a linear search that returns the first section whose name matches exactly, or null when
// none does; callers assert on the result or dereference it where the name is known to exist.
const kinora::CGcdData *SectionNamed(const kinora::CGcd &gcd, const std::string &name)
{
    for (const auto &s : gcd.GetSections())
        if (s->GetName() == name)
            return s.get();
    return nullptr;
}

// A grid of rows x columns, tab-separated with CR LF, whose cell (r, c) is r x 10 + c + 0.25.
std::string Grid(int rows, int columns)
{
    // The last column has no trailing tab. For example, Grid(2, 2) gives
    // "0.25\t1.25\r\n10.25\t11.25\r\n".
    std::string text;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c)
            text += platform::formatFixed(r * 10 + c + 0.25, 2) + (c + 1 < columns ? "\t" : "");
        text += "\r\n";
    }
    return text;
}

} // namespace

// The walk file opens with three sections, shown as the file item plus one tree item per section.
// Section 1 is Knee, with two columns and ten rows; section 2 has three columns and 51 rows.
class StavloDocTest : public StavloTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Start());
        m_path = WalkFile();
        m_doc = Open(m_path);
        ASSERT_NE(m_doc, nullptr);
        // Tables, not plots: the values are what these tests look at.
        m_doc->SetPlots(FALSE);
    }
    // Adds the numeric section "Test" of three columns and 51 samples through its dialog.
    void AddTest()
    {
        // onNextModal must be registered before the command that opens the dialog, because the
        // dialog runs modally inside Command and the test only gets control back after it closes.
        onNextModal([](QWidget *modal) {
            auto *dialog = dynamic_cast<CAddNumericDlg *>(modal);
            ASSERT_NE(dialog, nullptr);
            dialog->SetDlgItemText(IDC_NUM_NAME, "Test");
            // OnAdd adds a row to the dialog's list, and typing "3" into its cell (0, 0) gives the
            // section three columns. The sample count is left as the dialog's own field holds it.
            dialog->OnAdd();
            const QString three = "3";
            dialog->OnEndEdit(0, 0, &three);
            dialog->OnOK();
        });
        ASSERT_TRUE(Command(ID_EDIT_ADD_NUMERIC));
    }
    std::string m_path;
    CDstDoc *m_doc = nullptr;
};

// The new section is appended as index 3 and is not selected. The tree then has five items: the
// file and four sections. The file must end with the title line and 51 rows of zeros, each value
// written with eight decimals and a trailing space.
TEST_F(StavloDocTest, AddNumericSection_SavedAsTitleAndZeroRows_ReadBackByTheViewer)
{
    AddTest();
    ASSERT_EQ(m_doc->GetGcd().GetSections().size(), 4u);
    EXPECT_TRUE(m_doc->IsModified());
    EXPECT_EQ(m_doc->GetSelectedSectionIndex(), -1);
    EXPECT_EQ(TreeOf(m_doc)->GetTreeCtrl().GetCount(), 5);
    ASSERT_TRUE(Command(platform::ID_FILE_SAVE));
    EXPECT_FALSE(m_doc->IsModified());

    const std::string text = readFile(m_path);
    std::string expected = "!Test-3\r\n";
    for (int i = 0; i < 51; ++i)
        expected += "0.00000000 0.00000000 0.00000000 \r\n";
    // This guard keeps the substr below from throwing when the file is shorter than the expected
    // tail.
    ASSERT_GE(text.size(), expected.size());
    EXPECT_EQ(text.substr(text.size() - expected.size()), expected);
    auto gcd = ReadBack(m_path);
    const kinora::CGcdData *test = SectionNamed(*gcd, "Test");
    ASSERT_NE(test, nullptr);
    EXPECT_EQ(test->GetRowCount(), 51);
    EXPECT_EQ(test->GetColumnCount(), 3);
    EXPECT_EQ(gcd->GetSections().size(), 4u);
}

// Refused by the dialog's checks or the framework's number fields, the value keeps the focus
// with its text selected, so that the user types its replacement at once; and the dialog
// keeps its size when the user resizes or maximises it.
TEST_F(StavloDocTest, AddNumericSection_RefusedValue_HasTheFocusWithItsTextSelected)
{
    // An empty message means the framework's own number check refused the value, so only the count
    // of messages is checked for that case.
    struct Case
    {
        const char *name, *files, *samples;
        bool average;
        int field;
        const char *message; // empty: the framework's number message
    } cases[] = {
        {"  ", "1", "51", false, IDC_NUM_NAME, kMsgNameEmpty},
        {"Knee-3", "1", "51", false, IDC_NUM_NAME, kMsgNameDash},
        {"Test", "1", "0", false, IDC_NUM_SAMPLES, kMsgSamplesZero},
        {"Test", "0", "51", true, IDC_NUM_FILES, kMsgFilesZero},
        {"Test", "many", "51", true, IDC_NUM_FILES, ""},
        {"Test", "1", "-5", false, IDC_NUM_SAMPLES, ""},
    };
    for (const Case &c : cases) {
        // The messages are cleared for each case, so the single message counted belongs to that
        // case alone.
        m_messages.entries.clear();
        QWidget *focused = nullptr, *field = nullptr;
        QString selected, text;
        onNextModal([&](QWidget *modal) {
            auto *dialog = dynamic_cast<CAddNumericDlg *>(modal);
            ASSERT_NE(dialog, nullptr);
            dialog->SetDlgItemText(IDC_NUM_NAME, c.name);
            dialog->CheckDlgButton(IDC_NUM_AVERAGE, c.average ? 1 : 0);
            dialog->SetDlgItemText(IDC_NUM_FILES, c.files);
            dialog->SetDlgItemText(IDC_NUM_SAMPLES, c.samples);
            // Clicking the OK button goes through the dialog's real validation path, which is what
            // puts the focus back on the refused field.
            QTest::mouseClick(dialog->findChild<QPushButton *>(QString::number(platform::IDOK)),
                              Qt::LeftButton);
            testing_support::processEvents();
            focused = dialog->focusWidget();
            field = dialog->GetDlgItem(c.field);
            if (auto *edit = qobject_cast<QLineEdit *>(field)) {
                selected = edit->selectedText();
                text = edit->text();
            }
            // The size is taken before the resize and maximise, so equality afterwards shows the
            // dialog cannot be resized.
            const QSize size = dialog->size();
            dialog->resize(200, 120);
            dialog->showMaximized();
            testing_support::processEvents();
            EXPECT_EQ(dialog->size(), size);
            // reject closes the dialog without adding anything, so the section count stays three
            // at the end.
            static_cast<QDialog *>(dialog)->reject();
        });
        ASSERT_TRUE(Command(ID_EDIT_ADD_NUMERIC));
        ASSERT_EQ(m_messages.entries.size(), 1u) << c.name;
        if (*c.message) {
            EXPECT_EQ(m_messages.texts().front(), c.message);
        }
        EXPECT_EQ(focused, field) << c.name << " " << c.message;
        EXPECT_EQ(selected, text) << c.name;
        // A non-empty text makes the equality above mean the whole text is selected, not two empty
        // strings.
        EXPECT_FALSE(text.isEmpty()) << c.name;
    }
    EXPECT_EQ(m_doc->GetGcd().GetSections().size(), 3u);
}

// Section 3 is the 51 × 3 "Test" section, so the 51 × 3 grid fits it exactly. List column k shows
// value column k - 1: cell (50, 3) is value (50, 2) = 50 × 10 + 2 + 0.25 = 502.25.
TEST_F(StavloDocTest, EditNumeric_PasteOfTheSectionsSize_ReplacesEveryValue)
{
    AddTest();
    const int test = 3;
    SetClipboard(Grid(51, 3));
    onNextModal([](QWidget *modal) {
        auto *dialog = dynamic_cast<CEditNumericDlg *>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->GetDlgItemText(IDC_EDIT_TITLE), "!Test-3");
        dialog->OnPaste();
        // After the paste changes values, Cancel is hidden and only OK can close the dialog.
        EXPECT_FALSE(dialog->GetDlgItem(platform::IDCANCEL)->isVisible());
        EXPECT_EQ(dialog->m_listData->GetItemText(50, 3), "502.250000");
        dialog->OnOK();
    });
    // The second argument is the row the dialog starts with, as the Add test below shows with row
    // 5.
    m_doc->EditNumericAt(test, 0);
    const CGcdData &section = *m_doc->GetGcd().GetSections()[test];
    for (int r = 0; r < 51; ++r)
        for (int c = 0; c < 3; ++c)
            ASSERT_FLOAT_EQ(section.GetValue(r, c), static_cast<float>(r * 10 + c) + 0.25f)
                << r << "," << c;
    EXPECT_TRUE(m_doc->IsModified());
    ASSERT_TRUE(Command(platform::ID_FILE_SAVE));
    auto gcd = ReadBack(m_path);
    EXPECT_FLOAT_EQ(SectionNamed(*gcd, "Test")->GetValue(50, 2), 502.25f);
}

// Knee has two columns, so a three-column grid is refused with kMsgGridSize and its values stay as
// they were.
TEST_F(StavloDocTest, EditNumeric_ThreeColumnGridOnTwoColumnSection_Refused)
{
    SetClipboard(Grid(10, 3));
    const std::vector<float> before = m_doc->GetGcd().GetSections()[1]->GetValues();
    onNextModal([](QWidget *modal) {
        auto *dialog = dynamic_cast<CEditNumericDlg *>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->OnPaste();
        // Nothing changed, so Cancel still closes.
        dialog->OnCancel();
    });
    m_doc->EditNumericAt(1, 0);
    EXPECT_EQ(m_messages.texts(), std::vector<std::string>{kMsgGridSize});
    EXPECT_EQ(m_doc->GetGcd().GetSections()[1]->GetValues(), before);
    EXPECT_FALSE(m_doc->IsModified());
}

TEST_F(StavloDocTest, EditNumeric_ShowsTheStoredValue_AndOnlyOkClosesAfterAChange)
{
    bool stillOpen = false;
    onNextModal([&](QWidget *modal) {
        auto *dialog = dynamic_cast<CEditNumericDlg *>(modal);
        ASSERT_NE(dialog, nullptr);
        const QString minus = "-";
        // Column 1 of the list is value column 0, so a typed value lands one column left of its
        // list column. "-" is not a number and is ignored, leaving m_bChanged false. " 12.5 " is
        // trimmed and stored as value (2, 1).
        dialog->OnEndEdit(0, 1, &minus); // not numeric: nothing
        EXPECT_FALSE(dialog->m_bChanged);
        const QString typed = " 12.5 ";
        dialog->OnEndEdit(2, 2, &typed);
        EXPECT_EQ(dialog->m_listData->GetItemText(2, 2), "12.500000");
        // Escape and the close box go to OnCancel: nothing closes.
        static_cast<QDialog *>(dialog)->reject();
        dialog->close();
        testing_support::processEvents();
        stillOpen = dialog->isVisible();
        dialog->OnOK();
    });
    m_doc->EditNumericAt(1, 0);
    EXPECT_TRUE(stillOpen);
    EXPECT_FLOAT_EQ(m_doc->GetGcd().GetSections()[1]->GetValue(2, 1), 12.5f);
    EXPECT_TRUE(m_doc->IsModified());
}

// The new zero row is inserted at row 5 and selected, so Knee goes from 10 to 11 rows and its old
// row 5 (5.0) moves to row 6. The marked sample 8 is dropped because row indices have shifted.
TEST_F(StavloDocTest, EditNumeric_AddAtSelectedRow_InsertsZeroRowAndForgetsSampleSelection)
{
    SelectItem(m_doc, 2);
    m_doc->AddToSelection(8);
    onNextModal([](QWidget *modal) {
        auto *dialog = dynamic_cast<CEditNumericDlg *>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->OnAdd();
        EXPECT_EQ(dialog->m_listData->GetItemCount(), 11);
        EXPECT_TRUE(dialog->m_listData->GetItemState(5, platform::LVIS_SELECTED));
        EXPECT_EQ(dialog->m_listData->GetItemText(5, 1), "0.000000");
        dialog->OnOK();
    });
    m_doc->EditNumericAt(1, 5);
    const CGcdData &knee = *m_doc->GetGcd().GetSections()[1];
    EXPECT_EQ(knee.GetRows(), 11);
    EXPECT_EQ(knee.GetValue(5, 0), 0.0f);
    EXPECT_FLOAT_EQ(knee.GetValue(6, 0), 5.0f);
    EXPECT_TRUE(m_doc->GetSelectedSamples().empty());
}

// "KNEE" differs from "Knee" only in case, so the stored name and the modified flag are unchanged.
// Delete confirms with the title line: No keeps the section, and Yes removes it, clears the
// selection and leaves the tree with the file and two sections.
TEST_F(StavloDocTest, RenameToOwnNameInOtherCase_NotModified_AndDeleteAsksWithTheTitleLine)
{
    SelectItem(m_doc, 2);
    onNextModal([](QWidget *modal) {
        auto *dialog = dynamic_cast<CSectionNameDlg *>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->SetDlgItemText(IDC_NEW_NAME, "KNEE");
        dialog->OnOK();
    });
    ASSERT_TRUE(Command(ID_EDIT_SECTION_NAME));
    EXPECT_FALSE(m_doc->IsModified());
    EXPECT_EQ(m_doc->GetGcd().GetSections()[1]->GetHeader(), "!Knee-2");

    m_messages.answers = {platform::MessageAnswer::No};
    ASSERT_TRUE(Command(ID_EDIT_DELETE_SECTION));
    EXPECT_EQ(m_messages.texts(),
              std::vector<std::string>{"Are you sure you want to delete the section !Knee-2"});
    EXPECT_EQ(m_doc->GetGcd().GetSections().size(), 3u);
    m_messages.answers = {platform::MessageAnswer::Yes};
    ASSERT_TRUE(Command(ID_EDIT_DELETE_SECTION));
    EXPECT_EQ(m_doc->GetGcd().GetSections().size(), 2u);
    EXPECT_EQ(m_doc->GetSelectedSectionIndex(), -1);
    EXPECT_TRUE(m_doc->IsModified());
    EXPECT_EQ(TreeOf(m_doc)->GetTreeCtrl().GetCount(), 3);
}

// The spaces around " Pelvis " are trimmed, and the column count suffix "-3" of the title is kept.
TEST_F(StavloDocTest, RenameToNewName_RebuildsTitleAndTree)
{
    SelectItem(m_doc, 3);
    onNextModal([](QWidget *modal) {
        auto *dialog = dynamic_cast<CSectionNameDlg *>(modal);
        dialog->SetDlgItemText(IDC_NEW_NAME, " Pelvis ");
        dialog->OnOK();
    });
    ASSERT_TRUE(Command(ID_EDIT_SECTION_NAME));
    EXPECT_EQ(m_doc->GetGcd().GetSections()[2]->GetHeader(), "!Pelvis-3");
    EXPECT_TRUE(m_doc->IsModified());
    EXPECT_EQ(TreeOf(m_doc)->GetTreeCtrl().GetRootItem()->child(2)->text(0), "Pelvis");
}

TEST_F(StavloDocTest, DeleteAndFill_RowsThreeAndFive_FilledBySplineAndWritten)
{
    SelectItem(m_doc, 2);
    ASSERT_NE(Table(m_doc), nullptr);
    // Knee: value (r, c) is r + c / 1000; bend column 0 so the spline has work to do.
    CGcdData &knee = *m_doc->GetGcd().GetSections()[1];
    // Column 0 is set to r × r × 0.5, for example 4.5 at row 3, so the filled values differ from a
    // straight-line fill.
    for (int r = 0; r < 10; ++r)
        knee.SetValue(r, 0, platform::formatFixed(r * r * 0.5, 3));
    // The user clicks the rows: the table becomes the active view.
    FrameOf(m_doc)->SetActiveView(Table(m_doc));
    platform::CListCtrl &list = Table(m_doc)->GetListCtrl();
    list.SetItemState(3, platform::LVIS_SELECTED, platform::LVIS_SELECTED);
    list.SetItemState(5, platform::LVIS_SELECTED, platform::LVIS_SELECTED);
    ASSERT_TRUE(Command(ID_EDIT_DELETE_FILL));

    // For each column, the expected fill is a spline through the eight rows that remain after rows
    // 3 and 5 are removed, so y2 has eight entries.
    for (int c = 0; c < 2; ++c) {
        std::vector<float> x, y, y2(8);
        for (int i = 0; i < 10; ++i)
            if (i != 3 && i != 5) {
                x.push_back(float(i));
                y.push_back(c == 0 ? float(i * i * 0.5) : float(i + 0.001));
            }
        common::ComputeSpline(x, y, 0, 0, y2);
        for (const int i : {3, 5}) {
            float v = 0;
            common::InterpolateSpline(x, y, y2, float(i), v);
            EXPECT_FLOAT_EQ(knee.GetValue(i, c), v) << i << "," << c;
        }
    }
    EXPECT_TRUE(m_doc->GetSelectedSamples().empty());
    EXPECT_TRUE(m_doc->IsModified());
    ASSERT_TRUE(Command(platform::ID_FILE_SAVE));
    const std::string text = readFile(m_path);
    // This is row 3 as the writer formats it: eight decimals, a space after each value, then CR
    // LF.
    const std::string row3 = platform::formatFixed(knee.GetValue(3, 0), 8) + " " +
                             platform::formatFixed(knee.GetValue(3, 1), 8) + " \r\n";
    EXPECT_NE(text.find("!Knee-2\r\n0.00000000 0.00100000 \r\n"), std::string::npos);
    EXPECT_NE(text.find(row3), std::string::npos) << row3;
    auto gcd = ReadBack(m_path);
    EXPECT_FLOAT_EQ(SectionNamed(*gcd, "Knee")->GetValue(5, 0), knee.GetValue(5, 0));
}

// Selecting nine of Knee's ten rows leaves one sample, too few to fill from, so the command is
// refused and the values stay as they were.
TEST_F(StavloDocTest, DeleteAndFill_WithFewerThanTwoSamplesLeft_Refused)
{
    SelectItem(m_doc, 2);
    const std::vector<float> before = m_doc->GetGcd().GetSections()[1]->GetValues();
    FrameOf(m_doc)->SetActiveView(Table(m_doc));
    platform::CListCtrl &list = Table(m_doc)->GetListCtrl();
    for (int r = 0; r < 9; ++r)
        list.SetItemState(r, platform::LVIS_SELECTED, platform::LVIS_SELECTED);
    ASSERT_TRUE(Command(ID_EDIT_DELETE_FILL));
    EXPECT_EQ(m_messages.texts(), std::vector<std::string>{kMsgFillTooFew});
    EXPECT_EQ(m_doc->GetGcd().GetSections()[1]->GetValues(), before);
    EXPECT_FALSE(m_doc->IsModified());
}

// Sample 70000 is far beyond the section's rows, and adding 40 a second time returns 0. Changing
// sections clears the whole selection.
TEST_F(StavloDocTest, SelectingAnotherSection_ForgetsTheSampleSelection)
{
    SelectItem(m_doc, 3);
    m_doc->AddToSelection(40);
    m_doc->AddToSelection(70000);
    EXPECT_EQ(m_doc->AddToSelection(40), 0);
    SelectItem(m_doc, 2);
    EXPECT_TRUE(m_doc->GetSelectedSamples().empty());
}

// Answering Cancel to the save prompt keeps the frame and its document open.
TEST_F(StavloDocTest, CloseWithChanges_AsksToSave)
{
    AddTest();
    m_messages.answers = {platform::MessageAnswer::Cancel};
    FrameOf(m_doc)->close();
    testing_support::processEvents();
    ASSERT_EQ(m_messages.texts().size(), 1u);
    EXPECT_EQ(m_messages.texts()[0].rfind("Save changes to ", 0), 0u) << m_messages.texts()[0];
    EXPECT_EQ(m_app->GetOpenDocuments().size(), 1u);
}

// The save runs in a child process with ordinary rights, since a privileged user could write
// despite the modes. The child returns 11, 12 or 13 for the check that failed, or 0 when all hold.
// The folder is made writable again before anything else is checked.
TEST_F(StavloDocTest, SaveReadOnlyFileInReadOnlyFolder_SaysWhy_KeepsOldFileAndModifiedFlag)
{
    namespace fs = std::filesystem;
    ::chmod(m_dir.path().c_str(), 0755);
    fs::create_directory(m_dir.file("ro"));
    const std::string old = readFile(m_path);
    const std::string path = m_dir.write("ro/walk.gcd", old);
    // Read-only too: a file the user may write is saved in place (the core's tests show it).
    ::chmod(path.c_str(), 0444);
    ::chmod(m_dir.file("ro").c_str(), 0555);
    CDstDoc *doc = Open(path);
    ASSERT_NE(doc, nullptr);
    const int result = platform_test::runInChild(
        [&] {
            doc->GetGcd().GetSections()[1]->SetValue(0, 0, "42");
            doc->SetModifiedFlag(TRUE);
            m_messages.entries.clear();
            if (doc->OnSaveDocument(QString::fromStdString(path)))
                return 11;
            if (!doc->IsModified())
                return 12;
            const std::string expected = "Could not open (or create) " + path + " for writing";
            return m_messages.texts() == std::vector<std::string>{expected} ? 0 : 13;
        },
        true);
    ::chmod(m_dir.file("ro").c_str(), 0755);
    if (result == platform_test::kChildCannotDropRights)
        GTEST_SKIP() << "cannot run a child as an ordinary user here";
    EXPECT_EQ(result, 0);
    EXPECT_EQ(readFile(path), old);
    auto gcd = ReadBack(path);
    EXPECT_FLOAT_EQ(SectionNamed(*gcd, "Knee")->GetValue(0, 0), 0.0f);
    EXPECT_FLOAT_EQ(SectionNamed(*gcd, "Hip")->GetValue(50, 2), 50.002f);
}

// The strideko writer makes a file with one single-value section and a 3 × 3 section. List cell
// (1, 2) is value (1, 1), which changes from 5 to -5.5. The save keeps the header line and the
// single value and rewrites every numeric row with eight decimals.
TEST_F(StavloTest, StridekoFile_OpensEditsAndSavesBack)
{
    ASSERT_TRUE(Start());
    const std::string path = m_dir.file("walk_L1.gcd");
    {
        strideko::CGcd written;
        written.Open(path, true);
        written.AddSingleValue("!LeftStrideTime", true, "1.054");
        auto curve = std::make_unique<strideko::CGcdData>();
        curve->m_strName = "!LeftAngles-3";
        curve->m_arLines = {"1.000 2.000 3.000", "4.000 5.000 6.000", "7.000 8.000 9.000"};
        written.AddSection(std::move(curve));
        written.PrepareSections();
        ASSERT_EQ(written.Write(), platform::FileError::None);
    }
    CDstDoc *doc = Open(path);
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->GetGcd().GetSections().size(), 2u);
    onNextModal([](QWidget *modal) {
        auto *dialog = dynamic_cast<CEditNumericDlg *>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->m_listData->GetItemText(1, 2), "5.000000");
        const QString value = "-5.5";
        dialog->OnEndEdit(1, 2, &value);
        dialog->OnOK();
    });
    doc->EditNumericAt(1, 1);
    ASSERT_TRUE(Command(platform::ID_FILE_SAVE));
    EXPECT_EQ(readFile(path), "#!DST-2.0 GCD KVQ STRIDEKO 1.100\r\n!LeftStrideTime\r\n1.054\r\n"
                              "!LeftAngles-3\r\n1.00000000 2.00000000 3.00000000 \r\n"
                              "4.00000000 -5.50000000 6.00000000 \r\n"
                              "7.00000000 8.00000000 9.00000000 \r\n");
    auto gcd = ReadBack(path);
    EXPECT_FLOAT_EQ(SectionNamed(*gcd, "LeftAngles")->GetValue(1, 1), -5.5f);
}

// Yes answers the Delete confirmation; the other two commands ask nothing.
TEST_F(StavloDocTest, EachCommand_ReloadsOnlyThePanesOfWhatChanged)
{
    // A rename changes the tree's names only; Clear Selection the table only; Delete both. A
    // pane that reloads drops the mark left in it: the tree its items, the table its rows' text.
    const struct
    {
        const char *name;
        platform::UINT command;
        bool tree;
        bool table;
    } cases[] = {
        {"Section Name", ID_EDIT_SECTION_NAME, true, false},
        {"Clear Selection", ID_EDIT_CLEAR_SELECTION, false, true},
        {"Delete", ID_EDIT_DELETE_SECTION, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SelectItem(m_doc, 3);
        ASSERT_NE(Table(m_doc), nullptr);
        platform::CListCtrl &list = Table(m_doc)->GetListCtrl();
        list.SetItemText(0, 0, "mark");
        QTreeWidgetItem *root = TreeOf(m_doc)->GetTreeCtrl().GetRootItem();
        root->setText(0, "mark");
        // Only Section Name opens a dialog, so a handler registered for the other commands would
        // be left waiting for the next modal.
        if (c.command == ID_EDIT_SECTION_NAME)
            onNextModal([](QWidget *modal) {
                auto *dialog = dynamic_cast<CSectionNameDlg *>(modal);
                ASSERT_NE(dialog, nullptr);
                dialog->SetDlgItemText(IDC_NEW_NAME, "Pelvis");
                dialog->OnOK();
            });
        m_messages.answers = {platform::MessageAnswer::Yes};
        ASSERT_TRUE(Command(c.command));
        testing_support::processEvents();
        EXPECT_EQ(TreeOf(m_doc)->GetTreeCtrl().GetRootItem()->text(0) != "mark", c.tree);
        ASSERT_NE(Table(m_doc), nullptr);
        EXPECT_EQ(Table(m_doc)->GetListCtrl().GetItemText(0, 0) != "mark", c.table);
    }
}
