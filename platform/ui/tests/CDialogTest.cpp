// Dialogs and property sheets by the keyboard and at other sizes: Enter is the default button
// and Escape Cancel from a page's controls, unless the control takes the key itself (a
// multi-line edit); a refused value keeps the focus with its text selected; a dialog keeps the
// size of its template.
#include "platform/ui/CDialog.h"
#include "platform/ui/CPropertyPage.h"
#include "platform/ui/CPropertySheet.h"
#include "platform/ui/tests/TestAppFixture.h"
#include "testing/UiTestSupport.h"

#include "testing/TestSupport.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace platform;

namespace {

using CDialogTest = testdocs::TestAppFixture;

// A page with a single-line edit (1001), a multi-line edit (1002) and a combo box (1003), used to
// test how keys act in each kind of control.
class CNotesPage : public CPropertyPage
{
public:
    CNotesPage() : CPropertyPage(200, "Notes")
    {
        SetTemplateSize(180, 100);
        // The minimum size is set to the page's template size.
        setMinimumSize(size());
        AddControl(new QLineEdit, 1001, 7, 7, 100, 12);
        AddControl(new QPlainTextEdit, 1002, 7, 25, 160, 40);
        m_pCombo = AddControl(new QComboBox, 1003, 7, 70, 100, 60);
        m_pCombo->addItems({"one", "two"});
    }
    // OnApply counts its calls, so the test can tell that only OK applies the page, and applies it
    // once.
    BOOL OnApply() override
    {
        ++m_nApplied;
        return TRUE;
    }
    QComboBox *m_pCombo;
    int m_nApplied = 0;
};

TEST_F(CDialogTest, SheetKeys_EnterIsOkAndEscapeCancelUnlessTheControlTakesTheKey)
{
    struct Case
    {
        int control;
        Qt::Key key;
        int result; // -1: the sheet stays open
    } cases[] = {
        {1001, Qt::Key_Return, IDOK},
        {1001, Qt::Key_Enter, IDOK},
        {1001, Qt::Key_Escape, IDCANCEL},
        {1003, Qt::Key_Return, IDOK},
        {1003, Qt::Key_Escape, IDCANCEL},
        {1002, Qt::Key_Return, -1}, // a new line in the multi-line edit
    };
    // Each case builds a fresh sheet and page, so m_nApplied and the notes text start from zero.
    for (const Case &c : cases) {
        CPropertySheet sheet("Options");
        CNotesPage page;
        sheet.AddPage(&page);
        bool open = false;
        QString notes;
        testing_support::onNextModal([&](QWidget *) {
            QWidget *control = page.GetDlgItem(c.control);
            control->setFocus();
            QTest::keyClick(control, c.key);
            testing_support::processEvents();
            open = sheet.isVisible();
            // The notes text is read while the sheet is still up, after the key has been handled.
            notes = page.GetDlgItemText(1002);
            // A sheet the key left open is closed with Cancel, so DoModal returns; this is why a
            // case with -1 expects IDCANCEL.
            if (open)
                sheet.GetCancelButton()->click();
        });
        const int result = sheet.DoModal();
        EXPECT_EQ(open, c.result < 0) << c.control << " " << c.key;
        EXPECT_EQ(result, c.result < 0 ? IDCANCEL : c.result) << c.control << " " << c.key;
        EXPECT_EQ(page.m_nApplied, c.result == IDOK ? 1 : 0) << c.control << " " << c.key;
        // Only Return in the multi-line edit adds text, a single newline; every other key leaves
        // the notes empty.
        EXPECT_EQ(notes, c.control == 1002 ? "\n" : "") << c.control;
    }
}

TEST_F(CDialogTest, RefusedNumber_KeepsTheFocusWithItsTextSelected)
{
    CDialog dialog;
    dialog.SetTemplateSize(120, 60);
    auto *count = dialog.AddControl(new QLineEdit, 1001, 7, 7, 50, 12);
    auto *other = dialog.AddControl(new QLineEdit, 1002, 7, 25, 50, 12);
    QWidget *focused = nullptr;
    QString selected;
    testing_support::onNextModal([&](QWidget *) {
        // "12x" is not an integer, and the focus is moved elsewhere before the read so the test
        // can see it come back.
        count->setText("12x");
        other->setFocus();
        int value = 0;
        // The refused read shows "Please enter an integer." through the message sink, then returns
        // the focus to the count with its whole text selected.
        EXPECT_FALSE(dialog.GetDlgItemInt(1001, value));
        focused = dialog.focusWidget();
        selected = count->selectedText();
        // The dialog is closed through QDialog's own reject.
        static_cast<QDialog &>(dialog).reject();
    });
    dialog.DoModal();
    EXPECT_EQ(m_sink.texts(), std::vector<std::string>{"Please enter an integer."});
    EXPECT_EQ(focused, count);
    EXPECT_EQ(selected, "12x");
}

TEST_F(CDialogTest, DialogsAndSheets_KeepTheirSize)
{
    CDialog dialog;
    dialog.SetTemplateSize(220, 140);
    dialog.AddOkCancelButtons(163, 7, 163, 25);
    CPropertySheet sheet("Options");
    CNotesPage page;
    sheet.AddPage(&page);
    // The same checks run on a plain dialog and on a property sheet, one after the other.
    for (CDialog *shown : {&dialog, static_cast<CDialog *>(&sheet)}) {
        QSize size, resized, maximised;
        testing_support::onNextModal([&](QWidget *modal) {
            size = modal->size();
            modal->resize(200, 120);
            testing_support::processEvents();
            resized = modal->size();
            modal->showMaximized();
            testing_support::processEvents();
            maximised = modal->size();
            static_cast<QDialog *>(modal)->reject();
        });
        shown->DoModal();
        // Neither the resize nor the maximise changed the size, and a minimum equal to the maximum
        // keeps the size fixed.
        EXPECT_EQ(resized, size);
        EXPECT_EQ(maximised, size);
        EXPECT_EQ(shown->minimumSize(), shown->maximumSize());
    }
}

} // namespace
