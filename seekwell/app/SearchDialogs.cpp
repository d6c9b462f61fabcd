// The filter wizard's dialogs.
#include "seekwell/app/SearchDialogs.h"

#include "seekwell/app/Resource.h"

#include "seekwell/FilterWizard.h"
#include "seekwell/KnownNames.h"

#include "platform/ui/CComboBox.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/Text.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace seekwell {

using namespace platform;

namespace {

// Reads an integer entry from the profile's "Wizard" section, giving nDefault when the entry is
// absent, so each dialog can restore its last fields.
int WizardInt(const char *entry, int nDefault)
{
    return AfxGetApp()->GetProfileInt(kSectionWizard, entry, nDefault);
}

// The string counterpart of WizardInt, also reading from the "Wizard" section with strDefault as
// the fallback.
QString WizardString(const char *entry, const QString &strDefault)
{
    return AfxGetApp()->GetProfileString(kSectionWizard, entry, strDefault);
}

// A stored list row, or 0 when it is outside 0..last.
int StoredRow(const char *entry, int last)
{
    // A row read back outside the list falls to the first row. For example, with last 3, a stored
    // 5 or -1 gives 0, so SetCurSel always gets a row that exists.
    const int row = WizardInt(entry, 0);
    return row >= 0 && row <= last ? row : 0;
}

// The field of the Parameter Search that a refusal of its line's check is about, by the
// field's name at the start of the message.
int ParamRefusedField(const std::string &message)
{
    // The first field name that starts the message wins. The four names differ within their
    // leading words, so at most one of them matches.
    const std::pair<const char *, int> fields[] = {{"The Group Name", IDC_PARAM_GROUP},
                                                   {"The Parameter Name", IDC_PARAM_NAME},
                                                   {"The Limit Value", IDC_LIMIT},
                                                   {"The Parameter Data", IDC_PARAM_DATA}};
    for (const auto &[start, id] : fields)
        if (message.starts_with(start))
            return id;
    // No known field name was found, so ShowRefusal shows the message without moving the focus.
    return 0;
}

// The "Group Name" label and the drop-down of group names under it, at the top left.
CComboBox *AddGroupCombo(CDialog &dialog, int id, int width)
{
    // The label sits at y 7 and the combo just under it at y 17, in the same column. The combo's
    // height of 100 is the extent of its drop-down list, and CBS_SORT keeps the group names in
    // order.
    dialog.AddControl(new QLabel("Group Name"), IDC_STATIC, 7, 7, width, 8);
    return dialog.AddControl(new CComboBox(CBS_DROPDOWN | CBS_SORT), id, 7, 17, width, 100);
}

// Fills a group combo with the group names of the list and shows the stored group: the first
// item beginning with it, or else the text itself.
void FillGroups(CComboBox &combo, const KnownNames &names, const QString &group)
{
    // Emptying the combo first keeps a refill from doubling the names.
    combo.ResetContent();
    for (const std::string &name : names.GroupNames())
        combo.AddString(FromWindows1252(name));
    // SelectString(-1, …) searches from the first item for one that begins with group. When group
    // is empty or nothing matches, the typed text is set instead, so an unknown group still shows
    // as it was stored.
    if (group.isEmpty() || combo.SelectString(-1, group) == CB_ERR)
        combo.SetWindowText(group);
}

} // namespace

// Every wizard dialog gets its title and template size here, before its own constructor adds its
// controls.
CSearchDlg::CSearchDlg(UINT nIDTemplate, const char *title, int cx, int cy, QWidget *parent)
    : CDialog(nIDTemplate, parent)
{
    setWindowTitle(title);
    SetTemplateSize(cx, cy);
}

bool CSearchDlg::ShowRefusal(const std::string &message, int fieldId)
{
    // An empty message means the check passed. Returning false lets the caller go on to store its
    // fields and close.
    if (message.empty())
        return false;
    AfxMessageBox(QString::fromStdString(message));
    // With a field id of 0 only the message is shown, and the focus stays where it was.
    if (fieldId != 0)
        GotoDlgCtrl(GetDlgItem(fieldId));
    return true;
}

