// Gaitsmith's dialogs by the keyboard and at other sizes: in the Options sheet Enter is OK and
// Escape Cancel from every control of its pages (an open drop-down keeps its Escape), and its
// dialogs keep their size when the user resizes or maximises them.
#include "gaitsmith/app/CAverageDlg.h"
#include "gaitsmith/app/CExportDlg.h"
#include "gaitsmith/app/CGaitsmithApp.h"
#include "gaitsmith/app/CGcdDoc.h"
#include "gaitsmith/app/CGcdView.h"
#include "gaitsmith/app/CMainFrame.h"
#include "gaitsmith/app/COptions.h"
#include "gaitsmith/app/CPropertiesDlg.h"
#include "gaitsmith/app/Resource.h"

#include "platform/ui/CComboBox.h"
#include "platform/ui/CListBox.h"
#include "testing/GcdBuilder.h"
#include "testing/TestSupport.h"
#include "testing/UiTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace gaitsmith;
using testing_support::onNextModal;

namespace {

// Fixture that starts the whole program for each test, so every test drives the real main frame
// and its document through m_app.
class DialogKeysTest : public testing_support::ProgramTest<CGaitsmithApp>
{
protected:
    // Start must succeed before a test body runs; the event pass lets the main window finish
    // showing, so commands and modal handlers find it ready.
    void SetUp() override
    {
        ASSERT_TRUE(Start());
        testing_support::processEvents();
    }
    // Documents are closed only when the program started and has a main window, so a failed Start
    // does not end in a null dereference here.
    void TearDown() override
    {
        if (m_app && m_app->m_pMainWnd)
            m_app->CloseAllDocuments();
    }
    CMainFrame *Main() { return static_cast<CMainFrame *>(m_app->m_pMainWnd); }
    // Reaches the document through the active view, so it assumes the frame has an active
    // CGcdView.
    CGcdDoc *Doc() { return static_cast<CGcdView *>(Main()->GetActiveView())->GetDocument(); }
};

// The user drags the dialog to 200 by 120, then maximises it: it keeps its size.
void ExpectFixedSize(QWidget *dialog, const char *name)
{
    // The size the dialog opened at, which both later checks compare against.
    const QSize size = dialog->size();
    // A minimum equal to the maximum is what holds the size; with any gap the resize below could
    // take.
    EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize()) << name;
    dialog->resize(200, 120);
    testing_support::processEvents();
    EXPECT_EQ(dialog->size(), size) << name;
    // Maximising is a second way to grow a dialog, checked apart from the plain resize.
    dialog->showMaximized();
    testing_support::processEvents();
    EXPECT_EQ(dialog->size(), size) << name;
}

