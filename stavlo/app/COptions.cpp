// The Options sheet and its pages.
#include "stavlo/app/COptions.h"

#include "stavlo/app/CDstDoc.h"
#include "stavlo/app/Resource.h"

#include "platform/ui/AfxImages.h"
#include "platform/ui/CColorDialog.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CListBox.h"
#include "platform/ui/CSwatchButton.h"
#include "platform/ui/Resources.h"

#include "platform/base/NumberText.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace stavlo {

using namespace platform;

namespace {

void RefreshEveryDocument()
{
    // Without an application object, nothing is refreshed. Otherwise each open document's views
    // get HintData so they redraw with the new colours.
    if (CStavloApp *app = StavloApp())
        for (CDstDoc *doc : app->GetOpenDocuments()) {
            doc->NotifyViews(HintData);
        }
}

} // namespace

QString CheckPlotSize(float size)
{
    // Both ends are accepted: 0.25 and 5.0 pass, while 0.2 or 5.5 give the message.
    if (size < 0.25f || size > 5.0f)
        return QString::fromStdString(
            formatv("The plot size has to be between %.2f and %.2f inches", 0.25, 5.0));
    return QString();
}

CPropColors::CPropColors() : CPropertyPage(IDD_PROP_COLORS, "Colors")
{
    SetTemplateSize(220, 140);
    // The sheet's tabs are laid out from the pages' least sizes.
    setMinimumSize(size());
    AddControl(new QLabel("Display Element"), IDC_STATIC, 7, 7, 100, 8);
    m_listElements = AddControl(new CListBox, IDC_ELEMENTS, 7, 18, 110, 110);
    AddControl(new QLabel("Color (Click to change)"), IDC_STATIC, 127, 7, 90, 8);
    m_btnColor = AddControl(new CSwatchButton, IDC_COLOR_BUTTON, 127, 18, 40, 30);
    auto *windows =
        AddControl(new QPushButton("Windows Colors"), IDC_WINDOWS_COLORS, 127, 114, 80, 14);
    QObject::connect(m_listElements, &CListBox::selChange, this, [this] { OnSelChange(); });
    QObject::connect(m_btnColor, &QPushButton::clicked, this, [this] { OnColorButton(); });
    QObject::connect(windows, &QPushButton::clicked, this, [this] { OnWindowsColors(); });
}

BOOL CPropColors::OnInitDialog()
{
    m_listElements->ResetContent();
    const CStavloApp *app = StavloApp();
    // Rows are added in slot order, so a list index is a colour slot. OnSelChange and
    // OnColorButton rely on this.
    for (int i = 0; i < kColorSlots; ++i)
        m_listElements->AddString(app ? app->GetColorName(i) : QString());
    if (app)
        m_colors = app->GetColors();
    m_bmpSwatch = AfxLoadBitmap(IDB_SWATCH);
    // The swatch shows the button face colour until an element is chosen.
    m_btnColor->SetSwatch(m_bmpSwatch, GetSysColor(COLOR_BTNFACE));
    return TRUE;
}

void CPropColors::OnSelChange()
{
    const int slot = m_listElements->GetCurSel();
    // With no selection (-1), the swatch keeps its last colour.
    if (slot >= 0 && slot < kColorSlots)
        m_btnColor->SetSwatch(m_bmpSwatch, m_colors[static_cast<std::size_t>(slot)]);
}

void CPropColors::OnColorButton()
{
    const int slot = m_listElements->GetCurSel();
    if (slot < 0 || slot >= kColorSlots)
        return;
    // The dialog starts from the slot's current colour. Cancelling it leaves the slot unchanged.
    // Chosen colours stay in m_colors until Apply.
    CColorDialog dialog(m_colors[static_cast<std::size_t>(slot)], 0, this);
    if (dialog.DoModal() != IDOK)
        return;
    m_colors[static_cast<std::size_t>(slot)] = dialog.GetColor();
    m_btnColor->SetSwatch(m_bmpSwatch, dialog.GetColor());
    SetModified(TRUE);
}