// Header Search.

CHeaderSearchDlg::CHeaderSearchDlg(QWidget *parent)
    : CSearchDlg(IDD_HEADER_SEARCH, "Header Search", 232, 62, parent)
{
    // One row of controls: the item and operator drop-down lists, then the value edit, with OK and
    // Cancel in the column at x 175.
    AddControl(new QLabel("Header Item"), IDC_STATIC, 7, 7, 90, 8);
    m_pItem = AddControl(new CComboBox(CBS_DROPDOWNLIST), IDC_HEADER_ITEM, 7, 17, 90, 120);
    AddControl(new QLabel("Operator"), IDC_STATIC, 102, 7, 36, 8);
    m_pOperator = AddControl(new CComboBox(CBS_DROPDOWNLIST), IDC_HEADER_OP, 102, 17, 36, 80);
    AddControl(new QLabel("Value"), IDC_STATIC, 143, 7, 30, 8);
    AddControl(new QLineEdit, IDC_HEADER_VALUE, 143, 17, 30, 13);
    AddOkCancelButtons(175, 7, 175, 25);
}

BOOL CHeaderSearchDlg::OnInitDialog()
{
    // The stored value goes into the edit before the lists are filled. OnOK reads it back from the
    // edit, not from m_strValue.
    m_strValue = WizardString("HeaderValue", QString());
    SetDlgItemText(IDC_HEADER_VALUE, m_strValue);
    // Each row's item data is its index into kHeaderItems. OnOK passes that index, not the row, to
    // CheckHeaderLine.
    for (std::size_t i = 0; i < kHeaderItems.size(); ++i)
        m_pItem->SetItemData(m_pItem->AddString(kHeaderItems[i].shown), i);
    for (std::size_t i = 0; i < kHeaderOperators.size(); ++i)
        m_pOperator->SetItemData(m_pOperator->AddString(kHeaderOperators[i]), i);
    // The stored rows are clamped to the table sizes, so a shorter table can't leave an invalid
    // selection.
    m_pItem->SetCurSel(StoredRow("HeaderItem", static_cast<int>(kHeaderItems.size()) - 1));
    m_pOperator->SetCurSel(StoredRow("HeaderOp", static_cast<int>(kHeaderOperators.size()) - 1));
    return TRUE;
}

void CHeaderSearchDlg::OnOK()
{
    m_strValue = GetDlgItemText(IDC_HEADER_VALUE);
    const int item = m_pItem->GetCurSel();
    const int op = m_pOperator->GetCurSel();
    std::string line;
    // A missing selection is passed on as -1, so CheckHeaderLine can refuse it rather than reading
    // item data of row -1.
    const std::string message = CheckHeaderLine(item < 0 ? -1 : int(m_pItem->GetItemData(item)),
                                                op < 0 ? -1 : int(m_pOperator->GetItemData(op)),
                                                ToWindows1252(m_strValue), line);
    // Only a refusal about the value moves the focus to the value edit. Refusals about item or
    // operator just show the message.
    if (ShowRefusal(message, message.starts_with("The value") ? IDC_HEADER_VALUE : 0))
        return;
    m_strLine = FromWindows1252(line);
    // The fields are written only after the check passed, so a refused entry never replaces the
    // remembered one. The rows are stored, and StoredRow clamps them on the next opening.
    AfxGetApp()->WriteProfileInt(kSectionWizard, "HeaderItem", item);
    AfxGetApp()->WriteProfileInt(kSectionWizard, "HeaderOp", op);
    AfxGetApp()->WriteProfileString(kSectionWizard, "HeaderValue", m_strValue);
    EndDialog(IDOK);
}

// Event Search.

CEventSearchDlg::CEventSearchDlg(QWidget *parent)
    : CSearchDlg(IDD_EVENT_SEARCH, "Event Search", 150, 46, parent)
{
    AddControl(new QCheckBox("Events Present"), IDC_EVENTS_PRESENT, 7, 10, 80, 10);
    AddOkCancelButtons(93, 7, 93, 25);
}

