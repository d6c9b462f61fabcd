// Stavlo's application object.
#include "stavlo/app/CStavloApp.h"

#include "stavlo/app/CAboutDlg.h"
#include "stavlo/app/CChildFrame.h"
#include "stavlo/app/CDstDoc.h"
#include "stavlo/app/CLeftView.h"
#include "stavlo/app/CMainFrame.h"
#include "stavlo/app/COptions.h"
#include "stavlo/app/ClipboardGrid.h"
#include "stavlo/app/Resource.h"

#include "common/PathParts.h"
#include "platform/ui/AfxImages.h"
#include "platform/ui/AfxShell.h"
#include "platform/ui/CDocManager.h"
#include "platform/ui/CDocTemplate.h"
#include "platform/ui/CFileDialog.h"
#include "platform/ui/Text.h"

#include "platform/base/AppPaths.h"
#include "platform/base/NumberText.h"
#include "platform/base/Registry.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>

namespace stavlo {

using namespace platform;

namespace {

// Progress dialog layout and caption for the reading and saving operations; message bytes are
// decoded with FromMessageBytes.
const common::CProgressDlg::Template kProgressTemplate{IDD_PROGRESS, 186, 79, IDS_PROGRESS_CAPTION};
const common::ProgressStyle kProgressStyle{.decode = &platform::FromMessageBytes};

// Names of the six colour slots shown on the Colors page, in slot order: slot 0 waveform through
// slot 5 label background, as CurrentPlotColors reads them.
const char *const kColorNames[kColorSlots] = {
    "Waveform", "Waveform Background", "Waveform Grid", "Ticks", "Labels", "Label Background"};

// Description and pattern pairs separated by '|' and ended by "||"; both letter cases of each
// extension are listed.
const char *const kOpenFilter =
    "DST Files (*.dst,*.gcd)|*.dst;*.gcd;*.DST;*.GCD|All Files (*.*)|*.*||";

// Profile value name for a colour slot, two digits wide: slot 3 gives "Color03".
QString ColorEntry(int index)
{
    return QString::fromStdString(platform::formatv("Color%02d", index));
}

// The program's folder.
std::string ProgramFolder()
{
    return platform::programFolder();
}

} // namespace

// Any value but 0 maps to 1, so 5 or -1 both give the sample axis.
unsigned char XAxisFromProfile(int value)
{
    return value == 0 ? 0 : 1;
}

CStavloApp *StavloApp()
{
    // Null when the running application object is not a CStavloApp.
    return dynamic_cast<CStavloApp *>(AfxGetApp());
}

CStavloApp::CStavloApp()
    : CSuiteApp(
          {"Stavlo", &RegisterStavloResources, &common::ShowModalDialog<CAboutDlg>, ID_HOME_PAGE}),
      CProgressOperations(kProgressTemplate, kProgressStyle)
{
    OnCommand(ID_FILE_OPEN, &CStavloApp::OnFileOpen);
    OnCommand(ID_VIEW_OPTIONS, &CStavloApp::OnOptions);
    OnCommand(ID_CAMARC_HELP, &CStavloApp::OnCamarcHelp);
}

BOOL CStavloApp::InitInstance()
{
    // The control container, the component runtime and 3-D controls of the original need
    // nothing here: Qt's clipboard and widgets stand for them.
    LoadProfile(4);
    // Settings are read before the help path, INI path and document template are set; CRListView
    // reads the INI path through GetIniPath.
    LoadSettings();
    m_pszHelpFilePath = QString::fromStdString(platform::shippedFile("Stavlo", "Stavlo.html"));
    m_strIniPath = platform::keptFileForWriting("Stavlo", "Stavlo.ini");

    // The template is kept so OpenDocumentFile can ask it directly and GetDstTemplate can hand it
    // out.
    m_pDstTemplate = AddMultiDocTemplate(IDR_DSTTYPE, RUNTIME_CLASS(CDstDoc),
                                         RUNTIME_CLASS(CChildFrame), RUNTIME_CLASS(CLeftView));

    // With no argument no document is created.
    return StartMainFrame(new CMainFrame, IDR_MAINFRAME, false);
}

int CStavloApp::ExitInstance()
{
    // The options are written to the profile before the base class ends the instance.
    SaveSettings();
    return CWinApp::ExitInstance();
}

CDocument *CStavloApp::OpenDocumentFile(const QString &path)
{
    // The template is asked directly, so a file already open opens in a second window.
    return m_pDstTemplate ? m_pDstTemplate->OpenDocumentFile(path, TRUE) : nullptr;
}

void CStavloApp::GetDefaultColors(COLORREF *colors) const
{
    common::GetDefaultPlotColors(colors);
}

// The Exe value is written first; each colour falls back to the shared default plot colour of its
// slot when the profile has none, and the plot size is parsed from text with "2.0" as default.
void CStavloApp::LoadSettings()
{
    RegisterExePath();
    COLORREF defaults[kColorSlots];
    GetDefaultColors(defaults);
    for (int i = 0; i < kColorSlots; ++i) {
        m_colors[i] = static_cast<COLORREF>(
            GetProfileInt(kSectionColor, ColorEntry(i), static_cast<int>(defaults[i])));
        m_strColorNames[i] = kColorNames[i];
    }
    m_bPlots = GetProfileInt(kSectionView, "Plots", 1);
    m_fPlotSize = PlotSizeFromProfile(GetProfileString(kSectionView, "PlotSize", "2.0"));
    m_nXAxis = XAxisFromProfile(GetProfileInt(kSectionView, "xaxis", 1));
}

void CStavloApp::SaveSettings()
{
    WriteProfileInt(kSectionView, "Plots", m_bPlots);
    // The size is written as text with six decimals, e.g. 2.0 becomes "2.000000", and read back
    // through PlotSizeFromProfile.
    WriteProfileString(kSectionView, "PlotSize",
                       QString::fromStdString(platform::formatv("%.6f", m_fPlotSize)));
    for (int i = 0; i < kColorSlots; ++i)
        WriteProfileInt(kSectionColor, ColorEntry(i), static_cast<int>(m_colors[i]));
    WriteProfileInt(kSectionView, "xaxis", m_nXAxis);
}

void CStavloApp::RegisterExePath()
{
    // The program as it runs (its folder followed by its file name).
    QString exe = QCoreApplication::applicationFilePath();
    if (exe.isEmpty())
        exe = QString::fromStdString(ProgramFolder() + "stavlo");
    platform::Registry::setString(platform::Hive::CurrentUser, GetProfileKey().toStdString(), "Exe",
                                  exe.toStdString());
}

void CStavloApp::OnFileOpen()
{
    OpenFileFromDialog(kOpenFilter);
}

void CStavloApp::OnOptions()
{
    COptions sheet;
    sheet.DoModal();
}

void CStavloApp::OnCamarcHelp()
{
    const std::string help = m_pszHelpFilePath.toStdString();
    // The help file's name is swapped for "camarc" while its drive, folder and extension stay,
    // e.g. a folder's Stavlo.html becomes camarc.html in the same folder.
    AfxOpenHelpFile(QString::fromStdString(common::SplitPathDrive(help) +
                                           common::SplitPathDir(help) + "camarc" +
                                           common::SplitPathExt(help)));
}

BOOL CStavloApp::ReadClipboardGrid()
{
    // Cleared first, so a failed clipboard read leaves an empty grid rather than the previous one.
    m_arClipboardGrid.clear();
    CWaitCursor wait;
    std::string bytes;
    if (!AfxGetClipboardText(bytes))
        return FALSE;
    m_arClipboardGrid = stavlo::ReadClipboardGrid(bytes).AsTexts();
    return TRUE;
}

// Walks every template and keeps only CDstDoc documents; with no document manager the list is
// empty.
std::vector<CDstDoc *> CStavloApp::GetOpenDocuments() const
{
    std::vector<CDstDoc *> docs;
    if (!GetDocManager())
        return docs;
    for (const auto &tpl : GetDocManager()->GetTemplates())
        for (CDocument *doc : tpl->GetDocuments())
            if (auto *dst = dynamic_cast<CDstDoc *>(doc))
                docs.push_back(dst);
    return docs;
}

} // namespace stavlo
