// Kinora's application object: the profile read at start and written at exit, opening by
// extension, the command line (and the file it names read while the program starts), the open
// dialog, recent files, home page, help and the locale.
#include "kinora/app/CKinoraApp.h"
#include "kinora/app/CC3dDoc.h"
#include "kinora/app/Resource.h"
#include "kinora/app/tests/KinoraTestSupport.h"

#include "platform/ui/AfxShell.h"
#include "platform/ui/CDocManager.h"
#include "platform/ui/CDocTemplate.h"
#include "platform/ui/CDocument.h"
#include "platform/ui/CRecentFileList.h"

#include "platform/base/Registry.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>

#include <chrono>
#include <clocale>
#include <thread>

using namespace kinora;
using platform::Hive;
using platform::Registry;

namespace {

// Registry keys under the current user that hold the view options and the colour slots. The tests
// write and read these keys directly to check what Start reads and what ExitInstance writes.
const char *const kView = "Software\\Kvq\\Kinora\\View";
const char *const kColor = "Software\\Kvq\\Kinora\\Color";

// Adds nothing to KinoraTest. Every test below uses its Start, File, Main, m_app, m_dir and
// m_messages.
class CKinoraAppTest : public kinora_test::KinoraTest
{
};

// Types the path into the open dialog's name field, as a user may, and confirms it (the
// dialog's folder listing fills in the background and may not be there yet).
void ChooseInFileDialog(QFileDialog *dialog, const QString &path)
{
    // Finds the name field by its object name, so this works only with Qt's own widget-based file
    // dialog. A failed assert here returns from this helper only, not from the calling test.
    auto *name = dialog->findChild<QLineEdit *>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    name->setText(path);
    // The cast reaches the public QDialog::accept. Virtual dispatch still runs the file dialog's
    // own accept, which takes the typed name as the choice.
    static_cast<QDialog *>(dialog)->accept();
}

// With nothing stored, all six view flags are on and both plot sizes are 2. Colour slot 0 follows
// the system's active caption colour and slot 7 is zero. ExitInstance then writes every one of
// these values to the profile.
TEST_F(CKinoraAppTest, StartWithEmptyProfile_UsesDefaults_AndExitWritesThem)
{
    ASSERT_TRUE(Start());
    EXPECT_TRUE(m_app->GetDstOptions().plots && m_app->GetDstOptions().smooth &&
                m_app->GetC3dOptions().plots && m_app->GetC3dOptions().smooth &&
                m_app->GetC3dOptions().scale && m_app->GetC3dOptions().showEvents);
    EXPECT_FLOAT_EQ(m_app->GetDstOptions().plotSize, 2.0f);
    EXPECT_FLOAT_EQ(m_app->GetC3dOptions().plotSize, 2.0f);
    // GetDefaultColors fills a caller-owned array of kColorSlots entries.
    COLORREF defaults[kColorSlots];
    m_app->GetDefaultColors(defaults);
    EXPECT_EQ(defaults[0], platform::GetSysColor(platform::COLOR_ACTIVECAPTION));
    EXPECT_EQ(defaults[7], 0u);
    // With no stored colours, the current colours equal the defaults.
    EXPECT_EQ(m_app->GetColors()[4], defaults[4]);
    EXPECT_EQ(m_app->GetColorNames()[5], "Label Background");
    EXPECT_EQ(m_app->GetEventColors()[0], 255u);
    EXPECT_EQ(m_app->GetEventColors()[1], 16711680u);
    EXPECT_EQ(m_app->GetEventColors()[2], 8421504u);
    m_app->ExitInstance();

    for (const char *name :
         {"DstPlots", "DstSmooth", "C3dPlots", "C3dSmooth", "C3dScale", "C3dShowEvents"})
        EXPECT_EQ(Registry::getNumber(Hive::CurrentUser, kView, name), 1u) << name;
    // Plot sizes are stored as text with six decimals, so 2 is written as "2.000000".
    EXPECT_EQ(Registry::getString(Hive::CurrentUser, kView, "DstPlotSize"), "2.000000");
    EXPECT_EQ(Registry::getString(Hive::CurrentUser, kView, "C3dPlotSize"), "2.000000");
    EXPECT_EQ(Registry::getNumber(Hive::CurrentUser, kColor, "Color07"), 0u);
    EXPECT_EQ(Registry::getNumber(Hive::CurrentUser, kColor, "Color00"), defaults[0]);
    EXPECT_EQ(Registry::getNumber(Hive::CurrentUser, kColor, "EventColor02"), 8421504u);
    // Written in the order the options are listed.
    const std::string ini =
        testing_support::readFile(Registry::fileOfKey(Hive::CurrentUser, kView));
    // Each search starts where the previous name was found. A name written before its predecessor
    // is therefore not found, which fails the order check.
    std::size_t at = 0;
    for (const char *name :
         {"DstPlots", "DstSmooth", "DstPlotSize", "C3dPlots", "C3dSmooth", "C3dPlotSize",
          "C3dScale", "C3dShowEvents", "Color00", "Color07", "EventColor00", "EventColor02"}) {
        const std::size_t found = ini.find(name, at);
        ASSERT_NE(found, std::string::npos) << name << " after " << at << "\n" << ini;
        at = found;
    }
}

// Stored values override the defaults one by one. Anything not stored keeps its default; for
// example C3dPlots stays on here.
TEST_F(CKinoraAppTest, StartReadsStoredOptions)
{
    Registry::setNumber(Hive::CurrentUser, kView, "DstPlots", 0);
    Registry::setNumber(Hive::CurrentUser, kView, "C3dScale", 0);
    Registry::setString(Hive::CurrentUser, kView, "DstPlotSize", "0.25");
    // "5.1" is refused by PlotSizeFromProfile, so the C3d size falls back to 2 rather than keeping
    // the stored text.
    Registry::setString(Hive::CurrentUser, kView, "C3dPlotSize", "5.1");
    Registry::setNumber(Hive::CurrentUser, kColor, "Color03", 0x123456);
    Registry::setNumber(Hive::CurrentUser, kColor, "EventColor02", 42);
    ASSERT_TRUE(Start());
    EXPECT_FALSE(m_app->GetDstOptions().plots);
    EXPECT_FALSE(m_app->GetC3dOptions().scale);
    EXPECT_TRUE(m_app->GetC3dOptions().plots);
    EXPECT_FLOAT_EQ(m_app->GetDstOptions().plotSize, 0.25f);
    EXPECT_FLOAT_EQ(m_app->GetC3dOptions().plotSize, 2.0f);
    EXPECT_EQ(m_app->GetColors()[3], 0x123456u);
    EXPECT_EQ(m_app->GetEventColors()[2], 42u); // kept and written back though never offered
    m_app->ExitInstance();
    EXPECT_EQ(Registry::getNumber(Hive::CurrentUser, kColor, "EventColor02"), 42u);
    // The accepted 0.25 is written back in the six-decimal form, "0.250000".
    EXPECT_EQ(Registry::getString(Hive::CurrentUser, kView, "DstPlotSize"), "0.250000");
}

// 0.25 and 5 are kept, while 0.2 and 5.1 fall back to 2. Text without a number, "nan", "inf" and
// the empty string also give 2. A leading number is taken despite trailing text ("3.5x" gives
// 3.5), and exponent form parses ("1e0" gives 1).
TEST(PlotSizeFromProfile, AcceptedRangeAndEverythingElse)
{
    const std::pair<const char *, float> cases[] = {
        {"0.25", 0.25f}, {"5", 5.0f},   {"5.0", 5.0f}, {"0.2", 2.0f}, {"5.1", 2.0f}, {"abc", 2.0f},
        {"nan", 2.0f},   {"inf", 2.0f}, {"", 2.0f},    {"1e0", 1.0f}, {"3.5x", 3.5f}};
    for (const auto &[text, size] : cases)
        EXPECT_FLOAT_EQ(PlotSizeFromProfile(text), size) << text;
}

TEST_F(CKinoraAppTest, OpenFileByExtension_ChoosesTheTemplateWithoutRegardToCase)
{
    ASSERT_TRUE(Start());
    const struct
    {
        const char *name;
        // A pointer to a const member getter, so each case names the template it expects. It is
        // called through .* on the app below.
        platform::CDocTemplate *(CKinoraApp::*tpl)() const;
    } cases[] = {{"a.c3d", &CKinoraApp::GetC3dTemplate},
                 {"b.C3D", &CKinoraApp::GetC3dTemplate},
                 {"c.gcd", &CKinoraApp::GetDstTemplate},
                 {"d.Dst", &CKinoraApp::GetDstTemplate},
                 {"e.PRM", &CKinoraApp::GetPrmTemplate}};
    for (const auto &c : cases) {
        platform::CDocument *doc = m_app->OpenFileByExtension(File(c.name));
        ASSERT_NE(doc, nullptr) << c.name;
        EXPECT_EQ(doc->GetDocTemplate(), ((*m_app).*(c.tpl))()) << c.name;
    }
    // An unknown extension, no extension, or a known extension followed by another suffix opens
    // nothing.
    EXPECT_EQ(m_app->OpenFileByExtension(File("f.txt")), nullptr);
    EXPECT_EQ(m_app->OpenFileByExtension(File("noextension")), nullptr);
    EXPECT_EQ(m_app->OpenFileByExtension(File("g.c3d.bak")), nullptr);
    // Refused names show no message.
    EXPECT_TRUE(m_messages.entries.empty());
    // Only the five matching names made documents; the three refused ones added none.
    EXPECT_EQ(m_app->GetDocManager()->GetOpenDocumentCount(), 5);
}

// Opening a path that is already open does not reuse its document. Each call makes a new document
// and its own child frame.
TEST_F(CKinoraAppTest, SameFileTwice_OpensTwoWindows)
{
    ASSERT_TRUE(Start());
    const QString path = File("twice.c3d");
    platform::CDocument *first = m_app->OpenDocumentFile(path);
    platform::CDocument *second = m_app->OpenDocumentFile(path);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(Main()->GetChildFrames().size(), 2u);
}

// With no argument, the main window shows with no document. A known extension opens in its
// template. An unknown extension or a missing file makes Start return false and leaves the main
// window hidden.
TEST_F(CKinoraAppTest, CommandLine_OpensByExtensionOrEndsTheStart)
{
    EXPECT_TRUE(Start());
    EXPECT_EQ(m_app->GetDocManager()->GetOpenDocumentCount(), 0); // no argument: no document
    EXPECT_TRUE(Main()->isVisible());
    // Destroys the application so the next Start builds a fresh one.
    m_app.reset();

    const QString walk = File("walk01.C3D");
    ASSERT_TRUE(Start({walk}));
    ASSERT_EQ(m_app->GetC3dTemplate()->GetDocuments().size(), 1u);
    EXPECT_EQ(m_app->GetC3dTemplate()->GetDocuments().front()->GetPathName(), walk);
    m_app.reset();

    for (const QString &bad :
         {File("notes.txt"), QString::fromStdString(m_dir.file("missing.gcd"))}) {
        EXPECT_FALSE(Start({bad})) << bad.toStdString();
        EXPECT_FALSE(Main()->isVisible());
        // The options are still written at exit.
        m_app->ExitInstance();
        EXPECT_EQ(Registry::getString(Hive::CurrentUser, kView, "C3dPlotSize"), "2.000000");
        m_app.reset();
    }
}

// PrereadCommandLineFile reads argv[1] before Start. The window must still show the file as it is
// when the window opens, whether the file is unchanged or was replaced in between. The check
// compares the shown data with a CC3d opened directly afterwards.
TEST_F(CKinoraAppTest, CommandLine_FileReadWhileStarting_ShowsTheFileAsItIsWhenItsWindowOpens)
{
    // As main starts the program: the file is read while the windows start; a file written in
    // the meantime is read again.
    testing_support::C3dBuilder larger;
    larger.points = 5;
    larger.lastFrame = 30;
    // Point values follow 7*pt + c + 0.5*f. For example, point 2, coordinate 1, frame 4 gives 14 +
    // 1 + 2 = 17.
    larger.pointValue = [](int f, int pt, int c) { return 7.0 * pt + c + 0.5 * f; };
    larger.addStandardParameters();
    const std::string other = larger.build();
    for (bool written : {false, true}) {
        SCOPED_TRACE(written ? "written in the meantime" : "unchanged");
        const QString walk = File("walk01.c3d");
        std::string name = "kinora", file = walk.toStdString();
        // The arguments are laid out as main receives them: program name, file, and a terminating
        // null. The named strings keep the buffers alive for the call.
        char *argv[] = {name.data(), file.data(), nullptr};
        PrereadCommandLineFile(2, argv);
        if (written) {
            // After the read, as a rule: the small file takes well under this.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            m_dir.write("walk01.c3d", other);
        }
        ASSERT_TRUE(Start({walk}));
        ASSERT_EQ(m_app->GetC3dTemplate()->GetDocuments().size(), 1u);
        auto *doc = dynamic_cast<CC3dDoc *>(m_app->GetC3dTemplate()->GetDocuments().front());
        ASSERT_NE(doc, nullptr);
        const CC3d &shown = doc->GetC3d();
        // Opened now from disk, so it holds whatever the file contains at this point.
        CC3d direct;
        direct.SetFileName(file);
        ASSERT_TRUE(direct.Open());
        EXPECT_EQ(shown.GetFileName(), file);
        ASSERT_EQ(shown.GetPoints(), direct.GetPoints());
        EXPECT_EQ(shown.GetFrameCount(), direct.GetFrameCount());
        // Compares the same coordinate sample of every point between the shown data and the
        // directly read data.
        for (std::size_t p = 0; p < shown.GetPoints3d().size(); ++p)
            EXPECT_EQ(shown.GetPoints3d()[p].GetCoordinate(3, 1, 1.0f, shown.IsIntegerData()),
                      direct.GetPoints3d()[p].GetCoordinate(3, 1, 1.0f, direct.IsIntegerData()));
        m_app.reset();
    }
}

// The open dialog first shows All Supported Files. The chosen filter is remembered as a 1-based
// index, so nameFilters entry 5 is stored as 6. The chosen file's folder is stored under
// Settings/StartDir even when nothing opens.
TEST_F(CKinoraAppTest, FileOpen_StartsWithAllSupportedFiles_KeepsTheChoice_AndStoresTheFolder)
{
    ASSERT_TRUE(Start());
    // Both files are there before the dialog first lists the folder.
    const QString text = File("x.txt");
    const QString c3d = File("y.c3d");
    QString filterShown;
    testing_support::onNextModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        ASSERT_NE(dialog, nullptr);
        filterShown = dialog->selectedNameFilter();
        // value(5) is the sixth filter, and the second dialog then starts on it, "All Files".
        // value returns an empty string if fewer filters exist.
        dialog->selectNameFilter(dialog->nameFilters().value(5));
        ChooseInFileDialog(dialog, text);
    });
    // ExecuteCommand runs the dialog modally. The handler registered with onNextModal runs once it
    // appears.
    Main()->ExecuteCommand(platform::ID_FILE_OPEN);
    EXPECT_TRUE(filterShown.startsWith("All Supported Files")) << filterShown.toStdString();
    EXPECT_EQ(CKinoraApp::GetOpenFilterIndex(), 6);
    // x.txt opens nothing and shows nothing, but its folder is remembered at once.
    EXPECT_EQ(m_app->GetDocManager()->GetOpenDocumentCount(), 0);
    EXPECT_TRUE(m_messages.entries.empty());
    // The stored folder is absolute and ends with a slash.
    EXPECT_EQ(m_app->GetProfileString("Settings", "StartDir"),
              QFileInfo(text).absolutePath() + "/");

    testing_support::onNextModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        filterShown = dialog->selectedNameFilter();
        ChooseInFileDialog(dialog, c3d);
    });
    Main()->ExecuteCommand(platform::ID_FILE_OPEN);
    EXPECT_TRUE(filterShown.startsWith("All Files")) << filterShown.toStdString();
    EXPECT_EQ(m_app->GetC3dTemplate()->GetDocuments().size(), 1u);
    // The filter index is static and outlives this application object. It is set back to 5 so
    // later tests do not start on All Files.
    CKinoraApp::SetOpenFilterIndex(5);
}

