// Views: document attachment, updates, command routing and the print loop.
#include "platform/ui/CView.h"

#include "platform/ui/CDC.h"
#include "platform/ui/CDocTemplate.h"
#include "platform/ui/CDocument.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CWinApp.h"

#include "platform/base/FileIO.h"

#include <QApplication>
#include <QFile>
#include <QPaintEngine>
#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QVBoxLayout>

#include <cerrno>
#include <charconv>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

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

// Whether pdf is a whole PDF document: it ends with its trailer, and each entry in use of its
// cross-reference table points at the object it names. Qt's PDF writer does not report a
// failed write (a full disk, a file-size limit), which leaves the document short or with bytes
// missing in the middle, and so with the table and the objects apart.
bool WholePdf(std::string_view pdf)
{
    const std::size_t start = pdf.rfind("startxref");
    if (pdf.substr(0, 5) != "%PDF-" || start == std::string_view::npos ||
        pdf.find("%%EOF", start) == std::string_view::npos)
        return false;
    std::size_t at = start + 9;
    const auto number = [&](std::uint64_t &value) {
        while (at < pdf.size() && (pdf[at] == ' ' || pdf[at] == '\r' || pdf[at] == '\n'))
            ++at;
        const auto [end, ec] = std::from_chars(pdf.data() + at, pdf.data() + pdf.size(), value);
        at = static_cast<std::size_t>(end - pdf.data());
        return ec == std::errc();
    };
    std::uint64_t table = 0;
    if (!number(table) || table >= pdf.size() || pdf.substr(table, 4) != "xref")
        return false;
    at = table + 4;
    std::uint64_t first = 0;
    std::uint64_t count = 0;
    while (number(first) && number(count)) {
        while (at < pdf.size() && pdf[at] != '\n')
            ++at;
        for (std::uint64_t k = 0; k < count; ++k, at += 20) {
            // An entry is 20 bytes: "oooooooooo ggggg n" and its line end.
            if (at + 21 > pdf.size())
                return false;
            const std::string_view entry = pdf.substr(at + 1, 20);
            std::uint64_t offset = 0;
            if (entry[17] != 'n' ||
                std::from_chars(entry.data(), entry.data() + 10, offset).ec != std::errc())
                continue;
            const std::string object = std::to_string(first + k) + " ";
            if (offset >= pdf.size() || pdf.substr(offset, object.size()) != object)
                return false;
        }
        ++at;
    }
    return pdf.substr(at, 16).find("trailer") != std::string_view::npos;
}

// A job to a file is printed into memory and then saved as the suite saves files (a temporary
// checked at every write and flushed, renamed over the file), so that a job that fails or is
// cancelled leaves no file and an old one as it was. The printer prints to the memory file
// through its /proc entry and gets the file's name back afterwards.
class PrintToFile
{
public:
    explicit PrintToFile(QPrinter &printer)
        : m_printer(printer), m_strTarget(printer.outputFileName()),
          m_format(printer.outputFormat())
    {
        if (m_strTarget.isEmpty())
            return;
        if (m_file.open(QFile::encodeName(m_strTarget).toStdString()) != FileError::None)
            return;
        m_fd = ::memfd_create("print", MFD_CLOEXEC);
        if (m_fd < 0)
            return;
        printer.setOutputFileName(QString("/proc/self/fd/%1").arg(m_fd));
        printer.setOutputFormat(m_format);
    }
    ~PrintToFile()
    {
        if (m_fd < 0)
            return;
        m_printer.setOutputFileName(m_strTarget);
        m_printer.setOutputFormat(m_format);
        ::close(m_fd);
    }
    PrintToFile(const PrintToFile &) = delete;
    PrintToFile &operator=(const PrintToFile &) = delete;

