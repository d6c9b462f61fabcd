// The section dialogs as the user drives them: their buttons, in-place edits, pastes and OK
// checks with their messages, and pictures of each.
#include "stavlo/app/tests/StavloTestSupport.h"

#include "common/CEditableListCtrl.h"
#include "stavlo/app/CAddNumericDlg.h"
#include "stavlo/app/CEditNumericDlg.h"
#include "stavlo/app/CSectionNameDlg.h"
#include "stavlo/app/CTextSectionDlg.h"
#include "stavlo/app/Resource.h"
#include "stavlo/app/SectionRules.h"

#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

using namespace stavlo;
using namespace stavlo_test;
using platform::FALSE;
using platform::TRUE;
using testing_support::onNextModal;

namespace {
void Edit(CAddNumericDlg &d, int row, const char *text)
{
    const QString t = text;
    d.OnEndEdit(row, 0, &t);
}
} // namespace

class StavloDialogTest : public StavloTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Start());
        m_doc = Open(WalkFile());
        ASSERT_NE(m_doc, nullptr);
    }
    CDstDoc *m_doc = nullptr;
};

// After the first OnAdd the list holds one row showing "2". The Delete button is hidden while the
// list is empty and becomes visible once a row exists.
TEST_F(StavloDialogTest, AddNumeric_DimensionList_EditsAndTheHundredRowLimit)
{
    CAddNumericDlg d;
    d.m_pGcd = &m_doc->GetGcd();
    d.OnInitDialog();
    EXPECT_FALSE(d.GetDlgItem(IDC_NUM_DELETE)->isVisibleTo(&d));
    d.OnAdd();
    EXPECT_EQ(d.m_listDims->GetItemText(0, 0), "2");
    EXPECT_TRUE(d.GetDlgItem(IDC_NUM_DELETE)->isVisibleTo(&d));
    // Each edit goes to row 0 in turn, so "shown" is whatever row 0 holds afterwards. Refused
    // entries come first while the row still reads "2", and each raises kMsgDimension. A blank
    // entry is accepted silently but keeps "2". " 4 " is trimmed to "4". Reordering the table
    // changes the expected text.
    const struct
    {
        const char *text;
        const char *shown;
        bool refused;
    } edits[] = {{"0", "2", true},  {"-3", "2", true},     {"abc", "2", true}, {"70000", "2", true},
                 {" ", "2", false}, {"2.5", "2.5", false}, {" 4 ", "4", false}};
    for (const auto &e : edits) {
        // Cleared for each case so that the expected list covers only that one edit.
        m_messages.entries.clear();
        Edit(d, 0, e.text);
        EXPECT_EQ(d.m_listDims->GetItemText(0, 0), e.shown) << e.text;
        EXPECT_EQ(m_messages.texts(),
                  e.refused ? std::vector<std::string>{kMsgDimension} : std::vector<std::string>{})
            << e.text;
    }
    d.m_listDims->NotifyEndLabelEdit(0, 0, nullptr); // a cancelled edit changes nothing
    EXPECT_EQ(d.m_listDims->GetItemText(0, 0), "4");
    // The list is filled to 100 rows, the point at which the Add button is hidden. Deleting the
    // selected last row (index 99) drops the count to 99, and Add reappears.
    while (d.m_listDims->GetItemCount() < 100)
        d.OnAdd();
    EXPECT_FALSE(d.GetDlgItem(IDC_NUM_ADD)->isVisibleTo(&d));
    d.m_listDims->SetItemState(99, platform::LVIS_SELECTED, platform::LVIS_SELECTED);
    d.OnDelete();
    EXPECT_EQ(d.m_listDims->GetItemCount(), 99);
    EXPECT_TRUE(d.GetDlgItem(IDC_NUM_ADD)->isVisibleTo(&d));
}

