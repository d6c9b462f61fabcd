// Views: document attachment, updates, command routing and the print loop.
#include "platform/ui/CView.h"

#include "platform/ui/CDC.h"
#include "platform/ui/CDocTemplate.h"
#include "platform/ui/CDocument.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CWinApp.h"

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QVBoxLayout>

#include <optional>

namespace platform {

std::vector<CView *> ViewsUnder(const QWidget *root)
{
    std::vector<CView *> views;
    for (QWidget *w : root->findChildren<QWidget *>())
        if (auto *view = dynamic_cast<CView *>(w))
            views.push_back(view);
    return views;
}

CView::CView()
{
    setFocusPolicy(Qt::StrongFocus);
}

CView::~CView()
{
    if (CFrameWnd *frame = GetParentFrame())
        if (frame->GetActiveView() == this)
            frame->SetActiveView(nullptr, FALSE);
    if (m_pDocument)
        m_pDocument->RemoveView(this);
}

BOOL CView::Create(QWidget *pParent, UINT nID, CCreateContext *pContext)
{
    setParent(pParent);
    setObjectName(QString::number(nID));
    if (pContext && pContext->m_pCurrentDoc)
        pContext->m_pCurrentDoc->AddView(this);
    return TRUE;
}

CFrameWnd *CView::GetParentFrame() const
{
    for (QWidget *w = parentWidget(); w; w = w->parentWidget())
        if (auto *frame = dynamic_cast<CFrameWnd *>(w))
            return frame;
    return nullptr;
}

void CView::OnInitialUpdate()
{
    OnUpdate(nullptr, 0, nullptr);
}

void CView::OnUpdate(CView *, long, CObject *)
{
    update();
}

void CView::OnActivateView(BOOL bActivate, CView *, CView *)
{
    if (bActivate && !isAncestorOf(QApplication::focusWidget()) &&
        QApplication::focusWidget() != this)
        setFocus(Qt::OtherFocusReason);
}

bool CView::OnCmdMsg(UINT id, CCmdUI *pUI)
{
    if (DispatchOwn(id, pUI))
        return true;
    return m_pDocument && m_pDocument->OnCmdMsg(id, pUI);
}

void CView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    CDC dc(&painter, this);
    OnDraw(&dc);
}

void CView::FillWith(QWidget *control)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(control);
    setFocusProxy(control);
}

void CView::EnableStandardPrinting()
{
    OnCommand(ID_FILE_PRINT, &CView::OnFilePrint);
    OnCommand(ID_FILE_PRINT_DIRECT, &CView::OnFilePrintDirect);
    OnCommand(ID_FILE_PRINT_PREVIEW, &CView::OnFilePrintPreview);
    for (const UINT id : {ID_FILE_PRINT, ID_FILE_PRINT_DIRECT, ID_FILE_PRINT_PREVIEW})
        OnUpdateCommandUI(id, &CView::OnUpdateFilePrint);
}

void CView::OnUpdateFilePrint(CCmdUI *pCmdUI)
{
    pCmdUI->Enable(HasPagesToPrint() ? TRUE : FALSE);
}

BOOL CView::OnPreparePrinting(CPrintInfo *pInfo)
{
    return DoPreparePrinting(pInfo);
}

BOOL CView::DoPreparePrinting(CPrintInfo *pInfo)
{
    if (pInfo->m_bDirect || pInfo->m_bPreview)
        return TRUE;
    QPrinter &printer = AfxGetApp()->GetPrinter();
    QPrintDialog dialog(&printer, this);
    dialog.setMinMax(pInfo->GetMinPage(), pInfo->GetMaxPage());
    if (dialog.exec() != QDialog::Accepted)
        return FALSE;
    if (printer.printRange() == QPrinter::PageRange) {
        pInfo->m_nFromPage = printer.fromPage();
        pInfo->m_nToPage = printer.toPage();
    }
    return TRUE;
}

