// What Strideko's interface tests share: a profile and user folder of their own, the mapping
// file and spreadsheets of the core's fixture, a started application, and the desktop's
// openings recorded instead of done.
#pragma once

#include "strideko/app/CMainFrame.h"
#include "strideko/app/COptionsDlg.h"
#include "strideko/app/CSelectCyclesDlg.h"
#include "strideko/app/CStridekoApp.h"
#include "strideko/app/CXLSDoc.h"
#include "strideko/app/CXLSView.h"
#include "strideko/app/Resource.h"

#include "strideko/tests/StridekoFixture.h"

#include "strideko/StridekoFiles.h"

#include "platform/ui/AfxShell.h"
#include "platform/ui/CComboBox.h"

#include "platform/base/Registry.h"

#include "testing/UiTestSupport.h"

#include "testing/TestSupport.h"

#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QTest>
#include <QUrl>

#include <functional>

#include <gtest/gtest.h>

namespace strideko_test {

// What an export that met errors asks before it shows the log.
inline const char *const kExportQuestion =
    "There were errors during the export process, would you like to see the log file?";

class StridekoTest : public testing_support::ProgramTest<strideko::CStridekoApp>
{
protected:
    void SetUp() override
    {
        platform::AfxSetShellOpenHandler([this](const QUrl &url) {
            m_opened.push_back(url);
            return true;
        });
    }
    void TearDown() override
    {
        m_app.reset();
        platform::AfxSetShellOpenHandler({});
    }
    strideko::CMainFrame *Main() { return static_cast<strideko::CMainFrame *>(m_app->m_pMainWnd); }
    // The fixture's mapping file as the profile's mapping file.
    void UseMappings(const std::string &text = strideko::fixture::Mappings())
    {
        m_mappingPath = m_dir.write("xls2gcd.ini", text);
        platform::Registry::setString(platform::Hive::CurrentUser, "Software\\KVQ\\Strideko\\Files",
                                      "Xls2Gcd", m_mappingPath);
    }
    std::string Write(const std::string &name, const std::string &bytes)
    {
        return m_dir.write(name, bytes);
    }
    strideko::CXLSDoc *Open(const std::string &path)
    {
        auto *doc = dynamic_cast<strideko::CXLSDoc *>(
            m_app->OpenDocumentFile(QString::fromStdString(path)));
        testing_support::processEvents();
        Main()->UpdateCmdUI();
        return doc;
    }
    QStringList GcdFiles()
    {
        return QDir(QString::fromStdString(m_dir.file("")))
            .entryList({"*.gcd"}, QDir::Files, QDir::Name);
    }
    std::string Log() { return testing_support::readFile(strideko::LogFilePath()); }
    // The user picks an item of the channel chooser with the keyboard.
    static void ChooseChannel(strideko::CXLSView *view, int item)
    {
        platform::CComboBox &combo = *view->m_pCombo;
        combo.setFocus();
        while (combo.GetCurSel() < item)
            QTest::keyClick(&combo, Qt::Key_Down);
        while (combo.GetCurSel() > item)
            QTest::keyClick(&combo, Qt::Key_Up);
        testing_support::processEvents();
    }
    // Select Cycles answered by OK with the check marks as they are.
    static void SelectCyclesNext(std::function<void(strideko::CSelectCyclesDlg &)> act = {})
    {
        testing_support::onNextModal([act](QWidget *modal) {
            auto *dialog = dynamic_cast<strideko::CSelectCyclesDlg *>(modal);
            ASSERT_NE(dialog, nullptr);
            if (act)
                act(*dialog);
            dialog->findChild<QPushButton *>(QString::number(platform::IDOK))->click();
        });
    }
    // In the Options dialog, opened as the profile starts it (the log cleared at each export, no
    // GCD names), the user clicks both checks.
    static void ClickBothOptions(QWidget *modal)
    {
        auto *dialog = dynamic_cast<strideko::COptionsDlg *>(modal);
        ASSERT_NE(dialog, nullptr);
        auto *clear =
            dialog->findChild<QCheckBox *>(QString::number(strideko::IDC_OPTION_CLEAR_LOG));
        auto *names =
            dialog->findChild<QCheckBox *>(QString::number(strideko::IDC_OPTION_GCD_NAMES));
        ASSERT_TRUE(clear && names);
        EXPECT_TRUE(clear->isChecked());
        EXPECT_FALSE(names->isChecked());
        clear->click();
        names->click();
    }
    strideko::CXLSView *ViewOf(strideko::CXLSDoc *doc)
    {
        return doc && !doc->GetViews().empty()
                   ? dynamic_cast<strideko::CXLSView *>(doc->GetViews().front())
                   : nullptr;
    }

    std::vector<QUrl> m_opened;
    std::string m_mappingPath;
};

} // namespace strideko_test
