// The wizard's dialogs as the user fills them: the lines they write, the checks that keep them
// open, the profile they remember, the known names they offer and add, and the two forms of the
// Parameter dialog.
#include "seekwell/app/tests/SeekwellTestSupport.h"

#include "seekwell/app/Resource.h"
#include "seekwell/app/SearchDialogs.h"

#include "seekwell/FilterWizard.h"

#include "platform/base/Registry.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace seekwell;
using platform::Hive;
using platform::Registry;

namespace {

// Registry path where the wizard dialogs keep their fields; the tests read it directly to check
// what an OK stored and what a refusal or Cancel left untouched.
const char *const kWizard = "Software\\KVQ\\Seekwell\\Wizard";

class SearchDialogsTest : public seekwell_test::SeekwellTest
{
protected:
    // Each test gets a fresh application whose messages go into m_messages, so a check can compare
    // the exact texts the user would see. The registry key is set so that the profile writes the
    // dialogs make can be read back under kWizard.
    void SetUp() override
    {
        m_app = std::make_unique<CSeekwellApp>();
        m_app->SetMessageSink(&m_messages);
        m_app->SetRegistryKey("KVQ");
    }
    // Runs the dialog's OK as the user pressing it, and says whether it ended.
    template <typename D> bool PressOk(D &dialog)
    {
        // The result is reset first because a refused OK leaves the dialog open without setting a
        // result. Without the reset, an earlier successful press would still read as IDOK and hide
        // the refusal.
        dialog.setResult(-1);
        dialog.OnOK();
        return dialog.result() == platform::IDOK;
    }
    // Shows the dialog, lets pending layout events run so the picture matches what a user sees,
    // and saves a screenshot. An empty path means the picture was not written, and that fails the
    // test.
    template <typename D> void Shot(D &dialog, const char *name)
    {
        dialog.show();
        testing_support::processEvents();
        const QString path = testing_support::SaveScreenshot(&dialog, name);
        EXPECT_FALSE(path.isEmpty());
        dialog.hide();
    }
};

TEST_F(SearchDialogsTest, Header_WritesItsLine_RemembersItsFields_AndRefusesBadValues)
{
    CHeaderSearchDlg dialog;
    ASSERT_TRUE(dialog.OnInitDialog());
    // With no stored fields, the item list opens on its first row.
    EXPECT_EQ(dialog.m_pItem->GetCurSel(), 0);
    EXPECT_EQ(dialog.m_pOperator->GetCount(), 6);
    dialog.m_pItem->setCurrentText("Analog Channels");
    dialog.m_pOperator->setCurrentText(">=");
    // Each refused value must keep the dialog open and produce exactly one message with the given
    // text. The messages are cleared per case so that only this press is seen.
    const std::pair<const char *, const char *> refused[] = {
        {"", "The value cannot be empty"}, {"1.5.2", "The value has to be numeric"}};
    for (const auto &[value, message] : refused) {
        m_messages.entries.clear();
        dialog.SetDlgItemText(IDC_HEADER_VALUE, value);
        EXPECT_FALSE(PressOk(dialog)) << value;
        EXPECT_EQ(m_messages.texts(), std::vector<std::string>{message});
    }
    // A refused OK stores nothing: the value reaches the profile only after an OK that passes
    // every check.
    EXPECT_FALSE(Registry::getString(Hive::CurrentUser, kWizard, "HeaderValue").has_value());
    dialog.SetDlgItemText(IDC_HEADER_VALUE, "16");
    Shot(dialog, "seekwell-wizard-header");
    ASSERT_TRUE(PressOk(dialog));
    // "Analog Channels" is written as the keyword "analog", and the operator and value follow it
    // with a single space between them.
    EXPECT_EQ(dialog.m_strLine.toStdString(), "HEADER , analog, >= 16");
    // Rows are stored zero-based: 1 is the row of "Analog Channels" and 5 the row of ">=". The
    // next dialog selects these same rows.
    EXPECT_EQ(Registry::getNumber(Hive::CurrentUser, kWizard, "HeaderItem"), 1u);
    EXPECT_EQ(Registry::getNumber(Hive::CurrentUser, kWizard, "HeaderOp"), 5u);

    CHeaderSearchDlg again; // opens with the fields of the last OK
    ASSERT_TRUE(again.OnInitDialog());
    EXPECT_EQ(again.m_pItem->GetCurSel(), 1);
    EXPECT_EQ(again.m_pOperator->GetCurSel(), 5);
    EXPECT_EQ(again.GetDlgItemText(IDC_HEADER_VALUE).toStdString(), "16");
}

TEST_F(SearchDialogsTest, Header_StoredRowsOutsideTheListsReadAsTheFirst)
{
    // Row 9 lies beyond the item list and row -1 before the operator list. Both are read as row 0
    // rather than leaving the box with no selection.
    m_app->WriteProfileInt(kSectionWizard, "HeaderItem", 9);
    m_app->WriteProfileInt(kSectionWizard, "HeaderOp", -1);
    CHeaderSearchDlg dialog;
    ASSERT_TRUE(dialog.OnInitDialog());
    EXPECT_EQ(dialog.m_pItem->GetCurSel(), 0);
    EXPECT_EQ(dialog.m_pOperator->GetCurSel(), 0);
}

TEST_F(SearchDialogsTest, Events_WritesPresentOrAbsent)
{
    CEventSearchDlg dialog;
    ASSERT_TRUE(dialog.OnInitDialog());
    // Present is checked when the dialog opens.
    EXPECT_TRUE(dialog.IsDlgButtonChecked(IDC_EVENTS_PRESENT));
    dialog.CheckDlgButton(IDC_EVENTS_PRESENT, 0);
    Shot(dialog, "seekwell-wizard-events");
    ASSERT_TRUE(PressOk(dialog));
    // Unchecking Present writes 0 after the keyword and stores 0 as the remembered state.
    EXPECT_EQ(dialog.m_strLine.toStdString(), "EVENTS , 0");
    EXPECT_EQ(Registry::getNumber(Hive::CurrentUser, kWizard, "EventExist"), 0u);
}

TEST_F(SearchDialogsTest, Group_OffersKnownGroups_AddsANewOne_AndRefusesSeparators)
{
    // Known names mix plain groups with group:parameter entries.
    m_app->m_knownNames.m_arKnownNames = {"ANALOG", "POINT:LABELS", "force_platform", "POINT"};
    CGroupSearchDlg dialog(m_app->m_knownNames);
    ASSERT_TRUE(dialog.OnInitDialog());
    QStringList offered;
    for (int i = 0; i < dialog.m_pGroup->GetCount(); ++i)
        offered << dialog.m_pGroup->GetLBText(i);
    // Only entries without a ':' are offered as groups.
    EXPECT_EQ(offered, (QStringList{"ANALOG", "force_platform", "POINT"}));
    // The first offered group is the text the edit starts with.
    EXPECT_EQ(dialog.m_pGroup->GetWindowText().toStdString(), "ANALOG"); // the default

    // A comma is refused, and the single message names all three separators.
    dialog.m_pGroup->SetWindowText("A,B");
    EXPECT_FALSE(PressOk(dialog));
    EXPECT_EQ(m_messages.texts(),
              std::vector<std::string>{"The Group Name cannot contain ',', ';' or ':'"});
    dialog.m_pGroup->SetWindowText("FORCE_PLATFORM");
    Shot(dialog, "seekwell-wizard-group");
    ASSERT_TRUE(PressOk(dialog));
    // The group is written as typed, followed by the exists flag.
    EXPECT_EQ(dialog.m_strLine.toStdString(), "GROUP, FORCE_PLATFORM , 1");
    // force_platform is already known (names compare without regard to case).
    EXPECT_EQ(m_app->m_knownNames.m_arKnownNames.size(), 4u);

    CGroupSearchDlg cancelled(m_app->m_knownNames);
    ASSERT_TRUE(cancelled.OnInitDialog());
    cancelled.m_pGroup->SetWindowText("NEWGROUP");
    // Cancel adds no name and stores nothing: the remembered group stays the one from the last OK,
    // with its case as typed.
    cancelled.OnCancel();
    EXPECT_EQ(m_app->m_knownNames.m_arKnownNames.size(), 4u);
    EXPECT_EQ(Registry::getString(Hive::CurrentUser, kWizard, "GroupName"), "FORCE_PLATFORM");
}

TEST_F(SearchDialogsTest, Parameter_OffersTheParametersOfTheChosenOrTypedGroup)
{
    // Two groups, each with its own parameters, so the offered list shows which group it follows.
    m_app->m_knownNames.m_arKnownNames = {"ANALOG", "ANALOG:LABELS", "ANALOG:SCALE", "POINT",
                                          "POINT:RATE"};
    CParamSearchDlg dialog(m_app->m_knownNames);
    ASSERT_TRUE(dialog.OnInitDialog());
    auto offered = [&] {
        QStringList names;
        for (int i = 0; i < dialog.m_pParam->GetCount(); ++i)
            names << dialog.m_pParam->GetLBText(i);
        return names;
    };
    // ANALOG is the default group, so its parameters are offered: the text after the ':' of each
    // ANALOG entry. The first one is selected.
    EXPECT_EQ(offered(), (QStringList{"LABELS", "SCALE"}));
    EXPECT_EQ(dialog.m_pParam->GetCurSel(), 0);
    dialog.m_pGroup->SetWindowText("POINT");
    // The edit-change signal is emitted by hand, as typing would emit it, so the list is refilled
    // for POINT.
    emit dialog.m_pGroup->editChange();
    EXPECT_EQ(offered(), QStringList{"RATE"});
    ASSERT_TRUE(PressOk(dialog));
    // The line carries the group, the parameter and a trailing flag.
    EXPECT_EQ(dialog.m_strLine.toStdString(), "PARAM, POINT , RATE , 1");
}

TEST_F(SearchDialogsTest, ParameterData_WritesItsLine_AddsNames_AndBoundsTheLimit)
{
    CParamSearchDlg dialog(m_app->m_knownNames);
    // The mode is set before OnInitDialog, which builds the form from it.
    dialog.m_bDataMode = platform::TRUE;
    ASSERT_TRUE(dialog.OnInitDialog());
    dialog.m_pGroup->SetWindowText("POINT");
    dialog.m_pParam->SetWindowText("LABELS");
    dialog.SetDlgItemText(IDC_PARAM_DATA, "LFHD");
    struct Case
    {
        int radio;
        const char *limit;
        bool ok;
        const char *message;
    };
    // The cases run in order on one dialog and only the last passes, so m_strLine and the profile
    // checks after the loop reflect that last press. A zero is refused by the dialog's own check.
    // 40000 and -2 are refused by the framework's range check, whose wording is not compared; only
    // the count of one message is.
    const Case cases[] = {
        {kLimitValue, "0", false, "The Limit Value has to be greater than zero"},
        {kLimitValue, "40000", false, ""}, // the framework's range message
        {kLimitValue, "-2", false, ""},
        {kLimitMarkers, "10", true, ""},
    };
    for (const Case &c : cases) {
        m_messages.entries.clear();
        // Clicking a radio button enables the limit edit only for the value choice.
        dialog.m_pLimitGroup->button(c.radio)->click();
        EXPECT_EQ(dialog.GetDlgItem(IDC_LIMIT)->isEnabled(), c.radio == kLimitValue);
        dialog.SetDlgItemText(IDC_LIMIT, c.limit);
        if (c.ok)
            Shot(dialog, "seekwell-wizard-parameter-data-wide");
        EXPECT_EQ(PressOk(dialog), c.ok) << c.limit;
        if (!c.ok) {
            ASSERT_EQ(m_messages.entries.size(), 1u) << c.limit;
        }
        if (*c.message) {
            EXPECT_EQ(m_messages.texts().front(), c.message);
        }
    }
    // With the markers choice, the limit part is written as -3 in place of the typed 10.
    EXPECT_EQ(dialog.m_strLine.toStdString(), "PARAM_DATA, POINT , LABELS , LFHD , -3, 1");
    // An OK adds the group:parameter entry, then the group itself, to the known names.
    EXPECT_EQ(m_app->m_knownNames.m_arKnownNames,
              (std::vector<std::string>{"POINT:LABELS", "POINT"}));
    // The data form stores its group as ParamGroup1, so the Parameter form's ParamGroup stays
    // unset.
    EXPECT_EQ(Registry::getNumber(Hive::CurrentUser, kWizard, "ParamLimitType"), 2u);
    EXPECT_EQ(Registry::getString(Hive::CurrentUser, kWizard, "ParamGroup1"), "POINT");
    EXPECT_FALSE(Registry::getString(Hive::CurrentUser, kWizard, "ParamGroup").has_value());
}

// The Parameter form shows the left part only, and its right part cannot be reached; the
// Parameter Data form shows all of it.
TEST_F(SearchDialogsTest, ParameterForms_NarrowAndWide)
{
    struct Case
    {
        bool dataMode;
        const char *shot;
    };
    // The order narrow, wide, narrow checks that a data-mode dialog leaves nothing behind that
    // widens a later plain one.
    const Case cases[] = {{false, "seekwell-wizard-parameter-narrow"},
                          {true, "seekwell-wizard-parameter-data-wide-empty"},
                          {false, "seekwell-wizard-parameter-narrow-again"}};
    int narrow = 0, wide = 0;
    for (const Case &c : cases) {
        CParamSearchDlg dialog(m_app->m_knownNames);
        dialog.m_bDataMode = c.dataMode ? platform::TRUE : platform::FALSE;
        ASSERT_TRUE(dialog.OnInitDialog());
        // Left edge of the divider, which is where the narrow form must end.
        const int divider = dialog.GetDlgItem(IDC_DIVIDER)->geometry().left();
        (c.dataMode ? wide : narrow) = dialog.width();
        if (!c.dataMode) {
            // The narrow form is exactly as wide as the divider's left edge, so nothing to its
            // right shows.
            EXPECT_EQ(dialog.width(), divider);
        }
        // The data-only controls are disabled in the narrow form, so the keyboard cannot reach
        // them either.
        for (int id : {IDC_PARAM_DATA, IDC_LIMIT_NONE, IDC_LIMIT_VALUE})
            EXPECT_EQ(dialog.GetDlgItem(id)->isEnabled(), c.dataMode) << id;
        EXPECT_TRUE(dialog.GetDlgItem(IDC_PARAM_GROUP)->isEnabled());
        Shot(dialog, c.shot);
    }
    EXPECT_LT(narrow, wide);
}

// After a refusal the user types again into the refused field: it has the focus, its text
// selected, whether the framework's number check or the dialog's own check refused it.
TEST_F(SearchDialogsTest, ParameterData_RefusedValue_HasTheFocusWithItsTextSelected)
{
    // Each case makes one field fail, so the focus and the selection are checked on a different
    // field each time.
    struct Case
    {
        const char *group, *param, *data, *limit;
        int field;
        const char *message; // empty: the framework's number message
    } cases[] = {
        {"", "LABELS", "LFHD", "5", IDC_PARAM_GROUP, "The Group Name cannot be empty"},
        {"POINT", "LAB;ELS", "LFHD", "5", IDC_PARAM_NAME,
         "The Parameter Name cannot contain ',', ';' or ':'"},
        {"POINT", "LABELS", "", "5", IDC_PARAM_DATA, "The Parameter Data cannot be empty"},
        {"POINT", "LABELS", "LFHD", "0", IDC_LIMIT, "The Limit Value has to be greater than zero"},
        {"POINT", "LABELS", "LFHD", "five", IDC_LIMIT, ""},
    };
    for (const Case &c : cases) {
        m_messages.entries.clear();
        // A new dialog per case, run modally through DoModal, as the application runs it.
        CParamSearchDlg dialog(m_app->m_knownNames);
        dialog.m_bDataMode = platform::TRUE;
        QWidget *focused = nullptr;
        QString selected;
        // This runs once the dialog is up modally. It fills the fields and clicks the real OK
        // button, found by the object name that holds IDOK's number.
        testing_support::onNextModal([&](QWidget *) {
            dialog.m_pLimitGroup->button(kLimitValue)->click();
            dialog.m_pGroup->SetWindowText(c.group);
            dialog.m_pParam->SetWindowText(c.param);
            dialog.SetDlgItemText(IDC_PARAM_DATA, c.data);
            dialog.SetDlgItemText(IDC_LIMIT, c.limit);
            auto *ok = dialog.findChild<QPushButton *>(QString::number(platform::IDOK));
            QTest::mouseClick(ok, Qt::LeftButton);
            testing_support::processEvents();
            // The focus and the selection are read while the dialog is still shown, before closing
            // it can move them.
            focused = dialog.focusWidget();
            auto *combo = qobject_cast<QComboBox *>(dialog.GetDlgItem(c.field));
            if (QLineEdit *edit = combo ? combo->lineEdit()
                                        : qobject_cast<QLineEdit *>(dialog.GetDlgItem(c.field)))
                selected = edit->selectedText();
            // Closing the dialog as cancelled ends the modal loop, so DoModal returns IDCANCEL.
            static_cast<QDialog &>(dialog).reject();
        });
        EXPECT_EQ(dialog.DoModal(), platform::IDCANCEL) << c.message;
        ASSERT_EQ(m_messages.entries.size(), 1u) << c.message;
        if (*c.message) {
            EXPECT_EQ(m_messages.texts().front(), c.message);
        }
        QWidget *field = dialog.GetDlgItem(c.field);
        auto *combo = qobject_cast<QComboBox *>(field);
        // For a combo box the typed text lives in its line edit, and the focus may sit on either
        // widget.
        QLineEdit *edit = combo ? combo->lineEdit() : qobject_cast<QLineEdit *>(field);
        ASSERT_NE(edit, nullptr) << c.message;
        EXPECT_TRUE(focused == field || focused == edit) << c.message;
        // The whole text is selected, so typing replaces it.
        EXPECT_EQ(selected, edit->text()) << c.message;
    }
}

} // namespace
