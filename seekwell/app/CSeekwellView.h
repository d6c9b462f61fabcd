// The search window's form: the folder to search, the filter text with the wizard chooser, the
// Find button and the result list with its status line.
#pragma once

#include "common/ListPrinting.h"
#include "platform/ui/CFormView.h"
#include "platform/ui/CTreeCtrl.h"

#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace platform {
class CComboBox;
class CListCtrl;
} // namespace platform

namespace seekwell {

class CFRecords;
class CSeekwellApp;
class CSeekwellDoc;

// Wizard chooser items, by their item data.
enum WizardItem { kWizardHeader = 1, kWizardEvents, kWizardGroup, kWizardParam, kWizardParamData };

class CSeekwellView : public platform::CFormView
{
public:
    CSeekwellView();

    CSeekwellDoc *GetDocument() const;
    void OnInitialUpdate() override;
    // Prints the result list as it is shown.
    platform::BOOL OnPreparePrinting(platform::CPrintInfo *pInfo) override;
    void OnBeginPrinting(platform::CDC *pDC, platform::CPrintInfo *pInfo) override;
    void OnPrint(platform::CDC *pDC, platform::CPrintInfo *pInfo) override;

    void OnBrowse();
    void OnFind();
    void OnResultDblClk();
    void OnWizard();
    void OnFilterChange();
    void OnHeaderClick(int column);

    void ReadFilterLines(std::vector<std::string> &lines) const;
    void FillResultList();
    // A record as the list's top row (not scrolled to: a search adds its finds a batch at a time
    // and scrolls once, AddFoundRows).
    void AddResultRow(const CFRecords &record);
    void UpdateSortMarks();

    // The filter edit's text as the document keeps it (bytes, lines ended by CR LF), and
    // setting it from the program (which is not a change by the user).
    std::string GetFilterText() const;
    void SetFilterText(const std::string &text);

    QLineEdit *m_pFolder;
    QPushButton *m_pBrowse;
    QPushButton *m_pFind;
    platform::CListCtrl *m_pResults;
    QPlainTextEdit *m_pFilter;
    QLabel *m_pGrip;
    platform::CComboBox *m_pWizard;
    QLabel *m_pStatus;
    QCheckBox *m_pSubfolders;

private:
    // Find's steps, from emptying the results to the sorted list.
    void Find(CSeekwellDoc &doc, CSeekwellApp &app);
    void SetRowTexts(int row, const CFRecords &record);
    // The document's records from first on as rows at the top, newest first, with one repaint,
    // the top row scrolled into view; the number of records then.
    std::size_t AddFoundRows(std::size_t first);
    platform::CImageList m_sortMarks;
    bool m_bInitialized = false;
    bool m_bSearching = false;
    common::CListPrintJob m_print;
};

} // namespace seekwell