BOOL CEventSearchDlg::OnInitDialog()
{
    // With no stored entry the box starts checked.
    m_bExists = WizardInt("EventExist", 1) != 0 ? TRUE : FALSE;
    CheckDlgButton(IDC_EVENTS_PRESENT, m_bExists);
    return TRUE;
}

void CEventSearchDlg::OnOK()
{
    m_bExists = IsDlgButtonChecked(IDC_EVENTS_PRESENT) ? TRUE : FALSE;
    // The filter line depends only on the check box.
    m_strLine = QString::fromStdString(EventLine(m_bExists != FALSE));
    AfxGetApp()->WriteProfileInt(kSectionWizard, "EventExist", m_bExists);
    EndDialog(IDOK);
}

// Group Search.

CGroupSearchDlg::CGroupSearchDlg(KnownNames &names, QWidget *parent)
    : CSearchDlg(IDD_GROUP_SEARCH, "Group Search", 186, 50, parent), m_names(names)
{
    m_pGroup = AddGroupCombo(*this, IDC_GROUP_NAME, 100);
    AddControl(new QCheckBox("Exists"), IDC_EXISTS, 7, 34, 60, 10);
    AddOkCancelButtons(129, 7, 129, 25);
}

BOOL CGroupSearchDlg::OnInitDialog()
{
    // With no stored entry the group starts as "ANALOG".
    m_strGroup = WizardString("GroupName", "ANALOG");
    m_bExists = WizardInt("GroupExist", 1) != 0 ? TRUE : FALSE;
    FillGroups(*m_pGroup, m_names, m_strGroup);
    CheckDlgButton(IDC_EXISTS, m_bExists);
    return TRUE;
}

void CGroupSearchDlg::OnOK()
{
    // The combo's window text is read, so a group name typed by hand counts as well as one picked
    // from the list.
    m_strGroup = m_pGroup->GetWindowText();
    m_bExists = IsDlgButtonChecked(IDC_EXISTS) ? TRUE : FALSE;
    const std::string group = ToWindows1252(m_strGroup);
    std::string line;
    const std::string message = CheckGroupLine(group, m_bExists != FALSE, line);
    if (ShowRefusal(message, IDC_GROUP_NAME))
        return;
    // The name is trimmed only after the check. The remembered text and the known-names entry then
    // both lack the surrounding spaces.
    m_strGroup = m_strGroup.trimmed();
    AfxGetApp()->WriteProfileString(kSectionWizard, "GroupName", m_strGroup);
    AfxGetApp()->WriteProfileInt(kSectionWizard, "GroupExist", m_bExists);
    m_strLine = FromWindows1252(line);
    // Adding the group to the known names makes it appear in the group list the next time a dialog
    // is filled.
    m_names.AddGroup(ToWindows1252(m_strGroup));
    EndDialog(IDOK);
}

// Parameter Search and Parameter Data.

QSize CParamSearchDlg::s_fullSize;
// Shared by all Parameter dialogs. The sizes are measured once by the first SetMode and reused
// after that.
QSize CParamSearchDlg::s_narrowSize;