// OnOK reports only the first failed check. The order shows in the cases: "A-B" with zero samples
// gets the dash message, not the samples one. "Test" with files "0" and averaging unchecked gets
// the samples message. The files count is only refused when averaging is checked. "hip" is a name
// the opened document already uses.
TEST_F(StavloDialogTest, AddNumeric_OkChecksInOrder_ThenGivesTheFields)
{
    CAddNumericDlg d;
    d.m_pGcd = &m_doc->GetGcd();
    d.OnInitDialog();
    const struct
    {
        const char *name;
        const char *files;
        const char *samples;
        bool average;
        std::string message;
    } cases[] = {
        {"", "0", "51", false, kMsgNameEmpty},
        {"A-B", "0", "0", false, kMsgNameDash},
        {"hip", "0", "51", false, kMsgNameExists},
        {"Test", "0", "0", false, kMsgSamplesZero},
        {"Test", "0", "51", true, kMsgFilesZero},
        {"Test", "x", "51", true, "Please enter a positive integer."},
    };
    for (const auto &c : cases) {
        m_messages.entries.clear();
        d.SetDlgItemText(IDC_NUM_NAME, c.name);
        d.SetDlgItemText(IDC_NUM_FILES, c.files);
        d.SetDlgItemText(IDC_NUM_SAMPLES, c.samples);
        d.CheckDlgButton(IDC_NUM_AVERAGE, c.average ? 1 : 0);
        d.OnOK();
        // ASSERT rather than EXPECT, so [0] is never read from an empty list.
        ASSERT_EQ(m_messages.texts().size(), 1u) << c.name;
        EXPECT_EQ(m_messages.texts()[0], c.message) << c.name;
    }
    // The success path reuses the fields left by the last case. Averaging stays checked and
    // samples stay "51", so the files count of 12 is the one taken. Two adds give rows {2, 2}.
    // Editing row 1 gives {2, 3}. The name " Test " comes back trimmed.
    m_messages.entries.clear();
    d.OnAdd();
    d.OnAdd();
    Edit(d, 1, "3");
    d.SetDlgItemText(IDC_NUM_NAME, " Test ");
    d.SetDlgItemText(IDC_NUM_FILES, "12");
    d.OnOK();
    EXPECT_TRUE(m_messages.texts().empty());
    EXPECT_EQ(d.m_strName, "Test");
    EXPECT_EQ(d.m_nFilesInAverage, 12u);
    EXPECT_EQ(d.m_arDims, (std::vector<std::uint16_t>{2, 3}));
}

