// A static splitter: one row or one column of panes, each a view created by class. A pane's view
// can be replaced in place: the new view takes the cell and the size of the old one.
#pragma once

#include "platform/ui/AfxIds.h"

#include <QSize>
#include <QSplitter>

#include <vector>

namespace platform {

class CDocument;
class CFrameWnd;
class CView;
struct CCreateContext;
struct CRuntimeClass;

class CSplitterWnd : public QSplitter
{
    Q_OBJECT

public:
    CSplitterWnd() = default;

    // Becomes the client of the frame; rows or cols must be 1.
    BOOL CreateStatic(CFrameWnd *pParentWnd, int nRows, int nCols, UINT nID = AFX_IDW_PANE_FIRST);
    // Creates a view of the class in the cell with the given initial size (width in a row,
    // height in a column).
    BOOL CreateView(int row, int col, const CRuntimeClass *pViewClass, QSize sizeInit,
                    CCreateContext *pContext);
    // A view of the class in place of the cell's view, with the same size; the new view, or
    // null with the old view kept when the new one cannot be made.
    CView *ReplaceView(int row, int col, const CRuntimeClass *pViewClass, CCreateContext *pContext);
    // The right pane's switch of a window whose document shows in several kinds of view: the
    // cell's view when it is of the class already, else a new view of the class for the document
    // in its place (ReplaceView), made the frame's active view and laid out; null when the new
    // view cannot be made, the old one kept. The document outlives its old view. A view that
    // sets itself up in OnInitialUpdate gets that call when bInitialUpdate is set.
    CView *SwitchView(int row, int col, const CRuntimeClass *pViewClass, CDocument *pDoc,
                      bool bInitialUpdate = false);
    QWidget *GetPane(int row, int col) const;
    int GetRowCount() const { return m_nRows; }
    int GetColumnCount() const { return m_nCols; }
    UINT IdFromRowCol(int row, int col) const
    {
        return AFX_IDW_PANE_FIRST + static_cast<UINT>(row * 16 + col);
    }
    void RecalcLayout();

signals:
    // A view was created in a cell (by CreateView or ReplaceView).
    void viewCreated(int row, int col, platform::CView *view);

private:
    int CellIndex(int row, int col) const;
    CView *MakeView(int row, int col, const CRuntimeClass *pViewClass, CCreateContext *pContext);
    void PlaceView(int cell, CView *view, int size);
    // Notes the panes' present sizes as the sizes of their cells.
    void KeepPaneSizes();
    void RemovePane(int cell);
    CFrameWnd *m_pFrame = nullptr;
    int m_nRows = 0;
    int m_nCols = 0;
    std::vector<int> m_sizes;
    std::vector<QWidget *> m_panes;
};

} // namespace platform
