// Static splitters.
#include "platform/ui/CSplitterWnd.h"

#include "platform/ui/CDocTemplate.h"
#include "platform/ui/CDocument.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CView.h"

#include <algorithm>

namespace platform {

BOOL CSplitterWnd::CreateStatic(CFrameWnd *pParentWnd, int nRows, int nCols, UINT nID)
{
    if (!pParentWnd || nRows < 1 || nCols < 1 || (nRows > 1 && nCols > 1))
        return FALSE;
    m_pFrame = pParentWnd;
    m_nRows = nRows;
    m_nCols = nCols;
    setOrientation(nCols > 1 ? Qt::Horizontal : Qt::Vertical);
    setChildrenCollapsible(false);
    setObjectName(QString::number(nID));
    const int cells = nRows * nCols;
    m_sizes.assign(static_cast<std::size_t>(cells), 0);
    m_panes.assign(static_cast<std::size_t>(cells), nullptr);
    pParentWnd->setCentralWidget(this);
    return TRUE;
}

int CSplitterWnd::CellIndex(int row, int col) const
{
    if (row < 0 || row >= m_nRows || col < 0 || col >= m_nCols)
        return -1;
    return m_nCols > 1 ? col : row;
}

BOOL CSplitterWnd::CreateView(int row, int col, const CRuntimeClass *pViewClass, QSize sizeInit,
                              CCreateContext *pContext)
{
    const int cell = CellIndex(row, col);
    if (cell < 0 || !pViewClass || m_panes[static_cast<std::size_t>(cell)])
        return FALSE;
    CView *view = MakeView(row, col, pViewClass, pContext);
    if (!view)
        return FALSE;
    PlaceView(cell, view, orientation() == Qt::Horizontal ? sizeInit.width() : sizeInit.height());
    emit viewCreated(row, col, view);
    return TRUE;
}

CView *CSplitterWnd::MakeView(int row, int col, const CRuntimeClass *pViewClass,
                              CCreateContext *pContext)
{
    CObject *object = pViewClass ? pViewClass->CreateObject() : nullptr;
    auto *view = dynamic_cast<CView *>(object);
    if (!view) {
        delete object;
        return nullptr;
    }
    if (!view->Create(this, IdFromRowCol(row, col), pContext)) {
        delete view;
        return nullptr;
    }
    return view;
}

void CSplitterWnd::PlaceView(int cell, CView *view, int size)
{
    // Panes keep their cell order whatever order they are created in.
    int index = 0;
    for (int i = 0; i < cell; ++i)
        if (m_panes[static_cast<std::size_t>(i)])
            ++index;
    insertWidget(index, view);
    m_panes[static_cast<std::size_t>(cell)] = view;
    m_sizes[static_cast<std::size_t>(cell)] = size;
    // A view made in a splitter that is on screen stays hidden unless it is shown, and a hidden
    // pane has no width and no handle.
    view->show();
    RecalcLayout();
}

void CSplitterWnd::KeepPaneSizes()
{
    // Only panes of this splitter that are on it: a view being made may already be listed.
    const QList<int> now = sizes();
    for (std::size_t i = 0; i < m_panes.size(); ++i)
        if (m_panes[i] && indexOf(m_panes[i]) >= 0)
            m_sizes[i] = now.value(indexOf(m_panes[i]), m_sizes[i]);
}

void CSplitterWnd::RemovePane(int cell)
{
    QWidget *pane = m_panes[static_cast<std::size_t>(cell)];
    m_panes[static_cast<std::size_t>(cell)] = nullptr;
    if (m_pFrame && m_pFrame->GetActiveView() == pane)
        m_pFrame->SetActiveView(nullptr, FALSE);
    delete pane;
}

CView *CSplitterWnd::ReplaceView(int row, int col, const CRuntimeClass *pViewClass,
                                 CCreateContext *pContext)
{
    const int cell = CellIndex(row, col);
    if (cell < 0)
        return nullptr;
    // The sizes as the user sees them, before the new view joins the splitter.
    KeepPaneSizes();
    // The new view is made first: when it cannot be, the old one stays and the window keeps
    // a working pane.
    CView *view = MakeView(row, col, pViewClass, pContext);
    if (!view)
        return nullptr;
    if (m_panes[static_cast<std::size_t>(cell)])
        RemovePane(cell);
    PlaceView(cell, view, m_sizes[static_cast<std::size_t>(cell)]);
    emit viewCreated(row, col, view);
    return view;
}

CView *CSplitterWnd::SwitchView(int row, int col, const CRuntimeClass *pViewClass, CDocument *pDoc,
                                bool bInitialUpdate)
{
    auto *pane = dynamic_cast<CView *>(GetPane(row, col));
    if (pane && IsKindOf(pane, pViewClass))
        return pane;
    CFrameWnd *frame = m_pFrame ? m_pFrame : pane ? pane->GetParentFrame() : nullptr;
    if (!frame || !pDoc)
        return nullptr;
    CCreateContext context;
    context.m_pNewViewClass = pViewClass;
    context.m_pCurrentDoc = pDoc;
    context.m_pCurrentFrame = frame;
    // The document must outlive the moment in which its old view is gone.
    const BOOL autoDelete = pDoc->m_bAutoDelete;
    pDoc->m_bAutoDelete = FALSE;
    CView *view = ReplaceView(row, col, pViewClass, &context);
    pDoc->m_bAutoDelete = autoDelete;
    if (!view)
        return nullptr;
    if (bInitialUpdate)
        view->OnInitialUpdate();
    frame->SetActiveView(view);
    RecalcLayout();
    view->update();
    return view;
}

QWidget *CSplitterWnd::GetPane(int row, int col) const
{
    const int cell = CellIndex(row, col);
    return cell < 0 ? nullptr : m_panes[static_cast<std::size_t>(cell)];
}

void CSplitterWnd::RecalcLayout()
{
    // Every pane but the last gets its size; the last takes the rest, now and whenever the
    // window is resized (only the last pane stretches).
    QList<int> list;
    int used = 0;
    std::size_t last = 0;
    for (std::size_t i = 0; i < m_panes.size(); ++i)
        if (m_panes[i])
            last = i;
    const int total = orientation() == Qt::Horizontal ? width() : height();
    for (std::size_t i = 0; i < m_panes.size(); ++i) {
        if (!m_panes[i])
            continue;
        int size = m_sizes[i] > 0 ? m_sizes[i] : 100;
        if (i == last)
            size = std::max(size, total - used - handleWidth());
        setStretchFactor(indexOf(m_panes[i]), i == last ? 1 : 0);
        list << size;
        used += size + handleWidth();
    }
    setSizes(list);
}

} // namespace platform