// In add mode the dialog starts with m_bChanged set and the add title. OK with a name but no lines
// is refused with kMsgNoLines.
TEST_F(StavloDialogTest, TextSection_AddModeChecks_PasteAndEdits)
{
    CTextSectionDlg d;
    d.m_pGcd = &m_doc->GetGcd();
    d.OnInitDialog();
    EXPECT_TRUE(d.m_bChanged);
    EXPECT_EQ(d.windowTitle(), "Add Text Section");
    d.SetDlgItemText(IDC_TEXT_NAME, "Trial");
    d.OnOK();
    EXPECT_EQ(m_messages.texts(), std::vector<std::string>{kMsgNoLines});

    // The clipboard is split into lines at CRLF. A paste with any bad line adds nothing at all,
    // even its good lines such as "a". A tab gives the column message. A blank line or a line
    // starting with "!" or "$" gives kMsgTextLine. An empty clipboard adds nothing and shows no
    // message.
    const struct
    {
        const char *name;
        std::string clipboard;
        std::vector<std::string> lines;
        std::string message;
    } pastes[] = {
        {"one column", "trial01.gcd\r\ntrial02.gcd\r\n", {"trial01.gcd", "trial02.gcd"}, ""},
        {"two columns", "a\tb\r\n", {}, kMsgMoreThanOneColumn},
        {"a blank line", "a\r\n\r\nb\r\n", {}, kMsgTextLine},
        {"a title line", "a\r\n!Knee-2\r\n", {}, kMsgTextLine},
        {"a text title", "$Notes\r\n", {}, kMsgTextLine},
        {"empty clipboard", "", {}, ""},
    };
    for (const auto &p : pastes) {
        SCOPED_TRACE(p.name);
        m_messages.entries.clear();
        // Both the line array and the list are emptied, so each paste starts from no rows and the
        // counts compare directly.
        d.m_arLines.clear();
        d.m_listData->DeleteAllItems();
        SetClipboard(p.clipboard);
        d.OnPaste();
        EXPECT_EQ(d.m_arLines, p.lines);
        EXPECT_EQ(d.m_listData->GetItemCount(), static_cast<int>(p.lines.size()));
        EXPECT_EQ(m_messages.texts(), p.message.empty() ? std::vector<std::string>{}
                                                        : std::vector<std::string>{p.message});
    }
    // The last paste left no rows, so three adds give exactly three rows. Row 0 is then edited
    // twice. "$x" is refused with kMsgTextLine. "  left side " is accepted and stored trimmed.
    d.OnAdd();
    d.OnAdd();
    d.OnAdd();
    EXPECT_TRUE(d.GetDlgItem(IDC_TEXT_DELETE)->isEnabled());
    const QString bad = "$x";
    const QString good = "  left side ";
    m_messages.entries.clear();
    d.m_listData->NotifyEndLabelEdit(0, 0, &bad);
    EXPECT_EQ(m_messages.texts(), std::vector<std::string>{kMsgTextLine});
    d.m_listData->NotifyEndLabelEdit(0, 0, &good);
    EXPECT_EQ(d.m_arLines[0], "left side");
    // Rows 2, 3 and 4 selected: Delete removes all three.
    for (int r = 1; r <= 3; ++r)
        d.m_listData->SetItemState(r, platform::LVIS_SELECTED, platform::LVIS_SELECTED);
    d.OnDelete();
    EXPECT_EQ(d.m_arLines, std::vector<std::string>{"left side"});
    EXPECT_FALSE(d.GetDlgItem(IDC_TEXT_DELETE)->isEnabled());
}

// Selecting document item 1 and double-clicking table row 0 opens the dialog in edit mode: edit
// title and a disabled name field. OK with nothing changed leaves the document unmodified and the
// section's two lines as they were. The callback is registered before the double-click because the
// double-click is what opens the dialog.
TEST_F(StavloDialogTest, TextSection_EditModeWithoutChange_ClosesAsCancelled)
{
    SelectItem(m_doc, 1);
    QString caption;
    bool nameEnabled = true;
    onNextModal([&](QWidget *modal) {
        auto *d = dynamic_cast<CTextSectionDlg *>(modal);
        ASSERT_NE(d, nullptr);
        caption = d->windowTitle();
        nameEnabled = d->GetDlgItem(IDC_TEXT_NAME)->isEnabled();
        d->OnOK();
    });
    Table(m_doc)->OnDblClk(0);
    EXPECT_EQ(caption, "Edit Text Section");
    EXPECT_FALSE(nameEnabled);
    EXPECT_FALSE(m_doc->IsModified());
    EXPECT_EQ(m_doc->GetGcd().GetSections()[0]->GetLines(),
              (std::vector<std::string>{"walk one", "left side"}));

    // This time a row is added before OK. The document becomes modified, the section has three
    // rows, and the new third row reads "New Value" in the table.
    onNextModal([&](QWidget *modal) {
        auto *d = dynamic_cast<CTextSectionDlg *>(modal);
        d->OnAdd();
        d->OnOK();
    });
    Table(m_doc)->OnDblClk(1);
    EXPECT_TRUE(m_doc->IsModified());
    EXPECT_EQ(m_doc->GetGcd().GetSections()[0]->GetRowCount(), 3);
    EXPECT_EQ(Table(m_doc)->GetListCtrl().GetItemText(2, 0), "New Value");
}