    bool ToFile() const { return !m_strTarget.isEmpty(); }
    // Where the job goes (the file, or else the printer), for messages.
    QString Destination() const { return ToFile() ? m_strTarget : m_printer.printerName(); }
    // Whether the job can start: a job to a file needs its temporary and the memory file.
    bool Ready() const { return !ToFile() || m_fd >= 0; }
    // Saves the printed document to the file; false when it is not whole or was not saved.
    bool Commit()
    {
        if (!ToFile())
            return true;
        std::string pdf;
        return ReadAll(pdf) && WholePdf(pdf) && m_file.write(pdf) &&
               m_file.commit() == FileError::None;
    }

private:
    bool ReadAll(std::string &bytes) const
    {
        struct stat st
        {
        };
        if (::fstat(m_fd, &st) != 0)
            return false;
        bytes.resize(static_cast<std::size_t>(st.st_size));
        std::size_t got = 0;
        while (got < bytes.size()) {
            const ssize_t n =
                ::pread(m_fd, bytes.data() + got, bytes.size() - got, static_cast<off_t>(got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            got += static_cast<std::size_t>(n);
        }
        return true;
    }

    QPrinter &m_printer;
    QString m_strTarget;
    QPrinter::OutputFormat m_format;
    AtomicFile m_file;
    int m_fd = -1;
};

// The tests' hook, run before each page is drawn (to make a job last).
std::function<void(int)> &PrintPageHook()
{
    static std::function<void(int)> hook;
    return hook;
}

// Runs the pages of one job on a printer that is already set up. A printer that cannot start
// the job (a file that cannot be written, a printer gone), or a file the job could not be
// written to whole, is reported once the progress dialog is gone, which would keep the message
// from being answered. A preview paints the pages only: it never writes the file the printer
// names.
void PrintPages(CView &view, QPrinter &printer, CPrintInfo &info)
{
    std::optional<PrintToFile> output;
    if (!info.m_bPreview)
        output.emplace(printer);
    const QString failed = QString("Could not print to %1.")
                               .arg(output ? output->Destination() : printer.printerName());
    QPainter painter;
    if ((output && !output->Ready()) || !painter.begin(&printer)) {
        AfxMessageBox(failed);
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
        if (PrintPageHook())
            PrintPageHook()(info.m_nCurPage);
        view.OnPrint(&dc, &info);
        dc.GdiFlush(); // the page's last lines belong on it
    }
    view.OnEndPrinting(&dc, &info);
    progress.reset();
    if (!cancelled) {
        dc.GdiFlush();
        painter.end();
        if (output && !output->Commit())
            AfxMessageBox(failed);
        return;
    }
    // A cancelled job to a file leaves no document behind: its temporary goes with output.
    printer.abort();
    painter.end();
}

// The application's printer forgets the file a job printed to, so that a later job or preview
// does not take it for the user's choice: the next job to a file asks for its name again.
void ForgetOutputFile(QPrinter &printer)
{
    if (!printer.outputFileName().isEmpty())
        printer.setOutputFileName(QString());
}

// The window the user printed from, and the widget in it with the keyboard focus, get them back
// once the job is done: the job's dialogs take the activation while they are shown, and a
// desktop need not give it back to the window they came from.
class KeepFocus
{
public:
    explicit KeepFocus(CView &view)
        : m_window(view.window()), m_focus(m_window ? m_window->focusWidget() : nullptr),
          m_active(m_window && QApplication::activeWindow() == m_window)
    {}
    ~KeepFocus()
    {
        if (!m_window || !m_window->isVisible())
            return;
        if (m_focus && m_focus->window() == m_window && m_window->focusWidget() != m_focus &&
            m_focus->isVisible() && m_focus->isEnabled())
            m_focus->setFocus(Qt::OtherFocusReason);
        if (m_active && QApplication::activeWindow() != m_window)
            m_window->activateWindow();
    }
    KeepFocus(const KeepFocus &) = delete;
    KeepFocus &operator=(const KeepFocus &) = delete;

private:
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_focus;
    bool m_active;
};

} // namespace

void SetPrintPageHookForTests(std::function<void(int page)> hook)
{
    PrintPageHook() = std::move(hook);
}

void CView::RunPrintJob(bool direct)
{
    const KeepFocus focus(*this);
    CPrintInfo info;
    info.m_bDirect = direct ? TRUE : FALSE;
    QPrinter &printer = AfxGetApp()->GetPrinter();
    if (OnPreparePrinting(&info))
        PrintPages(*this, printer, info);
    ForgetOutputFile(printer);
}

BOOL CView::PrintToPrinter(QPrinter &printer)
{
    const KeepFocus focus(*this);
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
                         // The preview's pages are pictures; its own Print button hands over
                         // the printer itself, set up by the print dialog, and prints as Print
                         // does.
                         const QPaintEngine *engine = target->paintEngine();
                         const bool previewing = engine && engine->type() == QPaintEngine::Picture;
                         CPrintInfo info;
                         info.m_bPreview = previewing ? TRUE : FALSE;
                         info.m_bDirect = previewing ? FALSE : TRUE;
                         if (!OnPreparePrinting(&info))
                             return;
                         PrintPages(*this, *target, info);
                         if (!previewing)
                             ForgetOutputFile(*target);
                     });
    preview.exec();
}

} // namespace platform
