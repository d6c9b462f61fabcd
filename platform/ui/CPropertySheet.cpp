// Property sheets and pages.
#include "platform/ui/CPropertySheet.h"

#include "platform/ui/CPropertyPage.h"

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

namespace platform {

// The page lives inside the sheet's tab widget, so it is made a plain child widget rather than a
// window of its own.
CPropertyPage::CPropertyPage(UINT nIDTemplate, const QString &caption)
    : CDialog(nIDTemplate), m_strCaption(caption)
{
    setWindowFlags(Qt::Widget);
}

bool CPropertyPage::OnCmdMsg(UINT id, CCmdUI *pUI)
{
    // Commands the page handles itself win; otherwise a page added to a sheet asks the sheet, and
    // a page outside any sheet falls back to ordinary dialog routing.
    if (DispatchOwn(id, pUI))
        return true;
    return m_pSheet ? m_pSheet->OnCmdMsg(id, pUI) : CDialog::OnCmdMsg(id, pUI);
}

void CPropertyPage::keyPressEvent(QKeyEvent *event)
{
    event->ignore();
}

void CPropertyPage::SetModified(BOOL bChanged)
{
    // Clearing the flag also reports to the sheet, so Apply goes grey once no page is left
    // modified.
    m_bModified = bChanged != FALSE;
    if (m_pSheet)
        m_pSheet->OnPageModified();
}

CPropertySheet::CPropertySheet(const QString &caption, QWidget *pParentWnd, int iSelectPage)
    : CDialog(0, pParentWnd), m_pTabs(new QTabWidget(this)), m_nStartPage(iSelectPage)
{
    setWindowTitle(caption);
    auto *buttons = new QDialogButtonBox(this);
    m_pOK = buttons->addButton("OK", QDialogButtonBox::AcceptRole);
    m_pCancel = buttons->addButton("Cancel", QDialogButtonBox::RejectRole);
    m_pApply = buttons->addButton("&Apply", QDialogButtonBox::ApplyRole);
    m_pOK->setObjectName(QString::number(IDOK));
    m_pCancel->setObjectName(QString::number(IDCANCEL));
    m_pApply->setObjectName("12321");
    m_pHelp = buttons->addButton("Help", QDialogButtonBox::HelpRole);
    m_pHelp->setObjectName(QString::number(ID_HELP));
    m_pHelp->setVisible(false);
    // The active page's OnCmdMsg falls back to the sheet, so Help reaches the sheet either way;
    // before DoModal there is no active page and the sheet is asked directly.
    QObject::connect(m_pHelp, &QPushButton::clicked, this, [this] {
        if (CPropertyPage *page = GetActivePage())
            page->OnCmdMsg(ID_HELP, nullptr);
        else
            OnCmdMsg(ID_HELP, nullptr);
    });
    // Enter that a page ignores reaches the sheet and presses this default button.
    m_pOK->setDefault(true);
    m_pApply->setEnabled(false);
    QObject::connect(m_pOK, &QPushButton::clicked, this, [this] { OnOK(); });
    QObject::connect(m_pCancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    // Apply goes grey only when every shown page accepted; after a refusal it stays enabled.
    QObject::connect(m_pApply, &QPushButton::clicked, this, [this] {
        if (Apply())
            m_pApply->setEnabled(false);
    });
    // Tab clicks go through ShowPage, so the page being left can veto the switch.
    QObject::connect(m_pTabs, &QTabWidget::currentChanged, this,
                     [this](int index) { ShowPage(index); });
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pTabs);
    layout->addWidget(buttons);
    // A sheet keeps the size its pages and buttons need: nothing in it would follow a resize.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void CPropertySheet::AddPage(CPropertyPage *pPage)
{
    pPage->m_pSheet = this;
    m_pages.push_back(pPage);
    m_created.push_back(false);
    // Adding the first tab makes it current and would emit currentChanged; blocking keeps ShowPage
    // from running while pages are still being added.
    const QSignalBlocker block(m_pTabs);
    m_pTabs->addTab(pPage, pPage->GetCaption());
}

CPropertyPage *CPropertySheet::GetPage(int index) const
{
    // Out of range gives null: with m_nCurrent at -1 before DoModal, GetActivePage is null.
    return index >= 0 && index < GetPageCount() ? m_pages[static_cast<std::size_t>(index)]
                                                : nullptr;
}

CPropertyPage *CPropertySheet::GetActivePage() const
{
    return GetPage(m_nCurrent);
}

BOOL CPropertySheet::SetActivePage(int index)
{
    if (index < 0 || index >= GetPageCount())
        return FALSE;
    // When the tab is already current no signal fires, so ShowPage is called here too; after a
    // signal, this second call returns early because the index is already current.
    m_pTabs->setCurrentIndex(index);
    ShowPage(index);
    return TRUE;
}

void CPropertySheet::ShowPage(int index)
{
    // Pages come and go with the sheet's owner; only a running sheet shows them.
    if (!m_bCreated)
        return;
    if (index == m_nCurrent || index < 0 || index >= GetPageCount())
        return;
    // The page being left checks its fields first.
    if (CPropertyPage *old = GetPage(m_nCurrent); old && !old->OnKillActive()) {
        // Blocked so that putting the tab back does not re-enter ShowPage.
        const QSignalBlocker block(m_pTabs);
        m_pTabs->setCurrentIndex(m_nCurrent);
        return;
    }
    m_nCurrent = index;
    CPropertyPage *page = m_pages[static_cast<std::size_t>(index)];
    // A page's OnInitDialog runs once per DoModal, the first time it is shown.
    if (!m_created[static_cast<std::size_t>(index)]) {
        m_created[static_cast<std::size_t>(index)] = true;
        page->m_bCreated = true;
        page->OnInitDialog();
    }
    page->OnSetActive();
}

int CPropertySheet::DoModal()
{
    // Reset so the start page counts as a change and is initialised again on every run; with 3
    // pages and start page 5, page 0 opens.
    m_nCurrent = -1;
    m_created.assign(m_pages.size(), false);
    m_bCreated = true;
    SetActivePage(m_nStartPage < GetPageCount() ? m_nStartPage : 0);
    const int result = exec();
    // Once the sheet has closed, tab changes no longer show pages.
    m_bCreated = false;
    return result;
}

void CPropertySheet::CancelToClose()
{
    m_pCancel->setText("Close");
}

void CPropertySheet::ShowHelpButton(BOOL bShow)
{
    m_pHelp->setVisible(bShow != FALSE);
}

bool CPropertySheet::Apply()
{
    // A refusing active page stops Apply before any OnApply runs.
    if (CPropertyPage *active = GetActivePage(); active && !active->OnKillActive())
        return false;
    for (std::size_t i = 0; i < m_pages.size(); ++i) {
        if (!m_created[i])
            continue;
        // Pages apply in tab order; the first refusal stops the loop, later pages are not applied
        // and the refusing page is brought forward.
        if (!m_pages[i]->OnApply()) {
            SetActivePage(static_cast<int>(i));
            return false;
        }
        // Cleared without OnPageModified; the Apply button's handler greys the button itself.
        m_pages[i]->m_bModified = false;
    }
    return true;
}

void CPropertySheet::OnPageModified()
{
    bool any = false;
    for (CPropertyPage *page : m_pages)
        any = any || page->IsModified();
    m_pApply->setEnabled(any);
}

void CPropertySheet::OnOK()
{
    // The sheet closes only when every shown page accepted.
    if (Apply())
        EndDialog(IDOK);
}

void CPropertySheet::OnCancel()
{
    // Cancel runs no page handler, so nothing is applied.
    EndDialog(IDCANCEL);
}

} // namespace platform
