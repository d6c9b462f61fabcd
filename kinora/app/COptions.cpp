// The Options sheet and its pages.
#include "kinora/app/COptions.h"

#include "kinora/app/CC3dDoc.h"
#include "kinora/app/CDstDoc.h"
#include "kinora/app/DstViewRules.h"
#include "kinora/app/Resource.h"

#include "platform/ui/AfxImages.h"
#include "platform/ui/CColorDialog.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CDocManager.h"
#include "platform/ui/CDocTemplate.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CListBox.h"
#include "platform/ui/CSwatchButton.h"
#include "platform/ui/CWinApp.h"

#include "platform/base/NumberText.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include <optional>

namespace kinora {

using namespace platform;

namespace {

// The swatch: bitmap 134 with its white shown in the colour.
QImage Swatch()
{
    return AfxLoadBitmap(IDB_SWATCH);
}

// Every open document of the kind, in the order of their templates.
template <typename Doc> std::vector<Doc *> OpenDocuments()
{
    // Empty when there is no application or no document manager, so the Apply handlers then update
    // only the application.
    std::vector<Doc *> docs;
    CWinApp *app = AfxGetApp();
    if (!app || !app->GetDocManager())
        return docs;
    for (const auto &tpl : app->GetDocManager()->GetTemplates())
        for (CDocument *doc : tpl->GetDocuments())
            if (auto *typed = dynamic_cast<Doc *>(doc))
                docs.push_back(typed);
    return docs;
}

// Every page is 183 dialog units wide; the sheet sizes its tabs to the largest page.
void SizePage(CPropertyPage &page, int height)
{
    page.SetTemplateSize(183, height);
    // The page's size after setting its template becomes its minimum, so the sheet cannot shrink
    // it.
    page.setMinimumSize(page.size());
}

// The minimum plot size row of a viewing page at y: its label, the size box (id) and "inches".
QLineEdit *AddPlotSizeRow(CPropertyPage &page, int id, int y)
{
    // Positions and sizes are in dialog units, like every other AddControl call in these pages.
    page.AddControl(new QLabel("Minimum vertical size of plot", &page), -1, 10, y + 2, 100, 8);
    auto *box = page.AddControl(new QLineEdit(&page), id, 112, y, 30, 12);
    page.AddControl(new QLabel("inches", &page), -1, 146, y + 2, 30, 8);
    return box;
}

// The size box's inches when they are a number of the accepted range; none otherwise (a size
// out of range says so first). The page stays open then.
std::optional<float> ReadPlotSize(CPropertyPage &page, int id)
{
    float size = 0.0f;
    // Text that does not read as a number returns none here with no message of its own.
    if (!page.GetDlgItemFloat(id, size))
        return std::nullopt;
    if (!IsPlotSizeAccepted(size)) {
        AfxMessageBox(QString::fromStdString(PlotSizeMessage()), MB_OK);
        return std::nullopt;
    }
    return size;
}

// A viewing page's switch: its check box and the page's value it shows.
template <class Page> struct PageSwitch
{
    int id;
    // A pointer to the page member that holds this box's value, so one table drives both showing
    // and reading.
    BOOL Page::*value;
};

// The switches' values into their boxes. Setting a box is not the user's change: the page is
// not marked modified.
template <class Page, std::size_t N>
void ShowSwitches(Page &page, const PageSwitch<Page> (&switches)[N])
{
    for (const PageSwitch<Page> &s : switches) {
        // The blocker lasts for this one iteration and stops the box's toggled signal, which the
        // constructors connect to SetModified.
        const QSignalBlocker quiet(page.GetDlgItem(s.id));
        page.CheckDlgButton(s.id, page.*s.value ? 1 : 0);
    }
}

// The boxes' states into the switches' values.
template <class Page, std::size_t N>
void ReadSwitches(Page &page, const PageSwitch<Page> (&switches)[N])
{
    for (const PageSwitch<Page> &s : switches)
        page.*s.value = page.IsDlgButtonChecked(s.id) ? TRUE : FALSE;
}

// Each id must be the one the page's constructor gave its check box, or the wrong member would be
// shown and read.
constexpr PageSwitch<CPropDst> kDstSwitches[] = {{IDC_DST_PLOTS, &CPropDst::m_bPlots},
                                                 {IDC_DST_SMOOTH, &CPropDst::m_bSmooth}};
constexpr PageSwitch<CPropC3d> kC3dSwitches[] = {{IDC_C3D_PLOTS, &CPropC3d::m_bPlots},
                                                 {IDC_C3D_SCALE, &CPropC3d::m_bScale},
                                                 {IDC_C3D_SMOOTH, &CPropC3d::m_bSmooth},
                                                 {IDC_C3D_EVENTS, &CPropC3d::m_bShowEvents}};

} // namespace

// The list box picks a colour slot, and the swatch button shows and changes that slot's colour.
CPropColors::CPropColors() : CPropertyPage(IDD_PROP_COLORS, "Colors")
{
    SizePage(*this, 108);
    AddControl(new QLabel("Display Element", this), -1, 8, 4, 86, 8);
    m_listElements = AddControl(new CListBox(0, this), IDC_ELEMENTS, 8, 14, 86, 80);
    AddControl(new QLabel("Color (Click to change)", this), -1, 99, 16, 80, 8);
    m_btnColor = AddControl(new CSwatchButton(this), IDC_COLOR_BUTTON, 99, 26, 58, 15);
    auto *windows =
        AddControl(new QPushButton("Windows Colors", this), IDC_WINDOWS_COLORS, 100, 44, 58, 14);
    m_bmpSwatch = Swatch();
    QObject::connect(m_listElements, &CListBox::selChange, this, [this] { OnSelChange(); });
    QObject::connect(m_btnColor, &QPushButton::clicked, this, [this] { OnColorButton(); });
    QObject::connect(windows, &QPushButton::clicked, this, [this] { OnWindowsColors(); });
}

// The page edits a copy of the application's colours in m_colors; nothing reaches the application
// before OnApply. No slot starts selected, so the button shows the button face and OnColorButton
// does nothing until a slot is chosen.
BOOL CPropColors::OnInitDialog()
{
    CKinoraApp *app = KinoraApp();
    m_listElements->ResetContent();
    if (app) {
        for (const QString &name : app->GetColorNames())
            m_listElements->AddString(name);
        m_colors = app->GetColors();
    }
    m_listElements->SetCurSel(-1);
    m_btnColor->SetSwatch(m_bmpSwatch, GetSysColor(COLOR_BTNFACE));
    return TRUE;
}

void CPropColors::OnSelChange()
{
    const int item = m_listElements->GetCurSel();
    // A cleared selection (-1) leaves the swatch as it was.
    if (item >= 0 && item < kColorSlots)
        m_btnColor->SetSwatch(m_bmpSwatch, m_colors[std::size_t(item)]);
}

void CPropColors::OnColorButton()
{
    const int item = m_listElements->GetCurSel();
    if (item < 0 || item >= kColorSlots)
        return;
    // The dialog opens on the slot's current colour; a cancel changes nothing and leaves the page
    // unmodified.
    CColorDialog dialog(m_colors[std::size_t(item)], 0, this);
    if (dialog.DoModal() != IDOK)
        return;
    m_colors[std::size_t(item)] = dialog.GetColor();
    m_btnColor->SetSwatch(m_bmpSwatch, m_colors[std::size_t(item)]);
    SetModified(TRUE);
}

// Every slot of the copy returns to the defaults, and the selection is cleared, so the next change
// needs a slot chosen again.
void CPropColors::OnWindowsColors()
{
    if (CKinoraApp *app = KinoraApp())
        app->GetDefaultColors(m_colors.data());
    SetModified(TRUE);
    m_listElements->SetCurSel(-1);
}

// This page never refuses its changes. Once they have reached the application, the sheet's Cancel
// becomes Close, since it can no longer undo them.
BOOL CPropColors::OnApply()
{
    if (CKinoraApp *app = KinoraApp())
        app->SetColors(m_colors);
    // DST tables and plots redraw at once; C3D windows at their next repaint.
    for (CDstDoc *doc : OpenDocuments<CDstDoc>())
        doc->RefreshColors();
    if (GetSheet())
        GetSheet()->CancelToClose();
    return TRUE;
}

CPropDst::CPropDst() : CPropertyPage(IDD_PROP_DST, "DST")
{
    SizePage(*this, 108);
    auto *plots = AddControl(new QCheckBox("Display numeric data as a plot", this), IDC_DST_PLOTS,
                             10, 10, 160, 10);
    AddPlotSizeRow(*this, IDC_DST_SIZE, 28);
    auto *smooth = AddControl(new QCheckBox("Interpolate between Samples", this), IDC_DST_SMOOTH,
                              10, 50, 160, 10);
    // Typing in the size box does not mark the page; OK applies it all the same.
    QObject::connect(plots, &QCheckBox::toggled, this, [this] { SetModified(TRUE); });
    // Only the two check boxes mark the page modified.
    QObject::connect(smooth, &QCheckBox::toggled, this, [this] { SetModified(TRUE); });
}

// Without an application the members keep their initial values and are shown as they are.
BOOL CPropDst::OnInitDialog()
{
    if (CKinoraApp *app = KinoraApp()) {
        const DstViewOptions options = app->GetDstOptions();
        m_bPlots = options.plots;
        m_fPlotSize = options.plotSize;
        m_bSmooth = options.smooth;
    }
    ShowSwitches(*this, kDstSwitches);
    SetDlgItemFloat(IDC_DST_SIZE, m_fPlotSize);
    return TRUE;
}

BOOL CPropDst::OnApply()
{
    // An unacceptable size returns FALSE before anything changes, so the page stays open and the
    // check boxes are not read.
    const std::optional<float> size = ReadPlotSize(*this, IDC_DST_SIZE);
    if (!size)
        return FALSE;
    m_fPlotSize = *size;
    ReadSwitches(*this, kDstSwitches);
    CKinoraApp *app = KinoraApp();
    if (!app)
        return TRUE;
    const DstViewOptions options{.plots = m_bPlots, .plotSize = m_fPlotSize, .smooth = m_bSmooth};
    app->SetDstOptions(options);
    // Each open DST document takes the options and shows its section again; the sheet's Cancel
    // becomes Close only when at least one such document exists.
    for (CDstDoc *doc : OpenDocuments<CDstDoc>()) {
        doc->SetOptions(options);
        doc->ShowSection();
        if (GetSheet())
            GetSheet()->CancelToClose();
    }
    return TRUE;
}

CPropC3d::CPropC3d() : CPropertyPage(IDD_PROP_C3D, "C3D")
{
    SizePage(*this, 130);
    auto *plots = AddControl(new QCheckBox("Display numeric data as a plot", this), IDC_C3D_PLOTS,
                             10, 8, 160, 10);
    auto *size = AddPlotSizeRow(*this, IDC_C3D_SIZE, 24);
    auto *scale = AddControl(new QCheckBox("Scale Data", this), IDC_C3D_SCALE, 10, 44, 160, 10);
    auto *smooth = AddControl(new QCheckBox("Interpolate between Samples", this), IDC_C3D_SMOOTH,
                              10, 58, 160, 10);
    auto *events = AddControl(new QCheckBox("Show Events", this), IDC_C3D_EVENTS, 10, 72, 160, 10);
    AddControl(new QLabel("Event Colors", this), -1, 10, 90, 60, 8);
    m_cmbEventColor =
        AddControl(new CComboBox(CBS_DROPDOWNLIST, this), IDC_EVENT_CHOOSER, 10, 100, 60, 40);
    // The combo is held to its natural height rather than the 40 units it was laid out with.
    m_cmbEventColor->setFixedHeight(m_cmbEventColor->sizeHint().height());
    m_btnColor = AddControl(new CSwatchButton(this), IDC_EVENT_BUTTON, 80, 100, 58, 15);
    m_bmpSwatch = Swatch();
    for (QCheckBox *box : {plots, scale, smooth, events})
        QObject::connect(box, &QCheckBox::toggled, this, [this] { SetModified(TRUE); });
    // Unlike the DST page, typing in the size box marks this page modified.
    QObject::connect(size, &QLineEdit::textEdited, this, [this] { SetModified(TRUE); });
    QObject::connect(m_cmbEventColor, &CComboBox::selChange, this, [this] { OnChooserChange(); });
    QObject::connect(m_btnColor, &QPushButton::clicked, this, [this] { OnColorButton(); });
}

BOOL CPropC3d::OnInitDialog()
{
    if (CKinoraApp *app = KinoraApp()) {
        const C3dViewOptions options = app->GetC3dOptions();
        m_bPlots = options.plots;
        m_fPlotSize = options.plotSize;
        m_bScale = options.scale;
        m_bSmooth = options.smooth;
        m_bShowEvents = options.showEvents;
        m_eventColors = app->GetEventColors();
    }
    ShowSwitches(*this, kC3dSwitches);
    // The blocker lasts to the end of the function, so refilling and selecting in the chooser do
    // not run OnChooserChange.
    const QSignalBlocker quiet(m_cmbEventColor);
    SetDlgItemFloat(IDC_C3D_SIZE, m_fPlotSize);
    m_cmbEventColor->ResetContent();
    m_cmbEventColor->AddString("Left");
    m_cmbEventColor->AddString("Right");
    m_cmbEventColor->SetCurSel(0);
    m_btnColor->SetSwatch(m_bmpSwatch, m_eventColors[0]);
    return TRUE;
}

void CPropC3d::OnChooserChange()
{
    const int item = m_cmbEventColor->GetCurSel();
    // The chooser offers only Left (0) and Right (1), so only the first two event colours are
    // shown or edited here.
    if (item == 0 || item == 1)
        m_btnColor->SetSwatch(m_bmpSwatch, m_eventColors[std::size_t(item)]);
}

void CPropC3d::OnColorButton()
{
    const int item = m_cmbEventColor->GetCurSel();
    if (item != 0 && item != 1)
        return;
    CColorDialog dialog(m_eventColors[std::size_t(item)], 0, this);
    if (dialog.DoModal() != IDOK)
        return;
    m_eventColors[std::size_t(item)] = dialog.GetColor();
    m_btnColor->SetSwatch(m_bmpSwatch, m_eventColors[std::size_t(item)]);
    SetModified(TRUE);
}

// Works like the DST page's Apply, but the event colours are stored too, each open C3D document
// reapplies its plot mode, and Cancel becomes Close whether or not a document is open.
BOOL CPropC3d::OnApply()
{
    const std::optional<float> size = ReadPlotSize(*this, IDC_C3D_SIZE);
    if (!size)
        return FALSE;
    m_fPlotSize = *size;
    ReadSwitches(*this, kC3dSwitches);
    CKinoraApp *app = KinoraApp();
    if (!app)
        return TRUE;
    const C3dViewOptions options{.plots = m_bPlots,
                                 .plotSize = m_fPlotSize,
                                 .scale = m_bScale,
                                 .smooth = m_bSmooth,
                                 .showEvents = m_bShowEvents};
    app->SetC3dOptions(options);
    app->SetEventColors(m_eventColors);
    for (CC3dDoc *doc : OpenDocuments<CC3dDoc>()) {
        doc->SetOptions(options);
        doc->ApplyPlotMode();
    }
    if (GetSheet())
        GetSheet()->CancelToClose();
    return TRUE;
}

// The pages are members, and their order gives the tabs: Colors, DST, C3D. The main window is the
// sheet's parent.
COptions::COptions() : CPropertySheet("Options", AfxGetMainWnd(), 0)
{
    AddPage(&m_pageColors);
    AddPage(&m_pageDst);
    AddPage(&m_pageC3d);
}

} // namespace kinora
