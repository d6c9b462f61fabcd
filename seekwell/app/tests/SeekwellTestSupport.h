// What Seekwell's interface tests share: a profile and user folder of their own, a started
// application with its main window and first search window, choosing a folder in the picker,
// running a wizard dialog, and the corpus copied into a folder the test owns.
#pragma once

#include "seekwell/app/CMainFrame.h"
#include "seekwell/app/CSeekwellApp.h"
#include "seekwell/app/CSeekwellDoc.h"
#include "seekwell/app/CSeekwellView.h"

#include "platform/ui/CComboBox.h"
#include "platform/ui/CListCtrl.h"

#include "testing/TestSupport.h"
#include "testing/UiTestSupport.h"
#include "testing/WindowShots.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>

#include <filesystem>

namespace seekwell_test {

class SeekwellTest : public testing_support::ProgramTest<seekwell::CSeekwellApp>
{
protected:
    ~SeekwellTest() override
    {
        if (m_app && m_app->m_pMainWnd) {
            m_app->CloseAllDocuments();
            m_app->m_pMainWnd->DestroyWindow();
        }
    }
    seekwell::CMainFrame *Main() const
    {
        return static_cast<seekwell::CMainFrame *>(m_app->m_pMainWnd);
    }
    seekwell::CSeekwellView *View() const
    {
        platform::CFrameWnd *frame = Main()->GetActiveFrame();
        return frame ? dynamic_cast<seekwell::CSeekwellView *>(frame->GetActiveView()) : nullptr;
    }
    seekwell::CSeekwellDoc *Doc() const { return View() ? View()->GetDocument() : nullptr; }

    // Answers the next folder picker with the folder, as a user typing it and pressing Select.
    static void ChooseFolderNext(const std::string &folder)
    {
        testing_support::onNextModal([folder](QWidget *modal) {
            auto *dialog = qobject_cast<QFileDialog *>(modal);
            ASSERT_NE(dialog, nullptr);
            // The user goes to the folder and presses Select with no name typed.
            dialog->setDirectory(QString::fromStdString(folder));
            auto *name = dialog->findChild<QLineEdit *>("fileNameEdit");
            ASSERT_NE(name, nullptr);
            name->clear();
            static_cast<QDialog *>(dialog)->accept();
        });
    }
    void Browse(const std::string &folder)
    {
        ChooseFolderNext(folder);
        View()->m_pBrowse->click();
    }
    // Chooses the wizard item (as the user does in the chooser) with the dialog answered by act.
    void RunWizard(int item, std::function<void(QWidget *)> act)
    {
        testing_support::onNextModal(std::move(act));
        platform::CComboBox *chooser = View()->m_pWizard;
        chooser->setCurrentIndex(item);
        emit chooser->selChange();
    }
    std::vector<std::string> ResultNames() const
    {
        std::vector<std::string> names;
        platform::CListCtrl *list = View()->m_pResults;
        for (int row = 0; row < list->GetItemCount(); ++row)
            names.push_back(list->GetItemText(row, 0).toStdString());
        return names;
    }
    // The corpus's C3D files copied into a folder of the test (so that nothing else there is
    // searched), or an empty text when the corpus is missing.
    std::string CopyCorpus(const std::string &sub = "corpus")
    {
        const std::string from = testing_support::corpusFolder() + "/c3d";
        if (!std::filesystem::is_directory(from))
            return {};
        const std::string to = m_dir.file(sub);
        std::filesystem::create_directories(to);
        for (const auto &entry : std::filesystem::directory_iterator(from))
            if (entry.is_regular_file())
                std::filesystem::copy_file(entry.path(),
                                           to + "/" + entry.path().filename().string());
        return to;
    }
};

} // namespace seekwell_test
