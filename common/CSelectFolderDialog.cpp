// The folder picker on the framework's folder mode of the open dialog.
#include "common/CSelectFolderDialog.h"

#include "platform/ui/CWinApp.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace common {

using platform::AfxMessageBox;

CSelectFolderDialog::CSelectFolderDialog(platform::BOOL bShowFiles, const QString &initialFolder,
                                         platform::UINT flags, const QString &filter,
                                         QWidget *pParentWnd)
    : CFileDialog(platform::TRUE, QString(), QString(), flags, bShowFiles ? filter : QString(),
                  pParentWnd),
      m_bShowFiles(bShowFiles != platform::FALSE),
      m_bFilter(bShowFiles != platform::FALSE && !filter.isEmpty())
{
    if (!initialFolder.isEmpty())
        m_ofn.lpstrInitialDir = initialFolder;
    m_ofn.lpstrTitle = m_strTitle;
}

int CSelectFolderDialog::DoModal()
{
    m_strSelectedFolder.clear();
    m_ofn.lpstrTitle = m_strTitle;
    QString selected;
    // Select takes the folder the box shows (the name field is hidden, whatever Qt puts in it).
    SetFolderMode(m_bShowFiles, [this, &selected](const QString &) {
        QString path = m_pFolderEdit ? m_pFolderEdit->text() : QString();
        if (path.isEmpty()) {
            // A place that is no folder (the Computer view) gives nothing to select until a
            // folder in it is chosen.
            if (InVirtualPlace())
                return false;
            path = GetFolderPath();
        }
        return AcceptFolder(path, selected);
    });
    const int result = CFileDialog::DoModal();
    if (result == platform::IDOK)
        m_strSelectedFolder = selected;
    return result;
}

void CSelectFolderDialog::OnInitDone()
{
    QFileDialog *dialog = GetDialogWindow();
    if (!dialog)
        return;
    auto *nameEdit = dialog->findChild<QLineEdit *>("fileNameEdit");
    dialog->setLabelText(QFileDialog::FileName, "Current Folder");
    auto *box = new QLineEdit(dialog);
    box->setObjectName("102");
    box->setReadOnly(true);
    m_pFolderEdit = box;
    if (nameEdit) {
        nameEdit->hide();
        box->setFont(nameEdit->font());
        // The box takes the name field's place in the dialog's grid.
        if (auto *grid = qobject_cast<QGridLayout *>(dialog->layout())) {
            const int index = grid->indexOf(nameEdit);
            int row = 0, column = 0, rows = 1, columns = 1;
            if (index >= 0) {
                grid->getItemPosition(index, &row, &column, &rows, &columns);
                grid->addWidget(box, row, column, rows, columns);
            }
        }
    }
    if (auto *list = dialog->findChild<QAbstractItemView *>("listView")) {
        QWidget::setTabOrder(list, box);
        if (QItemSelectionModel *selection = list->selectionModel())
            QObject::connect(selection, &QItemSelectionModel::selectionChanged, box,
                             [this] { ShowCurrentFolder(); });
    }
    // The dialog sets its Select button's state whenever the hidden name field changes; the
    // box's rule is applied after it.
    if (nameEdit)
        QObject::connect(nameEdit, &QLineEdit::textChanged, box, [this] { ShowCurrentFolder(); });
    ShowCurrentFolder();
    if (!m_bFilter) {
        for (const char *name : {"fileTypeLabel", "fileTypeCombo"})
            if (auto *control = dialog->findChild<QWidget *>(name))
                control->hide();
    }
}

void CSelectFolderDialog::OnFolderChange()
{
    ShowCurrentFolder();
}

bool CSelectFolderDialog::InVirtualPlace() const
{
    // The Computer view lists the file systems' roots under no folder: the list has no root.
    const QFileDialog *dialog = GetDialogWindow();
    const auto *list = dialog ? dialog->findChild<QAbstractItemView *>("listView") : nullptr;
    return list && !list->rootIndex().isValid();
}

QString CSelectFolderDialog::ChosenFolder() const
{
    if (!InVirtualPlace())
        return GetFolderPath();
    // In the Computer view the folder chosen in the list is the one Select takes.
    const QFileDialog *dialog = GetDialogWindow();
    const auto *list = dialog->findChild<QAbstractItemView *>("listView");
    const auto *model = qobject_cast<const QFileSystemModel *>(list->model());
    if (!model || !list->selectionModel())
        return QString();
    for (const QModelIndex &index : list->selectionModel()->selectedIndexes()) {
        if (index.column() == 0 && model->isDir(index))
            return model->filePath(index);
    }
    return QString();
}

void CSelectFolderDialog::ShowCurrentFolder()
{
    QFileDialog *dialog = GetDialogWindow();
    if (!m_pFolderEdit || !dialog)
        return;
    const QString folder = ChosenFolder();
    m_pFolderEdit->setText(folder);
    auto *buttons = dialog->findChild<QDialogButtonBox *>("buttonBox");
    if (QPushButton *select = buttons ? buttons->button(QDialogButtonBox::Open) : nullptr)
        select->setEnabled(!folder.isEmpty());
}

bool CSelectFolderDialog::AcceptFolder(QString path, QString &selected)
{
    // An empty path would name no folder at all (taken literally it becomes the root); an
    // empty name inside the path is no folder either.
    if (path.isEmpty() || path.contains("//")) {
        AfxMessageBox("Invalid Folder", platform::MB_OK | platform::MB_ICONERROR);
        return false;
    }
    if (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    const QFileInfo entry(path);
    if (!entry.exists() && !entry.isSymLink()) {
        const int answer =
            AfxMessageBox(path + "\n\nThis path does not exist. Do you want to create it?",
                          platform::MB_YESNO | platform::MB_ICONQUESTION);
        if (answer == platform::IDYES) {
            QDir().mkpath(path);
            if (!QFileInfo(path).isDir()) {
                AfxMessageBox("Could not create folder:\n" + path, platform::MB_OK);
                return false;
            }
        }
    } else if (!entry.isDir()) {
        AfxMessageBox("Invalid Folder", platform::MB_OK | platform::MB_ICONERROR);
        return false;
    }
    selected = path == "/" ? path : path + '/';
    return true;
}

} // namespace common