void CPropColors::OnWindowsColors()
{
    // The default colours are written straight into m_colors. The selection is then cleared and
    // the swatch reset, so it shows no element's old colour.
    if (const CStavloApp *app = StavloApp())
        app->GetDefaultColors(m_colors.data());
    SetModified(TRUE);
    m_listElements->SetCurSel(-1);
    m_btnColor->SetSwatch(m_bmpSwatch, GetSysColor(COLOR_BTNFACE));
}

BOOL CPropColors::OnApply()
{
    // Colours reach the application first, so the documents redraw with them. The page is then
    // marked unmodified.
    if (CStavloApp *app = StavloApp())
        app->SetColors(m_colors);
    RefreshEveryDocument();
    SetModified(FALSE);
    return TRUE;
}

CPropGraph::CPropGraph() : CPropertyPage(IDD_PROP_GRAPH, "Graph")
{
    SetTemplateSize(220, 140);
    setMinimumSize(size());
    auto *plots =
        AddControl(new QCheckBox("Display numeric data as a plot"), IDC_PLOTS, 7, 7, 150, 10);
    AddControl(new QLabel("Minimum vertical size of plot"), IDC_STATIC, 7, 27, 110, 8);
    AddControl(new QLineEdit, IDC_PLOT_SIZE, 120, 25, 40, 13);
    AddControl(new QLabel("inches"), IDC_STATIC, 165, 27, 30, 8);
    AddControl(new QLabel("Show X Axis label as"), IDC_STATIC, 7, 47, 110, 8);
    m_comboXAxis = AddControl(new CComboBox, IDC_XAXIS, 120, 45, 80, 50);
    m_comboXAxis->AddString("% of Cycle");
    m_comboXAxis->AddString("Sample Number");
    QObject::connect(plots, &QCheckBox::clicked, this, [this] { SetModified(TRUE); });
    QObject::connect(m_comboXAxis, &CComboBox::selChange, this, [this] { SetModified(TRUE); });
}

BOOL CPropGraph::OnInitDialog()
{
    if (const CStavloApp *app = StavloApp()) {
        m_bPlots = app->GetPlots();
        m_fPlotSize = app->GetPlotSize();
        m_nXAxis = app->GetXAxis();
    }
    CheckDlgButton(IDC_PLOTS, m_bPlots ? 1 : 0);
    SetDlgItemFloat(IDC_PLOT_SIZE, m_fPlotSize);
    {
        // Signals are blocked so that setting the stored choice does not fire selChange and mark
        // the page modified.
        const QSignalBlocker block(m_comboXAxis);
        m_comboXAxis->SetCurSel(m_nXAxis);
    }
    return TRUE;
}

BOOL CPropGraph::OnApply()
{
    float size = 0.0f;
    // When the size text cannot be read, Apply fails and nothing is stored. An out-of-range size
    // shows the message and also fails.
    if (!GetDlgItemFloat(IDC_PLOT_SIZE, size))
        return FALSE;
    const QString message = CheckPlotSize(size);
    if (!message.isEmpty()) {
        AfxMessageBox(message, MB_OK);
        return FALSE;
    }
    m_fPlotSize = size;
    m_bPlots = IsDlgButtonChecked(IDC_PLOTS) ? TRUE : FALSE;
    // Any choice other than the first, including no selection (-1), stores 1.
    m_nXAxis = m_comboXAxis->GetCurSel() == 0 ? 0 : 1;
    CStavloApp *app = StavloApp();
    // Without an application object, the page keeps its new values but pushes nothing and stays
    // modified.
    if (!app)
        return TRUE;
    app->SetPlots(m_bPlots);
    app->SetPlotSize(m_fPlotSize);
    app->SetXAxis(static_cast<unsigned char>(m_nXAxis));
    // Each document switches the pane of its own window.
    for (CDstDoc *doc : app->GetOpenDocuments())
        doc->ApplyGraphOptions(m_bPlots, m_fPlotSize);
    SetModified(FALSE);
    return TRUE;
}

COptions::COptions()
    : CPropertySheet(StavloApp() ? StavloApp()->LoadString(IDS_OPTIONS_CAPTION) : "Options",
                     AfxGetMainWnd(), 0)
{
    // Pages appear in this order: Colors, then Graph.
    AddPage(&m_pageColors);
    AddPage(&m_pageGraph);
}

} // namespace stavlo