// Section 1 is shown with three columns. Delete with no selection gives kMsgDeleteNone. Selecting
// all ten rows gives kMsgDeleteAllFrames, because at least one row must remain.
TEST_F(StavloDialogTest, EditNumeric_DeleteChecks)
{
    CEditNumericDlg d;
    d.m_pSection = m_doc->GetGcd().GetSections()[1].get();
    d.m_pDoc = m_doc;
    d.OnInitDialog();
    EXPECT_EQ(d.m_listData->GetColumnCount(), 3);
    d.OnDelete();
    EXPECT_EQ(m_messages.texts(), std::vector<std::string>{kMsgDeleteNone});
    for (int r = 0; r < 10; ++r)
        d.m_listData->SetItemState(r, platform::LVIS_SELECTED, platform::LVIS_SELECTED);
    m_messages.entries.clear();
    d.OnDelete();
    EXPECT_EQ(m_messages.texts(), std::vector<std::string>{kMsgDeleteAllFrames});
    // Clears only the selected bit of row 0, leaving rows 1 to 9 selected. Deleting them keeps one
    // row, whose first value is 0.
    d.m_listData->SetItemState(0, 0, platform::LVIS_SELECTED);
    d.OnDelete();
    EXPECT_EQ(d.m_pSection->GetRows(), 1);
    EXPECT_FLOAT_EQ(d.m_pSection->GetValue(0, 0), 0.0f);
    EXPECT_TRUE(d.m_bChanged);
}

// Each dialog is filled with sample content, then captured. The check is that the image matches
// the widget's size and that the areas holding the entered text are not blank.
TEST_F(StavloDialogTest, Screenshots_OfTheFourDialogs)
{
    CAddNumericDlg add;
    add.m_pGcd = &m_doc->GetGcd();
    add.OnInitDialog();
    add.SetDlgItemText(IDC_NUM_NAME, "Test");
    add.OnAdd();
    Edit(add, 0, "3");
    // Each picture is the dialog at its own size, with what was put in it.
    const QImage addShot = ShotImage(&add, "stavlo-add-numeric");
    EXPECT_EQ(addShot.size(), add.size());
    EXPECT_GT(Ink(RowIn(addShot, &add, *add.m_listDims, 0)), 0) << "the dimension 3";

    CTextSectionDlg text;
    text.m_pGcd = &m_doc->GetGcd();
    // The lines are set before OnInitDialog, so the list is filled from them when the dialog
    // initialises.
    text.m_arLines = {"trial01.gcd", "trial02.gcd", "left side"};
    text.OnInitDialog();
    text.SetDlgItemText(IDC_TEXT_NAME, "REFERENCE");
    const QImage textShot = ShotImage(&text, "stavlo-text-section");
    EXPECT_EQ(textShot.size(), text.size());
    for (int row = 0; row < 3; ++row)
        EXPECT_GT(Ink(RowIn(textShot, &text, *text.m_listData, row)), 0) << "line " << row;
    QWidget *nameField = text.GetDlgItem(IDC_TEXT_NAME);
    EXPECT_GT(Ink(AreaIn(textShot, &text, nameField, nameField->rect())), 0) << "REFERENCE";

    CEditNumericDlg edit;
    edit.m_pSection = m_doc->GetGcd().GetSections()[2].get();
    edit.m_pDoc = m_doc;
    // Row 4 is asked to be selected at start-up. The highlight checks below find highlight pixels
    // in row 4 and none in row 3, so the selection lands on exactly the requested row.
    edit.m_strTitle = "!Hip-3";
    edit.m_nSelectRow = 4;
    edit.OnInitDialog();
    const QImage editShot = ShotImage(&edit, "stavlo-edit-numeric");
    EXPECT_EQ(editShot.size(), edit.size());
    // The row asked for is the selected one.
    const QColor highlight = edit.m_listData->palette().color(QPalette::Highlight);
    EXPECT_GT(PixelsOf(RowIn(editShot, &edit, *edit.m_listData, 4), highlight), 0);
    EXPECT_EQ(PixelsOf(RowIn(editShot, &edit, *edit.m_listData, 3), highlight), 0);

    CSectionNameDlg name;
    // Old and new names are both "Knee", so both fields must show text in the picture.
    name.m_strOldName = name.m_strNewName = "Knee";
    name.m_pGcd = &m_doc->GetGcd();
    name.OnInitDialog();
    const QImage nameShot = ShotImage(&name, "stavlo-section-name");
    EXPECT_EQ(nameShot.size(), name.size());
    for (const int id : {IDC_OLD_NAME, IDC_NEW_NAME}) {
        QWidget *field = name.GetDlgItem(id);
        ASSERT_NE(field, nullptr);
        EXPECT_GT(Ink(AreaIn(nameShot, &name, field, field->rect())), 0) << "Knee in " << id;
    }
}

