// Help and web pages: Help Topics, F1, the default help and a dialog's Help button open the
// program's help file with the desktop's handler, the home page its address; when the desktop
// takes neither (no handler) or the file is missing, a message box tells the user instead of
// a line on standard error.
#include "platform/ui/AfxShell.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/tests/FrameworkTestDocs.h"
#include "testing/TestSupport.h"
#include "testing/UiTestSupport.h"

#include <gtest/gtest.h>

#include <QPushButton>

using namespace platform;

namespace {

class HelpTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testing_support::uiApp();
        m_app.SetMessageSink(&m_messages);
        m_help = QString::fromStdString(m_dir.write("Framework Test.html", "<html></html>"));
        m_app.m_pszHelpFilePath = m_help;
    }
    void TearDown() override { AfxSetShellOpenHandler({}); }
    // The desktop: takes what it is given when willing, and records it.
    void Desktop(bool willing)
    {
        AfxSetShellOpenHandler([this, willing](const QUrl &url) {
            m_opened << url;
            return willing;
        });
    }

    testing_support::ScopedConfigHome m_config;
    testing_support::TempDir m_dir;
    testing_support::RecordingMessageSink m_messages;
    testdocs::CTestApp m_app;
    QString m_help;
    QList<QUrl> m_opened;
};

TEST_F(HelpTest, HelpCommands_OpenTheFileOrSayWhyNot)
{
    const std::string cannotOpen = "Could not open the help file " + m_help.toStdString() + ".";
    const struct
    {
        UINT id;
        bool willing;
        bool missing;
        std::vector<std::string> messages;
    } cases[] = {
        {ID_HELP_FINDER, true, false, {}},
        {ID_HELP, true, false, {}},
        {ID_HELP_FINDER, false, false, {cannotOpen}},
        {ID_HELP, false, false, {cannotOpen}},
        {ID_DEFAULT_HELP, false, false, {cannotOpen}},
        {ID_HELP_FINDER, true, true, {"Cannot find the help file /nonexistent/Help.html."}},
    };
    for (const auto &c : cases) {
        m_messages.entries.clear();
        m_opened.clear();
        m_app.m_pszHelpFilePath = c.missing ? QString("/nonexistent/Help.html") : m_help;
        Desktop(c.willing);
        EXPECT_TRUE(m_app.OnCmdMsg(c.id, nullptr)) << c.id;
        EXPECT_EQ(m_messages.texts(), c.messages) << c.id;
        EXPECT_EQ(m_opened.size(), c.missing ? 0 : 1) << c.id;
        if (!c.messages.empty()) {
            EXPECT_EQ(m_messages.entries[0].icon, MessageIcon::Warning);
        }
    }
}

TEST_F(HelpTest, DialogsHelpButton_SaysWhenTheFileCouldNotBeOpened)
{
    Desktop(false);
    CDialog dialog(100);
    auto *help = dialog.AddControl(new QPushButton("Help"), 1001, 10, 10, 50, 14);
    dialog.SetHelpButton(1001);
    help->click();
    EXPECT_EQ(m_messages.texts(), std::vector<std::string>{"Could not open the help file " +
                                                           m_help.toStdString() + "."});
    ASSERT_EQ(m_opened.size(), 1);
    EXPECT_EQ(m_opened[0].toLocalFile(), m_help);
}

TEST_F(HelpTest, WebPage_OpensOrSaysWhyNot)
{
    Desktop(true);
    EXPECT_TRUE(AfxOpenWebPage("https://www.example.com/"));
    EXPECT_TRUE(m_messages.entries.empty());
    Desktop(false);
    EXPECT_FALSE(AfxOpenWebPage("https://www.example.com/"));
    EXPECT_EQ(m_messages.texts(),
              std::vector<std::string>{"Could not open https://www.example.com/."});
    EXPECT_EQ(m_opened.size(), 2);
}

} // namespace