// The list always has eight slots. The newest opened file goes to File1, and ExitInstance writes
// the older entry down to File2.
TEST_F(CKinoraAppTest, RecentFiles_EightKeptAndWrittenAtExit)
{
    Registry::setString(Hive::CurrentUser, "Software\\Kvq\\Kinora\\Recent File List", "File1",
                        "/old/one.gcd");
    ASSERT_TRUE(Start());
    // GetSize gives the slot count; GetCount, used in the next test, counts the filled entries.
    ASSERT_EQ(m_app->GetRecentFileList()->GetSize(), 8);
    EXPECT_EQ((*m_app->GetRecentFileList())[0], "/old/one.gcd");
    const QString path = File("new.prm");
    ASSERT_NE(m_app->OpenDocumentFile(path), nullptr);
    m_app->ExitInstance();
    EXPECT_EQ(m_app->GetProfileString("Recent File List", "File1"), path);
    EXPECT_EQ(m_app->GetProfileString("Recent File List", "File2"), "/old/one.gcd");
}

// A recent entry whose extension matches no template is removed from the list. It opens no
// document and shows no message.
TEST_F(CKinoraAppTest, RecentFile_WithAnotherExtensionOpensNothingAndLeavesTheList)
{
    Registry::setString(Hive::CurrentUser, "Software\\Kvq\\Kinora\\Recent File List", "File1",
                        File("list.txt").toStdString());
    ASSERT_TRUE(Start());
    ASSERT_EQ(m_app->GetRecentFileList()->GetCount(), 1);
    Main()->ExecuteCommand(platform::ID_FILE_MRU_FILE1);
    EXPECT_EQ(m_app->GetRecentFileList()->GetCount(), 0);
    EXPECT_EQ(m_app->GetDocManager()->GetOpenDocumentCount(), 0);
    EXPECT_TRUE(m_messages.entries.empty());
}