TEST_F(DialogKeysTest, OptionsSheet_EnterIsOkAndEscapeIsCancel_FromEveryControlOfItsPages)
{
    // Ok means the sheet closed and stored its pages' values, Cancel that it closed without
    // storing, Open that the open drop-down took the key and the sheet stayed.
    enum class Ends { Ok, Cancel, Open };
    struct Case
    {
        const char *name;
        int page;
        int control;
        bool openList; // the drop-down is open when the key comes
        Qt::Key key;
        Ends ends;
    } cases[] = {
        {"extension field, Enter", 0, IDC_EXT_EDIT, false, Qt::Key_Return, Ends::Ok},
        {"extension field, Escape", 0, IDC_EXT_EDIT, false, Qt::Key_Escape, Ends::Cancel},
        {"extension list, Enter", 0, IDC_EXT_LIST, false, Qt::Key_Return, Ends::Ok},
        {"extension list, Escape", 0, IDC_EXT_LIST, false, Qt::Key_Escape, Ends::Cancel},
        {"export combo, Enter", 1, IDC_GC_DECIMALS, false, Qt::Key_Enter, Ends::Ok},
        {"export combo, Escape", 1, IDC_GC_DECIMALS, false, Qt::Key_Escape, Ends::Cancel},
        {"open export combo, Escape", 1, IDC_GC_DECIMALS, true, Qt::Key_Escape, Ends::Open},
    };
    // Each case starts from 0 decimals and the single extension "gcd", so the checks after the
    // command show whether the sheet stored its pages or not.
    for (const Case &c : cases) {
        m_app->m_nGaitCycleDecimals = 0;
        Doc()->SetExtensionsForTests({"gcd"});
        bool stillOpen = false;
        // Runs inside the modal loop of the Options command below: it chooses a value, sends the
        // case's one key and records whether the sheet outlived it.
        onNextModal([&](QWidget *modal) {
            auto *sheet = dynamic_cast<COptions *>(modal);
            ASSERT_NE(sheet, nullptr);
            // Two decimals chosen on the export page, so that OK shows in the result.
            auto *tabs = sheet->findChild<QTabWidget *>();
            tabs->setCurrentIndex(1);
            testing_support::processEvents();
            auto *combo =
                static_cast<platform::CComboBox *>(sheet->m_pageExport.GetDlgItem(IDC_GC_DECIMALS));
            combo->setFocus();
            // Two presses of Down move the combo two entries on from the 0 set above, so that a
            // sheet closed by OK stores 2, as checked below.
            QTest::keyClick(combo, Qt::Key_Down);
            QTest::keyClick(combo, Qt::Key_Down);
            // The case's page is shown only after the choice, so the choice is made on the export
            // page even when the key goes to the extensions page.
            tabs->setCurrentIndex(c.page);
            testing_support::processEvents();
            platform::CPropertyPage &page =
                c.page == 0 ? static_cast<platform::CPropertyPage &>(sheet->m_pageExt)
                            : sheet->m_pageExport;
            QWidget *control = page.GetDlgItem(c.control);
            ASSERT_NE(control, nullptr) << c.name;
            control->setFocus();
            QWidget *target = control;
            // With the list open the key goes to the popup itself, the widget that should keep
            // Escape.
            if (c.openList) {
                combo->showPopup();
                testing_support::processEvents();
                target = QApplication::activePopupWidget();
                ASSERT_NE(target, nullptr) << c.name;
            }
            QTest::keyClick(target, c.key);
            testing_support::processEvents();
            // A sheet still visible did not close on the key; Cancel closes it so that
            // ExecuteCommand returns and the next case starts afresh.
            stillOpen = sheet->isVisible();
            if (stillOpen)
                sheet->GetCancelButton()->click();
        });
        // The Options sheet runs modally inside this call, so the handler above has finished
        // before the checks below.
        ASSERT_TRUE(Main()->ExecuteCommand(ID_OPTIONS));
        EXPECT_EQ(stillOpen, c.ends == Ends::Open) << c.name;
        EXPECT_EQ(m_app->m_nGaitCycleDecimals, c.ends == Ends::Ok ? 2 : 0) << c.name;
        EXPECT_EQ(Doc()->GetExtensions(), QStringList{"gcd"}) << c.name; // Enter added nothing
        // Any message the program showed during the case fails it.
        EXPECT_TRUE(m_messages.texts().empty()) << c.name;
    }
}

TEST_F(DialogKeysTest, Dialogs_KeepTheirSize)
{
    // The Properties dialog takes a file path, so a real file is written for it; the other dialogs
    // take the document.
    const std::string file = m_dir.write(
        "trial.gcd", testing_support::GcdBuilder().numeric("!Speed", {{1.25}}, 2).str());
    struct Case
    {
        const char *name;
        std::function<void()> open;
    } cases[] = {
        {"Options", [&] { Main()->ExecuteCommand(ID_OPTIONS); }},
        {"Average Files", [&] { CAverageDlg(Doc(), Main()).DoModal(); }},
        {"Export", [&] { CExportDlg(Doc(), Main()).DoModal(); }},
        {"Properties", [&] { CPropertiesDlg(QString::fromStdString(file), Main()).DoModal(); }},
    };
    for (const Case &c : cases) {
        bool seen = false;
        // The dialog is checked while it is modal and then rejected so that open() returns; seen
        // proves a dialog did appear.
        onNextModal([&](QWidget *modal) {
            seen = true;
            ExpectFixedSize(modal, c.name);
            static_cast<QDialog *>(modal)->reject();
        });
        c.open();
        EXPECT_TRUE(seen) << c.name;
    }
}

} // namespace