// Controls left of the divider at x 160 form the narrow Parameter form. The Data and Limit To
// controls, from x 168 on, exist only for the Parameter Data form.
CParamSearchDlg::CParamSearchDlg(KnownNames &names, QWidget *parent)
    : CSearchDlg(IDD_PARAM_SEARCH, "Parameter Search", 322, 104, parent), m_names(names)
{
    m_pGroup = AddGroupCombo(*this, IDC_PARAM_GROUP, 90);
    AddControl(new QLabel("Parameter Name"), IDC_STATIC, 7, 35, 90, 8);
    m_pParam = AddControl(new CComboBox(CBS_DROPDOWN | CBS_SORT), IDC_PARAM_NAME, 7, 45, 90, 100);
    AddControl(new QCheckBox("Exists"), IDC_EXISTS, 7, 66, 60, 10);
    AddOkCancelButtons(104, 7, 104, 25);
    auto *divider = AddControl(new QFrame, IDC_DIVIDER, 160, 0, 1, 104);
    divider->setFrameShape(QFrame::VLine);
    divider->hide();

    AddControl(new QLabel("Data"), IDC_STATIC, 168, 7, 90, 8);
    AddControl(new QLineEdit, IDC_PARAM_DATA, 168, 17, 146, 13);
    AddControl(new QGroupBox("Limit To"), IDC_STATIC, 168, 35, 146, 62);
    m_pLimitGroup = new QButtonGroup(this);
    const std::pair<int, const char *> radios[] = {{IDC_LIMIT_NONE, "None"},
                                                   {IDC_LIMIT_ANALOG, "Analog Channels"},
                                                   {IDC_LIMIT_MARKERS, "Markers"},
                                                   {IDC_LIMIT_VALUE, "Value"}};
    // The button-group ids 0 to 3 follow the radios' order, None, Analog Channels, Markers and
    // Value. They are the limit type that is stored and passed to CheckParamLine.
    for (int i = 0; i < 4; ++i) {
        auto *radio = AddControl(new QRadioButton(radios[i].second), radios[i].first, 176,
                                 46 + 12 * i, 80, 10);
        m_pLimitGroup->addButton(radio, i);
    }
    AddControl(new QLineEdit, IDC_LIMIT, 260, 80, 46, 13);
    // Choosing a radio enables or disables the limit edit through UpdateLimitEdit.
    QObject::connect(m_pLimitGroup, &QButtonGroup::idClicked, this, [this] { UpdateLimitEdit(); });
    // A pick from the list fills the names from that row's text. Typing fills them from the edit's
    // text (-1), so the parameter list follows whichever the user did.
    QObject::connect(m_pGroup, &CComboBox::selChange, this,
                     [this] { FillParameterNames(m_pGroup->GetCurSel()); });
    QObject::connect(m_pGroup, &CComboBox::editChange, this, [this] { FillParameterNames(-1); });
}

BOOL CParamSearchDlg::OnInitDialog()
{
    // The data form keeps its own entries (the ones ending in 1) apart from the plain form's, so
    // the two forms remember their group and Exists separately.
    if (m_bDataMode) {
        m_strGroup = WizardString("ParamGroup1", "ANALOG");
        m_bExists = WizardInt("ParamExist1", 1) != 0 ? TRUE : FALSE;
        m_strData = WizardString("ParamData", QString());
        // Clamped to 0..3, the four radios' ids, so button() below finds a radio.
        m_nLimitType = StoredRow("ParamLimitType", 3);
        m_nLimit = static_cast<UINT>(WizardInt("ParamLimit", 10));
    } else {
        m_strGroup = WizardString("ParamGroup", "ANALOG");
        m_bExists = WizardInt("ParamExist", 1) != 0 ? TRUE : FALSE;
    }
    FillGroups(*m_pGroup, m_names, m_strGroup);
    CheckDlgButton(IDC_EXISTS, m_bExists);
    SetDlgItemText(IDC_PARAM_DATA, m_strData);
    if (QAbstractButton *radio = m_pLimitGroup->button(m_nLimitType))
        radio->setChecked(true);
    SetDlgItemInt(IDC_LIMIT, m_nLimit);
    // Runs after FillGroups, because with -1 it reads the group text that FillGroups has just
    // shown.
    FillParameterNames(-1);
    // SetMode enables every control inside the shown part, the limit edit included, so
    // UpdateLimitEdit must come after it to disable the edit again unless Value is chosen.
    SetMode();
    UpdateLimitEdit();
    return TRUE;
}

void CParamSearchDlg::FillParameterNames(int row)
{
    // A row of -1 means the edit's typed text is used, as after editChange or at start-up.
    const QString group = row >= 0 ? m_pGroup->GetLBText(row) : m_pGroup->GetWindowText();
    m_pParam->ResetContent();
    for (const std::string &name : m_names.ParameterNames(ToWindows1252(group)))
        m_pParam->AddString(FromWindows1252(name));
    // The first name is selected when the group has any. Otherwise -1 leaves no selection.
    m_pParam->SetCurSel(m_pParam->GetCount() > 0 ? 0 : -1);
}

