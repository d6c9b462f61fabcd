// The Properties dialog.
#include "gaitsmith/app/CPropertiesDlg.h"

#include "gaitsmith/app/GaitsmithText.h"
#include "gaitsmith/app/Resource.h"

#include "platform/ui/AfxShell.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CListBox.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/Text.h"

#include "platform/base/FileTimes.h"
#include "platform/base/NumberText.h"
#include "platform/base/Progress.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace gaitsmith {

using namespace platform;

// With no parent given, the main window is used. The CGcd reports through the application's
// message sink with silent progress, so reading the file for this dialog shows no progress window.
CPropertiesDlg::CPropertiesDlg(const QString &path, QWidget *pParent)
    : CDialog(IDD_PROPERTIES, pParent ? pParent : AfxGetMainWnd()), m_strPath(path),
      m_gcd(AfxGetApp()->GetMessageSink(), platform::silentProgress())
{
    setWindowTitle("GCD Properties");
    SetTemplateSize(260, 214);
    AddControl(new QLabel, IDC_PROP_PATH, 7, 7, 246, 9);
    AddControl(new QLabel("Sections in File"), 0, 7, 20, 120, 9);
    AddControl(new CListBox, IDC_PROP_SECTIONS, 7, 30, 246, 70);
    const char *const names[] = {"Size", "Created", "Modified", "Accessed"};
    // The value labels use IDC_PROP_SIZE + i, so the ids for Created, Modified and Accessed must
    // follow IDC_PROP_SIZE in the order of names; OnInitDialog addresses them by name. The rows
    // lie 13 apart, at y 106, 119, 132 and 145.
    for (int i = 0; i < 4; ++i) {
        AddControl(new QLabel(names[i]), 0, 7, 106 + 13 * i, 40, 9);
        AddControl(new QLabel, IDC_PROP_SIZE + i, 50, 106 + 13 * i, 203, 9);
    }
    AddControl(new QGroupBox("Attributes"), 0, 7, 158, 246, 28);
    const struct
    {
        int id;
        const char *text;
    } boxes[] = {{IDC_PROP_READONLY, "Read Only"},
                 {IDC_PROP_ARCHIVE, "Archive"},
                 {IDC_PROP_SYSTEM, "System"},
                 {IDC_PROP_HIDDEN, "Hidden"}};
    // The four boxes sit 60 apart, at x 15, 75, 135 and 195, inside the group box.
    for (int i = 0; i < 4; ++i) {
        // They show the attributes; a click changes nothing.
        auto *box = AddControl(new QCheckBox(boxes[i].text), boxes[i].id, 15 + 60 * i, 170, 55, 10);
        // Mouse clicks pass through the box, and NoFocus keeps the keyboard from toggling it
        // either.
        box->setAttribute(Qt::WA_TransparentForMouseEvents);
        box->setFocusPolicy(Qt::NoFocus);
    }
    auto *ok = AddControl(new QPushButton("OK"), IDOK, 149, 193, 50, 14);
    AddControl(new QPushButton("Help"), IDC_PROP_HELP, 203, 193, 50, 14);
    SetHelpButton(IDC_PROP_HELP);
    // As the default button, OK is pressed by Enter.
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
}

BOOL CPropertiesDlg::OnInitDialog()
{
    // The wait cursor lasts until the method returns, which covers opening and reading the file.
    CWaitCursor wait;
    auto *sections = static_cast<CListBox *>(GetDlgItem(IDC_PROP_SECTIONS));
    m_gcd.SetFileName(m_strPath.toStdString());
    // Section titles are listed only when the file opens. They are converted from Windows-1252,
    // and the file is closed at once because m_gcd is not used after this.
    if (m_gcd.Open()) {
        for (const auto &section : m_gcd.GetSections())
            sections->AddString(FromWindows1252(section->GetHeader()));
        m_gcd.Close();
    }
    FileStatus status;
    // If the status cannot be read, the size and time labels stay empty and no box is checked; the
    // path is still shown.
    if (GetFileStatus(m_strPath.toStdString(), status)) {
        const std::string digits =
            platform::formatv("%llu", static_cast<unsigned long long>(status.m_size));
        // For 123456 bytes the text is "123,456 bytes ( 120.6 KB )": thousands from the decimal
        // digits, and 123456 / 1024 = 120.56 rounded to one decimal.
        SetDlgItemText(IDC_PROP_SIZE, QString::fromStdString(FormatThousands(digits) + " bytes ( " +
                                                             FormatSizeText(status.m_size) + " )"));
        SetDlgItemText(IDC_PROP_CREATED,
                       QString::fromStdString(FormatFileTime(status.m_ctime, "%#c")));
        SetDlgItemText(IDC_PROP_MODIFIED,
                       QString::fromStdString(FormatFileTime(status.m_mtime, "%#c")));
        SetDlgItemText(IDC_PROP_ACCESSED,
                       QString::fromStdString(FormatFileTime(status.m_atime, "%#c")));
        CheckDlgButton(IDC_PROP_READONLY, (status.m_attribute & FILE_ATTRIBUTE_READONLY) ? 1 : 0);
        CheckDlgButton(IDC_PROP_HIDDEN, (status.m_attribute & FILE_ATTRIBUTE_HIDDEN) ? 1 : 0);
        CheckDlgButton(IDC_PROP_SYSTEM, (status.m_attribute & FILE_ATTRIBUTE_SYSTEM) ? 1 : 0);
        CheckDlgButton(IDC_PROP_ARCHIVE, (status.m_attribute & FILE_ATTRIBUTE_ARCHIVE) ? 1 : 0);
    }
    SetDlgItemText(IDC_PROP_PATH, m_strPath);
    return TRUE;
}

} // namespace gaitsmith