TEST_F(CKinoraAppTest, HomePageAndHelp_OpenWithTheDesktop)
{
    ASSERT_TRUE(Start());
    QList<QUrl> opened;
    // Replaces the desktop URL opener so the test records each URL; returning true reports
    // success. The handler is cleared afterwards so later tests use the default again.
    platform::AfxSetShellOpenHandler([&](const QUrl &url) {
        opened << url;
        return true;
    });
    Main()->ExecuteCommand(ID_HOME_PAGE);
    Main()->ExecuteCommand(platform::ID_HELP_FINDER);
    platform::AfxSetShellOpenHandler({});
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0], QUrl(common::kHomePageUrl));
    // Help opens a local Kinora.html, which must exist on disk.
    EXPECT_TRUE(opened[1].isLocalFile());
    EXPECT_TRUE(opened[1].toLocalFile().endsWith("/Kinora.html"));
    EXPECT_TRUE(QFileInfo::exists(opened[1].toLocalFile()));
}

TEST_F(CKinoraAppTest, HomePageAndHelpTopics_WithoutADesktopHandler_SaySo)
{
    ASSERT_TRUE(Start());
    // The shared helper checks the message shown when no desktop handler can open the link.
    testing_support::expectLinksWithoutAHandlerSaySo(*m_app, *Main(), m_messages, ID_HOME_PAGE,
                                                     common::kHomePageUrl);
}

// AfxWinMain must set LC_NUMERIC to "C" before InitInstance runs. The override records the name
// that InitInstance sees.
TEST_F(CKinoraAppTest, NumericLocaleIsC_AfterStartThroughTheProgramsEntry)
{
    struct RecordingApp : CKinoraApp
    {
        BOOL InitInstance() override
        {
            locale = std::setlocale(LC_NUMERIC, nullptr);
            return platform::FALSE; // no event loop in a test
        }
        std::string locale;
    } app;
    // Starts from C.UTF-8, or POSIX where that name is unknown, so the recorded name reflects what
    // AfxWinMain sets.
    if (!std::setlocale(LC_NUMERIC, "C.UTF-8"))
        std::setlocale(LC_NUMERIC, "POSIX");
    char arg0[] = "kinora";
    char *argv[] = {arg0, nullptr};
    platform::CWinApp::AfxWinMain(1, argv, app);
    EXPECT_EQ(app.locale, "C");
}

} // namespace