void CParamSearchDlg::SetMode()
{
    // Measured on the first call only. The narrow width is the divider's left edge, so the narrow
    // form cuts the dialog just before the divider.
    if (!s_fullSize.isValid()) {
        s_fullSize = size();
        s_narrowSize = QSize(GetDlgItem(IDC_DIVIDER)->geometry().left(), s_fullSize.height());
    }
    const QSize shown = m_bDataMode ? s_fullSize : s_narrowSize;
    setFixedSize(shown);
    const QRect visible(QPoint(0, 0), shown);
    // A direct child stays enabled only when its whole rectangle lies in the shown size. In the
    // narrow form every control right of the divider falls outside and is disabled, so it can't
    // take the focus while it can't be seen.
    for (QWidget *child : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        child->setEnabled(visible.contains(child->geometry()));
}

void CParamSearchDlg::UpdateLimitEdit()
{
    // In the plain Parameter form nothing changes, and the edit stays disabled as SetMode left it.
    if (m_bDataMode)
        GetDlgItem(IDC_LIMIT)->setEnabled(m_pLimitGroup->checkedId() == kLimitValue);
}

void CParamSearchDlg::OnOK()
{
    m_strGroup = m_pGroup->GetWindowText();
    m_strParam = m_pParam->GetWindowText();
    m_bExists = IsDlgButtonChecked(IDC_EXISTS) ? TRUE : FALSE;
    if (m_bDataMode) {
        // The limit must fit what a parameter can hold (its element count).
        UINT limit = 0;
        // A limit that isn't a whole number in 0..kMaxParamLimit keeps the dialog open without
        // checking the line.
        if (!GetDlgItemUInt(IDC_LIMIT, limit, 0, kMaxParamLimit))
            return;
        m_nLimit = limit;
        m_strData = GetDlgItemText(IDC_PARAM_DATA);
        // In the plain form the data, limit type and limit keep the values they had. They still go
        // into ParamFields, with dataMode false.
        m_nLimitType = m_pLimitGroup->checkedId();
    }
    ParamFields fields;
    fields.group = ToWindows1252(m_strGroup);
    fields.param = ToWindows1252(m_strParam);
    fields.exists = m_bExists != FALSE;
    fields.dataMode = m_bDataMode != FALSE;
    fields.data = ToWindows1252(m_strData);
    fields.limitType = m_nLimitType;
    fields.limit = m_nLimit;
    std::string line;
    const std::string message = CheckParamLine(fields, line);
    // The refusal's leading field name picks the control that gets the focus.
    if (ShowRefusal(message, ParamRefusedField(message)))
        return;
    // Trimmed after the check, as in the Group Search, before being remembered and added to the
    // known names.
    m_strGroup = m_strGroup.trimmed();
    m_strParam = m_strParam.trimmed();
    CWinApp *app = AfxGetApp();
    // Written to the same entries that OnInitDialog reads for this form.
    if (m_bDataMode) {
        app->WriteProfileString(kSectionWizard, "ParamData", m_strData);
        app->WriteProfileInt(kSectionWizard, "ParamLimitType", m_nLimitType);
        app->WriteProfileInt(kSectionWizard, "ParamLimit", static_cast<int>(m_nLimit));
        app->WriteProfileString(kSectionWizard, "ParamGroup1", m_strGroup);
        app->WriteProfileInt(kSectionWizard, "ParamExist1", m_bExists);
    } else {
        app->WriteProfileString(kSectionWizard, "ParamGroup", m_strGroup);
        app->WriteProfileInt(kSectionWizard, "ParamExist", m_bExists);
    }
    m_strLine = FromWindows1252(line);
    // Records the parameter under its group, so FillParameterNames offers it next time for that
    // group.
    m_names.AddParameter(ToWindows1252(m_strGroup), ToWindows1252(m_strParam));
    EndDialog(IDOK);
}

} // namespace seekwell
