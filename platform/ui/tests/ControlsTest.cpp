// Dialog controls: combo and list boxes, number fields, the open, folder and colour dialogs,
// swatch and menu buttons, Help buttons and the clipboard's text.
#include "platform/ui/AfxShell.h"
#include "platform/ui/CColorDialog.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/CFileDialog.h"
#include "platform/ui/CFormView.h"
#include "platform/ui/CListBox.h"
#include "platform/ui/CMenuButton.h"
#include "platform/ui/CPropertyPage.h"
#include "platform/ui/CPropertySheet.h"
#include "platform/ui/CSwatchButton.h"
#include "platform/ui/tests/TestAppFixture.h"
#include "testing/UiTestSupport.h"

#include "testing/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <fstream>

using namespace platform;

namespace {

using ControlsTest = testdocs::TestAppFixture;

// Types into the open dialog's name field, as a user may, and presses its OK button.
void TypeAndConfirm(QFileDialog *dialog, const QString &text)
{
    // The name field is found by its object name, which Qt's widget-based file dialog gives it;
    // ASSERT_NE here returns from this helper only, so the calling test goes on after a failure.
    auto *name = dialog->findChild<QLineEdit *>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    name->setText(text);
    // Through the QDialog pointer the virtual accept still runs QFileDialog's own override, so the
    // typed name, and any check hooked onto it, is handled as for the OK button.
    static_cast<QDialog *>(dialog)->accept();
}

// Chooses the action of that text in the next popup menu (nullptr text: closes it unchosen).
void ChooseInNextPopup(const char *text)
{
    // The menu opens inside a call that blocks, so this must be armed before that call. The timer
    // has no parent and polls every 10 ms until a popup is active, then stops and deletes itself;
    // if no popup ever shows, it keeps polling.
    auto *timer = new QTimer;
    timer->setInterval(10);
    // The timer is the connection's context, so the slot goes away with it; text is held as a
    // pointer and must outlive the popup, which string literals do.
    QObject::connect(timer, &QTimer::timeout, timer, [timer, text] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        // Stopped first, so a later tick cannot act on this menu, or on another one, a second
        // time.
        timer->stop();
        timer->deleteLater();
        // Escape closes the menu with nothing chosen; the menu button test expects 0 back in that
        // case.
        if (!text) {
            QTest::keyClick(menu, Qt::Key_Escape);
            return;
        }
        // Texts are compared whole, ampersand included, so callers pass "&Delete" and not
        // "Delete"; with no match, Return acts on whatever action is already active.
        for (QAction *action : menu->actions())
            if (action->text() == text)
                menu->setActiveAction(action);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    timer->start();
}

TEST_F(ControlsTest, ComboBox_SortedListKeepsItemDataWithItsItem)
{
    CComboBox combo(CBS_DROPDOWN | CBS_SORT);
    const struct
    {
        const char *text;
        int index; // where it is put, among those added before it
        std::uintptr_t data;
    } items[] = {{"Force", 0, 1}, {"analog", 0, 2}, {"POINT", 2, 3}, {"Event", 1, 4}};
    // AddString answers with the item's place in the sorted list at that moment, ignoring case:
    // "Force" goes to 0, "analog" in front of it at 0, "POINT" after both at 2, and "Event"
    // between "analog" and "Force" at 1.
    for (const auto &item : items) {
        const int index = combo.AddString(item.text);
        EXPECT_EQ(index, item.index) << item.text;
        // Data is set through the returned index, so each value must move with its item as later
        // strings are put in front of it.
        combo.SetItemData(index, item.data);
    }
    // "analog" before "Event" shows the order ignores case; plain byte order would put every
    // capital first.
    const char *order[] = {"analog", "Event", "Force", "POINT"};
    const std::uintptr_t data[] = {2, 4, 1, 3};
    ASSERT_EQ(combo.GetCount(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(combo.GetLBText(i), order[i]);
        EXPECT_EQ(combo.GetItemData(i), data[i]);
    }
    // Adding to an empty editable list neither selects nor overwrites the text.
    EXPECT_EQ(combo.GetCurSel(), CB_ERR);
    EXPECT_EQ(combo.GetWindowText(), "");
    // An index past the end reads as 0 data, and a negative one cannot be written.
    EXPECT_EQ(combo.GetItemData(9), 0u);
    EXPECT_EQ(combo.SetItemData(-1, 5), CB_ERR);

    const struct
    {
        int start;
        const char *text;
        int prefix, exact;
    } finds[] = {{-1, "ev", 1, CB_ERR},
                 {-1, "point", 3, 3},
                 {1, "", 2, CB_ERR},
                 {3, "A", 0, CB_ERR},
                 {-1, "x", CB_ERR, CB_ERR}};
    // Both searches begin after start and wrap round, with -1 meaning from the top, and both
    // ignore case: "" from 1 takes the next item, 2; "A" from the last item wraps to "analog" at
    // 0; "ev" is only a prefix of "Event".
    for (const auto &f : finds) {
        EXPECT_EQ(combo.FindString(f.start, f.text), f.prefix) << f.text;
        EXPECT_EQ(combo.FindStringExact(f.start, f.text), f.exact) << f.text;
    }
    // "FO" is a prefix of "Force" at 2; selecting it also puts the item's full text in the edit
    // field.
    EXPECT_EQ(combo.SelectString(-1, "FO"), 2);
    EXPECT_EQ(combo.GetWindowText(), "Force");
    // DeleteString answers with the count left, 3, so index 3 is past the end afterwards.
    EXPECT_EQ(combo.DeleteString(0), 3);
    EXPECT_EQ(combo.DeleteString(3), CB_ERR);
}

TEST_F(ControlsTest, ComboBox_AnnouncesTheUsersChoicesAndTypingOnly)
{
    CDialog dialog(130);
    auto *list = dialog.AddControl(new CComboBox(CBS_DROPDOWNLIST), 1009, 5, 5, 80, 60);
    auto *edit = dialog.AddControl(new CComboBox(CBS_DROPDOWN | CBS_SORT), 1015, 5, 25, 80, 60);
    for (const char *text : {"=", "<>", "<"}) {
        list->AddString(text);
        edit->AddString(text);
    }
    // The spies are never cleared, so each step's expected counts are running totals.
    QSignalSpy listSel(list, &CComboBox::selChange);
    QSignalSpy listEdit(list, &CComboBox::editChange);
    QSignalSpy editSel(edit, &CComboBox::selChange);
    QSignalSpy editEdit(edit, &CComboBox::editChange);
    const struct
    {
        const char *what;
        std::function<void()> act;
        int listSel, editSel, editEdit;
    } steps[] = {
        {"program selects", [&] { list->SetCurSel(1), edit->SetCurSel(2); }, 0, 0, 0},
        {"program sets text", [&] { dialog.SetDlgItemText(1015, "ab"); }, 0, 0, 0},
        {"user steps down", [&] { QTest::keyClick(list, Qt::Key_Down); }, 1, 0, 0},
        {"user goes to the top", [&] { QTest::keyClick(list, Qt::Key_Home); }, 2, 0, 0},
        {"user types", [&] { QTest::keyClicks(edit->lineEdit(), "xy"); }, 2, 0, 2},
        {"user steps up", [&] { QTest::keyClick(edit, Qt::Key_Up); }, 2, 1, 2},
    };
    // Program calls must add nothing. On the unsorted list, "<>" at 1 steps down to "<" at 2 and
    // Home goes back to "=" at 0, one selChange each; typing "xy" gives one editChange per key.
    for (const auto &step : steps) {
        step.act();
        EXPECT_EQ(listSel.count(), step.listSel) << step.what;
        EXPECT_EQ(editSel.count(), step.editSel) << step.what;
        EXPECT_EQ(editEdit.count(), step.editEdit) << step.what;
    }
    // A drop-down list has no edit field, so it never announces editing.
    EXPECT_EQ(listEdit.count(), 0);
    EXPECT_EQ(list->GetCurSel(), 0);
    EXPECT_EQ(dialog.GetDlgItemText(1009), "=");
    // Typed text stays text: it is not added to the list.
    EXPECT_EQ(edit->GetCount(), 3);
    // -1 clears the selection; an index past the three items is refused with CB_ERR.
    EXPECT_EQ(list->SetCurSel(-1), -1);
    EXPECT_EQ(list->GetCurSel(), CB_ERR);
    EXPECT_EQ(list->SetCurSel(7), CB_ERR);

    list->SetDroppedWidth(400);
    EXPECT_EQ(list->GetDroppedWidth(), 400);
    // The dropped width reaches the popup's view as a minimum, so the list may be wider but not
    // narrower.
    EXPECT_GE(list->view()->minimumWidth(), 400);
}

TEST_F(ControlsTest, ListBox_SortsAndAnnouncesTheUsersSelectionOnly)
{
    CListBox box(LBS_SORT);
    box.resize(120, 100);
    box.show();
    QSignalSpy sel(&box, &CListBox::selChange);
    // Each item's data is its first character, so the checks can tell which item the data
    // travelled with after sorting.
    for (const char *text : {"gcd", "DST", "txt"})
        box.SetItemData(box.AddString(text), text[0]);
    EXPECT_EQ(box.GetText(0), "DST");
    EXPECT_EQ(box.GetText(1), "gcd");
    EXPECT_EQ(box.GetItemData(2), static_cast<std::uintptr_t>('t'));
    EXPECT_EQ(box.GetCurSel(), LB_ERR);
    // Selecting from code is not announced: the spy stays at 0.
    EXPECT_EQ(box.SetCurSel(1), 1);
    EXPECT_EQ(box.GetCurSel(), 1);
    EXPECT_EQ(sel.count(), 0);

    // The click lands on the centre of the third row's rectangle in the viewport, which needs the
    // box shown and sized; only this user selection emits selChange.
    QTest::mouseClick(box.viewport(), Qt::LeftButton, {}, box.visualItemRect(box.item(2)).center());
    EXPECT_EQ(box.GetCurSel(), 2);
    EXPECT_EQ(sel.count(), 1);

    // DeleteString answers with the count left; deleting the selected row leaves no selection
    // rather than moving it to a neighbour.
    EXPECT_EQ(box.DeleteString(2), 2);
    EXPECT_EQ(box.GetCurSel(), LB_ERR);
    // The exact search ignores case too.
    EXPECT_EQ(box.FindStringExact(-1, "dst"), 0);
    EXPECT_EQ(box.SetCurSel(-1), -1);
    EXPECT_EQ(sel.count(), 1);
}

TEST_F(ControlsTest, NumberFields_RefuseWhatTheirTypeCannotHoldWithTheFrameworksMessages)
{
    CDialog dialog(135);
    dialog.AddControl(new QLineEdit, 1020, 5, 5, 40, 12);
    const QString integer = "Please enter an integer.";
    const QString positive = "Please enter a positive integer.";
    const QString number = "Please enter a number.";
    // An empty message means that reader takes the text, with the value beside it; otherwise it
    // refuses with that message.
    const struct
    {
        const char *text;
        QString intMessage; // empty: taken
        int intValue;
        QString uintMessage;
        UINT uintValue;
        QString floatMessage;
        float floatValue;
    } cases[] = {
        {"42", "", 42, "", 42, "", 42.0f},
        {" +7 ", "", 7, "", 7, "", 7.0f},
        {"-5", "", -5, positive, 0, "", -5.0f},
        {"-2147483648", "", INT_MIN, positive, 0, "", -2147483648.0f},
        {"4294967295", integer, 0, "", 4294967295u, "", 4294967295.0f},
        {"99999999999", integer, 0, positive, 0, "", 99999999999.0f},
        {"abc", integer, 0, positive, 0, number, 0},
        {"1e39", integer, 0, positive, 0, number, 0},
        {"-1e39", integer, 0, positive, 0, number, 0},
        {"3.4e38", integer, 0, positive, 0, "", 3.4e38f},
        {"1e-50", integer, 0, positive, 0, "", 0.0f},
        {"2.5", integer, 0, positive, 0, "", 2.5f},
        {"12abc", integer, 0, positive, 0, number, 0},
        {"", integer, 0, positive, 0, number, 0},
        {"-", integer, 0, positive, 0, number, 0},
        {"inf", integer, 0, positive, 0, number, 0},
    };
    // Each text goes through all three readers. Signs and surrounding spaces are taken. -5 fits
    // int but not UINT, 4294967295 fits only UINT, and 99999999999 fits neither but is a float.
    // 1e39 overflows float and is refused, while 1e-50 underflows to 0 and is taken. Trailing
    // letters and "inf" are refused by all three.
    for (const auto &c : cases) {
        dialog.SetDlgItemText(1020, c.text);
        // Sentinel starting values show that a refusing reader leaves its argument untouched.
        int i = -99;
        UINT u = 99;
        float f = -99;
        // Cleared for each case, so only this case's messages are compared.
        m_sink.entries.clear();
        EXPECT_EQ(dialog.GetDlgItemInt(1020, i), c.intMessage.isEmpty()) << c.text;
        EXPECT_EQ(i, c.intMessage.isEmpty() ? c.intValue : -99) << c.text;
        EXPECT_EQ(dialog.GetDlgItemUInt(1020, u), c.uintMessage.isEmpty()) << c.text;
        EXPECT_EQ(u, c.uintMessage.isEmpty() ? c.uintValue : 99u) << c.text;
        EXPECT_EQ(dialog.GetDlgItemFloat(1020, f), c.floatMessage.isEmpty()) << c.text;
        // EXPECT_FLOAT_EQ allows a few units in the last place, so large values such as
        // 99999999999 compare with the float they round to.
        EXPECT_FLOAT_EQ(f, c.floatMessage.isEmpty() ? c.floatValue : -99.0f) << c.text;
        std::vector<std::string> expected;
        // Messages come in the order the readers ran (int, UINT, float), one per refusal.
        for (const QString &m : {c.intMessage, c.uintMessage, c.floatMessage})
            if (!m.isEmpty())
                expected.push_back(m.toStdString());
        EXPECT_EQ(m_sink.texts(), expected) << c.text;
    }
}

TEST_F(ControlsTest, NumberFields_WithBoundsAnswerNumbersOutsideThemWithTheRange)
{
    CFormView view(101);
    view.AddControl(new QLineEdit, 1023, 5, 5, 40, 12);
    const struct
    {
        const char *text;
        bool ok;
        const char *message;
    } cases[] = {
        {"1", true, ""},
        {"32767", true, ""},
        {"0", false, "Please enter an integer between 1 and 32767."},
        {"32768", false, "Please enter an integer between 1 and 32767."},
        {"99999999999", false, "Please enter an integer between 1 and 32767."},
        {"-1", false, "Please enter a positive integer."},
        {"abc", false, "Please enter a positive integer."},
    };
    // With bounds 1 and 32767, any unsigned number outside them is answered with the range, even
    // 99999999999, which overflows UINT; a minus sign or a non-number gets the plain
    // positive-integer message.
    for (const auto &c : cases) {
        view.SetDlgItemText(1023, c.text);
        m_sink.entries.clear();
        UINT value = 0;
        EXPECT_EQ(view.GetDlgItemUInt(1023, value, 1, 32767), c.ok) << c.text;
        EXPECT_EQ(m_sink.texts(),
                  c.ok ? std::vector<std::string>{} : std::vector<std::string>{c.message})
            << c.text;
    }
    view.SetDlgItemText(1023, "-40");
    int value = 0;
    m_sink.entries.clear();
    // Signed bounds appear in the message with their signs.
    EXPECT_FALSE(view.GetDlgItemInt(1023, value, -10, 10));
    EXPECT_EQ(m_sink.texts(),
              std::vector<std::string>{"Please enter an integer between -10 and 10."});
    // SetDlgItemInt writes a negative value with its minus sign.
    view.SetDlgItemInt(1023, -7);
    EXPECT_EQ(view.GetDlgItemText(1023), "-7");
}

TEST_F(ControlsTest, HelpButtons_SendTheHelpCommandToTheApplication)
{
    testing_support::TempDir dir;
    // The help path points at a real file in a temporary folder; the shell handler records each
    // opened local path instead of opening it.
    m_app.m_pszHelpFilePath = QString::fromStdString(dir.write("help.html", "<html/>"));
    QStringList opened;
    AfxSetShellOpenHandler([&](const QUrl &url) {
        opened << url.toLocalFile();
        return true;
    });

    CDialog dialog(137);
    dialog.AddControl(new QPushButton("Help"), 1042, 5, 5, 50, 14);
    // Marking the button as the help button is what makes its click send the help command.
    dialog.SetHelpButton(1042);
    qobject_cast<QPushButton *>(dialog.GetDlgItem(1042))->click();
    EXPECT_EQ(opened, QStringList{m_app.m_pszHelpFilePath});

    CPropertySheet sheet("Options");
    CPropertyPage page(104, "Colors");
    sheet.AddPage(&page);
    // Set before DoModal. The callback runs once the sheet is shown modally: it checks that the
    // button is visible, clicks it, then cancels.
    sheet.ShowHelpButton();
    testing_support::onNextModal([&](QWidget *) {
        EXPECT_TRUE(sheet.GetHelpButton()->isVisible());
        sheet.GetHelpButton()->click();
        sheet.GetCancelButton()->click();
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    // The sheet's help click adds the second opened path.
    EXPECT_EQ(opened.size(), 2);
    // The handler captures opened by reference, so it is cleared before that list goes out of
    // scope.
    AfxSetShellOpenHandler({});
}

TEST_F(ControlsTest, FolderDialog_ReturnsOnlyAFolderItsCheckTakes)
{
    testing_support::TempDir dir;
    const QString root = QString::fromStdString(dir.path());
    QDir(root).mkdir("data");
    std::ofstream(dir.file("data/a.gcd")) << "x";
    // Relative names resolve against the initial folder, an empty name means that folder, and a
    // trailing slash is dropped; names need not exist, so "missing" and "new" still reach the
    // check.
    const struct
    {
        QString typed;
        bool take;
        QString expected;
    } steps[] = {
        {"missing", false, root + "/missing"},
        {"", false, root},
        {"new", false, root + "/new"},
        {root + "/data/", true, root + "/data"},
    };
    QStringList checked;
    std::size_t step = 0;
    CFileDialog picker(TRUE);
    picker.m_ofn.lpstrInitialDir = root;
    // The check gets the absolute folder each confirm resolves to and answers from the current
    // step; step is shared with the loop below, which sets it before each confirm.
    picker.SetFolderMode(false, [&](const QString &folder) {
        checked << folder;
        return steps[step].take;
    });
    bool stayedOpen = true;
    testing_support::onNextModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        ASSERT_NE(dialog, nullptr);
        // All four confirms run inside one modal session: each refused one must leave the dialog
        // visible with no result, and only the last, taken one ends it.
        for (step = 0; step < std::size(steps); ++step) {
            TypeAndConfirm(dialog, steps[step].typed);
            if (!steps[step].take)
                stayedOpen = stayedOpen && dialog->isVisible() && !dialog->result();
        }
    });
    ASSERT_EQ(picker.DoModal(), IDOK);
    EXPECT_TRUE(stayedOpen);
    // Each confirm calls the check exactly once.
    ASSERT_EQ(checked.size(), 4);
    for (std::size_t i = 0; i < std::size(steps); ++i)
        EXPECT_EQ(checked[static_cast<int>(i)].toStdString(), steps[i].expected.toStdString())
            << steps[i].typed.toStdString();
    // The path given back is the folder the check took.
    EXPECT_EQ(picker.GetPathName().toStdString(), (root + "/data").toStdString());

    // Cancel returns nothing.
    testing_support::onNextModal([](QWidget *modal) { qobject_cast<QDialog *>(modal)->reject(); });
    CFileDialog cancelled(TRUE);
    cancelled.SetFolderMode(false, [](const QString &) { return true; });
    // With the dialog rejected, DoModal answers IDCANCEL and no path is kept.
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    EXPECT_TRUE(cancelled.GetPathNames().isEmpty());
}

TEST_F(ControlsTest, OpenDialog_WithMultipleSelectionGivesEveryChosenPath)
{
    testing_support::TempDir dir;
    const QString a = QString::fromStdString(dir.write("a.xls", "1"));
    const QString b = QString::fromStdString(dir.write("b.xls", "2"));
    // The filter holds label and pattern pairs separated by '|' and ended by '||'; the
    // multi-select options must come out as Qt's ExistingFiles mode.
    CFileDialog dialog(TRUE, QString(), QString(),
                       OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_ALLOWMULTISELECT,
                       "XLS Files (*.xls)|*.xls|All Files (*.*)|*.*||");
    dialog.m_ofn.lpstrInitialDir = QString::fromStdString(dir.path());
    testing_support::onNextModal([&](QWidget *modal) {
        auto *files = qobject_cast<QFileDialog *>(modal);
        ASSERT_NE(files, nullptr);
        EXPECT_EQ(files->fileMode(), QFileDialog::ExistingFiles);
        // Quoted names separated by a space select both files at once, as a user may type them.
        TypeAndConfirm(files, "\"a.xls\" \"b.xls\"");
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    // Every chosen file comes back as a full path in the typed order, and GetPathName gives the
    // first.
    EXPECT_EQ(dialog.GetPathNames(), (QStringList{a, b}));
    EXPECT_EQ(dialog.GetPathName(), a);
}

TEST_F(ControlsTest, ColorDialog_StartsOnTheColourAndGivesTheChoice)
{
    const struct
    {
        bool choose;
        int result;
        COLORREF expected;
    } cases[] = {{true, IDOK, RGB(10, 200, 30)}, {false, IDCANCEL, RGB(255, 0, 128)}};
    // Each dialog starts on RGB(255, 0, 128); the callback records the colour shown, moves to
    // another, then accepts or rejects.
    for (const auto &c : cases) {
        CColorDialog dialog(RGB(255, 0, 128));
        QColor shown;
        testing_support::onNextModal([&](QWidget *modal) {
            auto *colors = qobject_cast<QColorDialog *>(modal);
            ASSERT_NE(colors, nullptr);
            shown = colors->currentColor();
            colors->setCurrentColor(QColor(10, 200, 30));
            if (c.choose)
                colors->accept();
            else
                colors->reject();
        });
        EXPECT_EQ(dialog.DoModal(), c.result);
        EXPECT_EQ(RefFromColor(shown), RGB(255, 0, 128));
        // Only accepting keeps the new colour; after a cancel GetColor still gives the starting
        // one.
        EXPECT_EQ(dialog.GetColor(), c.expected);
    }
}

TEST_F(ControlsTest, Swatch_TakesTheColourInItsWhitePixelsOnly)
{
    // One row of four pixels: pure white, black, a white one step lower in red, and grey.
    QImage bitmap(4, 1, QImage::Format_RGB32);
    const QRgb pixels[] = {qRgb(255, 255, 255), qRgb(0, 0, 0), qRgb(254, 255, 255),
                           qRgb(128, 128, 128)};
    for (int x = 0; x < 4; ++x)
        bitmap.setPixel(x, 0, pixels[x]);
    CSwatchButton button;
    button.SetSwatch(bitmap, RGB(200, 10, 20));
    const QImage swatch = button.GetSwatch();
    const QRgb expected[] = {qRgb(200, 10, 20), qRgb(0, 0, 0), qRgb(254, 255, 255),
                             qRgb(128, 128, 128)};
    // Only the exact white pixel takes the colour; the near-white one is left alone, as are black
    // and grey.
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(swatch.pixel(x, 0), expected[x]) << x;
    EXPECT_EQ(button.GetSwatchColor(), RGB(200, 10, 20));
    EXPECT_FALSE(button.icon().isNull());
}

TEST_F(ControlsTest, MenuButton_GivesTheChosenIdWithoutRoutingIt)
{
    // Menu 166 has one popup whose items are Add, a separator with id 0, and Delete; the texts
    // keep the ampersands that ChooseInNextPopup compares.
    m_app.SetMenu(166, MenuDef{{"Edit", 0, {{"&Add", 32772}, {"", 0}, {"&Delete", 32876}}}});
    CMenuButton button;
    button.resize(20, 14);
    button.show();
    const struct
    {
        UINT menu;
        const char *choice;
        UINT expected;
    } cases[] = {{166, "&Delete", 32876}, {166, "&Add", 32772}, {166, nullptr, 0}, {999, "", 0}};
    for (const auto &c : cases) {
        // The chooser is armed only when a popup will open: menu 999 is not defined, and an armed
        // timer would keep polling and act on a later popup.
        if (c.menu == 166)
            ChooseInNextPopup(c.choice);
        // TrackMenu answers the chosen command id, or 0 when the menu closes unchosen or does not
        // exist.
        EXPECT_EQ(button.TrackMenu(c.menu), c.expected) << (c.choice ? c.choice : "none");
    }
}

TEST_F(ControlsTest, ClipboardText_ComesBackAsWindows1252Bytes)
{
    const struct
    {
        QString text;
        bool has;
        std::string bytes;
    } cases[] = {
        {QString::fromUtf8("1\t2,5\r\n\xc3\xa9\xe2\x82\xac"), true, "1\t2,5\r\n\xe9\x80"},
        {QString::fromUtf8("\xe2\x88\x9e"), true, "?"},
    };
    // Each character comes back as its Windows-1252 byte, with the tab and CR LF unchanged; a
    // character the code page lacks becomes "?".
    for (const auto &c : cases) {
        ASSERT_TRUE(AfxSetClipboardText(c.text));
        // "old" shows that the output is overwritten, not appended to.
        std::string bytes = "old";
        EXPECT_EQ(AfxGetClipboardText(bytes), c.has);
        EXPECT_EQ(bytes, c.bytes);
    }
    // With the clipboard empty, the reader answers false and leaves the output empty.
    QGuiApplication::clipboard()->clear();
    std::string bytes = "old";
    EXPECT_FALSE(AfxGetClipboardText(bytes));
    EXPECT_TRUE(bytes.empty());
}

TEST_F(ControlsTest, Screenshot_DialogWithEveryControl)
{
    CDialog dialog(200);
    dialog.setWindowTitle("Controls");
    dialog.SetTemplateSize(230, 150);
    dialog.AddControl(new QLabel("Event Colors"), 1000, 7, 7, 60, 8);
    auto *combo = dialog.AddControl(new CComboBox(CBS_DROPDOWNLIST), 1014, 7, 17, 70, 60);
    combo->AddString("Left");
    combo->AddString("Right");
    combo->SetCurSel(0);
    dialog.AddControl(new QLabel("Group Name"), 1001, 7, 35, 60, 8);
    auto *names = dialog.AddControl(new CComboBox(CBS_DROPDOWN | CBS_SORT), 1015, 7, 45, 70, 60);
    for (const char *name : {"POINT", "ANALOG", "FORCE_PLATFORM"})
        names->AddString(name);
    names->SetWindowText("POI");
    dialog.AddControl(new QLabel("Display Element"), 1002, 90, 7, 70, 8);
    auto *list = dialog.AddControl(new CListBox, 1018, 90, 17, 80, 44);
    for (const char *slot : {"Plot Background", "Plot Line", "Grid", "Label Text"})
        list->AddString(slot);
    list->SetCurSel(1);
    // White with a one-pixel black border: after SetSwatch the inside turns blue and the border
    // stays black.
    QImage bitmap(40, 12, QImage::Format_RGB32);
    bitmap.fill(Qt::white);
    for (int x = 0; x < 40; ++x)
        bitmap.setPixel(x, 0, qRgb(0, 0, 0)), bitmap.setPixel(x, 11, qRgb(0, 0, 0));
    for (int y = 0; y < 12; ++y)
        bitmap.setPixel(0, y, qRgb(0, 0, 0)), bitmap.setPixel(39, y, qRgb(0, 0, 0));
    auto *swatch = dialog.AddControl(new CSwatchButton, 1017, 180, 17, 42, 15);
    swatch->SetSwatch(bitmap, RGB(0, 0, 255));
    dialog.AddControl(new QLabel("Points"), 1003, 7, 67, 40, 8);
    dialog.AddControl(new QLineEdit, 1236, 80, 65, 30, 12);
    dialog.SetDlgItemInt(1236, 101);
    dialog.AddControl(new QLabel("Conversion Factor"), 1004, 7, 85, 70, 8);
    dialog.AddControl(new QLineEdit, 1007, 80, 83, 40, 12);
    dialog.SetDlgItemFloat(1007, 0.001f);
    dialog.AddControl(new QLabel("Edit"), 1005, 140, 85, 20, 8);
    dialog.AddControl(new CMenuButton, 1232, 160, 83, 16, 12);
    dialog.AddControl(new QPushButton("OK"), IDOK, 60, 128, 50, 14);
    dialog.AddControl(new QPushButton("Cancel"), IDCANCEL, 115, 128, 50, 14);
    dialog.AddControl(new QPushButton("Help"), 1042, 170, 128, 50, 14);
    dialog.SetHelpButton(1042);
    dialog.show();
    // Pending events run so that the dialog is laid out and painted before it is grabbed.
    testing_support::processEvents();
    // KVQ_SCREENSHOT_DIR comes from the build; the folder is made if missing.
    const QString folder = KVQ_SCREENSHOT_DIR;
    ASSERT_TRUE(QDir().mkpath(folder));
    const QImage picture = dialog.grab().toImage();
    ASSERT_TRUE(picture.save(folder + "/dialog_controls.png"));
    // The swatch shows the mapped colour where the bitmap was white.
    const QPoint inside = swatch->geometry().center();
    EXPECT_EQ(QColor(picture.pixel(inside)), QColor(0, 0, 255));
}

} // namespace