TEST_F(StavloDialogTest, TextSection_RowsTwoToFourChosen_DeleteRemovesAllThree)
{
    // The list tracks the mouse (the row it rests on becomes the selection), so the mouse goes
    // where a user's goes: onto each row it clicks, and it stays on the last one a while.
    const struct
    {
        const char *name;
        bool keyboard; // Shift+Down from row 2, else a click on row 2 and a Shift-click on row 4
    } cases[] = {{"Shift-click", false}, {"Shift+Down", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        CTextSectionDlg d;
        d.m_bEdit = TRUE;
        d.m_pGcd = &m_doc->GetGcd();
        d.m_arLines = {"one", "two", "three", "four", "five"};
        d.OnInitDialog();
        d.show();
        testing_support::processEvents();
        platform::CListCtrl &list = *d.m_listData;
        QWidget *rows = list.viewport();
        // The centre of a row's cell in viewport coordinates, the space in which the mouse events
        // below are sent.
        auto centre = [&](int row) {
            return list.visualRect(list.model()->index(row, 0)).center();
        };
        // A button-less move lets the list's hover tracking see the pointer on the row before any
        // click, as a real pointer would.
        auto moveTo = [&](int row) {
            const QPoint at = centre(row);
            QMouseEvent move(QEvent::MouseMove, at, rows->mapToGlobal(at), Qt::NoButton,
                             Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(rows, &move);
        };
        moveTo(1);
        QTest::mouseClick(rows, Qt::LeftButton, {}, centre(1));
        // Starting from the clicked row 1, two Shift+Down presses extend the selection to row 3.
        // The mouse case Shift-clicks row 3 instead.
        if (c.keyboard) {
            QTest::keyClick(&list, Qt::Key_Down, Qt::ShiftModifier);
            QTest::keyClick(&list, Qt::Key_Down, Qt::ShiftModifier);
        } else {
            moveTo(3);
            QTest::mouseClick(rows, Qt::LeftButton, Qt::ShiftModifier, centre(3));
        }
        // Waiting twice the list's hover time means any selection change from the pointer resting
        // on the last row has already happened before the count is checked.
        QTest::qWait(2 * platform::CListCtrl::hoverTimeMs);
        EXPECT_EQ(list.GetSelectedCount(), 3);
        // The real button is clicked, so Delete runs through the button's connection rather than a
        // direct OnDelete call.
        QTest::mouseClick(static_cast<QPushButton *>(d.GetDlgItem(IDC_TEXT_DELETE)),
                          Qt::LeftButton);
        testing_support::processEvents();
        // Removing indices 1 to 3 from five lines leaves "one" and "five", in both the array and
        // the list.
        EXPECT_EQ(d.m_arLines, (std::vector<std::string>{"one", "five"}));
        EXPECT_EQ(list.GetItemCount(), 2);
        EXPECT_EQ(list.GetItemText(1, 0), "five");
        // Hidden before the next case builds and shows its own dialog.
        d.hide();
    }
}