namespace {

constexpr const char *kPrintingCaption = "Printing";

// The page being printed, shown once a job looks like lasting more than half a second, with
// Cancel, which ends the job after the page in hand and discards it.
class PrintProgress
{
public:
    PrintProgress(CView &view, int from, int to)
        : m_dialog(view.window()),
          m_strTitle(view.GetDocument() ? view.GetDocument()->GetTitle() : QString()), m_nTo(to)
    {
        m_dialog.setWindowTitle(kPrintingCaption);
        m_dialog.setWindowModality(Qt::WindowModal);
        m_dialog.setMinimumDuration(500);
        m_dialog.setAutoClose(false);
        m_dialog.setAutoReset(false);
        m_dialog.setRange(from, to + 1);
        m_dialog.setValue(from);
    }
    // Shows the page about to print; false once the user has cancelled.
    bool Page(int page)
    {
        const QString pageText = QString("Page %1 of %2").arg(page).arg(m_nTo);
        m_dialog.setLabelText(
            m_strTitle.isEmpty() ? pageText : QString("Printing %1\n").arg(m_strTitle) + pageText);
        m_dialog.setValue(page);
        return !m_dialog.wasCanceled();
    }

private:
    QProgressDialog m_dialog;
    QString m_strTitle;
    int m_nTo;
};

// Runs the pages of one job on a printer that is already set up. A printer that cannot start
// the job (a file that cannot be written, a printer gone) is reported.
void PrintPages(CView &view, QPrinter &printer, CPrintInfo &info)
{
    QPainter painter;
    if (!painter.begin(&printer)) {
        AfxMessageBox(QString("Could not print to %1.")
                          .arg(printer.outputFileName().isEmpty() ? printer.printerName()
                                                                  : printer.outputFileName()));
        return;
    }
    CDC dc(&painter, &printer, true);
    info.m_rectDraw =
        QRect(QPoint(0, 0), printer.pageLayout().paintRectPixels(printer.resolution()).size());
    view.OnBeginPrinting(&dc, &info);
    const int from = info.GetFromPage();
    const int to = info.GetToPage();
    // A view that does not tell its page count prints one page.
    const bool unknown = info.m_nMaxPage == 0xFFFF && info.m_nToPage == 0;
    std::optional<PrintProgress> progress;
    bool cancelled = false;
    if (!unknown && to > from)
        progress.emplace(view, from, to);
    for (info.m_nCurPage = from; info.m_nCurPage <= to; ++info.m_nCurPage) {
        if (unknown && info.m_nCurPage > from)
            break;
        if (progress && !progress->Page(info.m_nCurPage)) {
            cancelled = true;
            break;
        }
        if (info.m_nCurPage > from)
            printer.newPage();
        view.OnPrepareDC(&dc, &info);
        if (!info.m_bContinuePrinting)
            break;
        view.OnPrint(&dc, &info);
        dc.GdiFlush(); // the page's last lines belong on it
    }
    view.OnEndPrinting(&dc, &info);
    if (!cancelled) {
        dc.GdiFlush();
        painter.end();
        return;
    }
    printer.abort();
    painter.end();
    // A job to a file leaves no half-written document behind.
    if (!printer.outputFileName().isEmpty())
        QFile::remove(printer.outputFileName());
}

} // namespace

void CView::RunPrintJob(bool direct)
{
    CPrintInfo info;
    info.m_bDirect = direct ? TRUE : FALSE;
    if (!OnPreparePrinting(&info))
        return;
    QPrinter &printer = AfxGetApp()->GetPrinter();
    PrintPages(*this, printer, info);
}

BOOL CView::PrintToPrinter(QPrinter &printer)
{
    CPrintInfo info;
    info.m_bDirect = TRUE;
    if (!OnPreparePrinting(&info))
        return FALSE;
    PrintPages(*this, printer, info);
    return TRUE;
}

void CView::OnFilePrint()
{
    RunPrintJob(false);
}

void CView::OnFilePrintDirect()
{
    RunPrintJob(true);
}

void CView::OnFilePrintPreview()
{
    CPrintInfo probe;
    probe.m_bPreview = TRUE;
    if (!OnPreparePrinting(&probe))
        return;
    QPrinter &printer = AfxGetApp()->GetPrinter();
    QPrintPreviewDialog preview(&printer, this);
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [this](QPrinter *target) {
                         CPrintInfo info;
                         info.m_bPreview = TRUE;
                         OnPreparePrinting(&info);
                         PrintPages(*this, *target, info);
                     });
    preview.exec();
}

} // namespace platform
