// A report list whose cells the user edits in place: a double-click on a cell of the focused row
// opens a one-line edit box (CCellEdit) or a drop-down list (CCellCombo) over the cell. Leaving
// the editor reports its text through the list's end-of-edit notice (endLabelEdit), and the
// parent decides whether to take it; the editors never change a cell themselves.
#pragma once

#include "platform/ui/CListCtrl.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

namespace common {

using platform::BOOL;

// Editor kinds of m_arKinds.
constexpr std::uint8_t CELL_EDIT_BOX = 0;
constexpr std::uint8_t CELL_DROP_DOWN = 1;

enum class CellEditor { None, EditBox, DropDown };

// Which editor a double-click on a column of the focused row opens: none while editing is off or
// on column 0 without first-column editing; kind 0 (or a column beyond the kinds) the edit box,
// kind 1 the drop-down, any other kind none.
CellEditor ChooseCellEditor(const std::vector<std::uint8_t> &kinds, int col, bool editEnabled,
                            bool editFirstColumn);

// The column under x on a row whose left edge is rowLeft: the widths are added up from the left,
// and the first column whose span holds x, both edges included, gives it; -1 past the last.
int HitTestColumn(int rowLeft, const std::vector<int> &widths, int x);

// The rectangle of an editor over a cell at x (the row's left edge plus the widths before it),
// of the column's width, on the row from top to bottom: 4 pixels in from the cell's left, 3
// short of its width, clipped to the client's right edge.
QRect CellEditorRect(int x, int columnWidth, int top, int bottom, int clientRight);

// The right edge of an edit box from left to right once its text is textWidth pixels wide: the
// text and 5 pixels more must fit, else the box grows to just hold them, never past the client.
int WidenedEditorRight(int left, int right, int textWidth, int clientRight);

class CEditableListCtrl;

class CCellEdit : public QLineEdit
{
    Q_OBJECT

public:
    CCellEdit(CEditableListCtrl *list, int row, int col, const QString &text);

    int m_nRow;
    int m_nCol;
    QString m_strInitText;
    bool m_bCancelled = false;

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void Widen();
    QPointer<CEditableListCtrl> m_pList;
    bool m_bEnded = false;
};

class CCellCombo : public QComboBox
{
    Q_OBJECT

public:
    CCellCombo(CEditableListCtrl *list, int row, int col, const QStringList &choices, int nDefault);

    void showPopup() override;
    void hidePopup() override;

    int m_nRow;
    int m_nCol;
    QStringList m_lstItems;
    int m_nSel;
    QString m_strLongest;
    bool m_bCancelled = false;

    // A drop-down list shorter than this opens this tall.
    static constexpr int minListHeight = 85;
    static constexpr int shortListHeight = 125;

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    QPointer<CEditableListCtrl> m_pList;
    bool m_bEnded = false;
};

class CEditableListCtrl : public platform::CListCtrl
{
    Q_OBJECT

public:
    // The ids the program gives its edit box and its drop-down.
    CEditableListCtrl(int nEditID, int nComboID, QWidget *parent = nullptr);

    void EnableEdit(BOOL bEnable) { m_bEditEnabled = bEnable; }
    void EnableFirstColumnEdit(BOOL bEnable) { m_bEditFirstColumn = bEnable; }

    // The row under a point of the rows' area (viewport coordinates) and its column; -1 none.
    int HitTestCell(const QPoint &point, int *col) const;
    // Open the editor over a cell; none when the cell cannot be shown or is too narrow.
    CCellEdit *EditCellText(int row, int col);
    CCellCombo *EditCellChoice(int row, int col);
    // Appends the column's choices and gives its default index; a column without choices, or
    // without a default among them, gives none (-1).
    void GetColumnChoices(int row, int col, QStringList &list, int &nDefault) const;

    // The open editor, if any.
    QWidget *GetCellEditor() const { return m_pEditor; }

    // Per column: the drop-down's choices, the editor kind, the choice selected on opening.
    std::vector<QStringList> m_arChoices;
    std::vector<std::uint8_t> m_arKinds;
    std::unique_ptr<std::vector<int>> m_pDefaultChoices;
    BOOL m_bEditFirstColumn = platform::FALSE;
    BOOL m_bEditEnabled = platform::TRUE;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void OnLButtonDblClk(const QPoint &point);
    // Any scroll takes the focus, which ends an open edit with its text.
    void OnHScroll();

private:
    // The rectangle an editor over the cell takes, after making it visible; false when none.
    bool PlaceEditor(int row, int col, QRect &rect);

    int m_nEditID;
    int m_nComboID;
    // The focused row as it was before the press that began the current click.
    int m_nFocusBeforePress = -1;
    quint64 m_nLastPressTime = 0;
    QPointer<QWidget> m_pEditor;
};

} // namespace common
