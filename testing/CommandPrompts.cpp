// Walks a program's menus, accelerator tables and toolbars for commands without a prompt.
#include "testing/CommandPrompts.h"

#include "testing/ResourceNumbers.h"
#include "testing/TestSupport.h"
#include "testing/UiTestSupport.h"

#include "platform/ui/AfxStrings.h"
#include "platform/ui/CWinApp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace testing_support {

namespace {

// A command has a prompt when the first "\n"-separated field of its string is not empty once
// trimmed: "Close the file\nClose" has one, while "\nClose" and " \nClose" have none.
bool hasPrompt(const platform::CWinApp &app, platform::UINT id)
{
    return !platform::AfxExtractSubString(app.LoadString(id), 0).trimmed().isEmpty();
}

// Every line ends in " (id)", the suffix that expectEveryCommandPrompted matches against the
// listed commands, e.g. "toolbar 130 button 2 (57603)".
std::string commandLine(const std::string &where, platform::UINT id)
{
    return where + " (" + std::to_string(id) + ")";
}

void walkMenu(const platform::CWinApp &app, const platform::MenuDef &items, const std::string &path,
              std::vector<std::string> &missing)
{
    // An item with subitems is recursed into, and the path grows by one label per level, so only
    // leaf items are checked.
    for (const platform::MenuItemDef &item : items) {
        // The label keeps the text before any tab and drops every '&', so "&Close\tCtrl+W" appears
        // as "Close" in the path.
        QString label = item.text.section('\t', 0, 0);
        label.remove('&');
        const std::string where = path + " > " + label.toStdString();
        if (!item.items.empty()) {
            walkMenu(app, item.items, where, missing);
            continue;
        }
        // Items with id 0, the recent-file slot and the window-list slot are skipped; they are not
        // commands with a prompt of their own.
        if (item.id == 0 || item.id == platform::ID_FILE_MRU_FILE1 ||
            item.id == platform::ID_MENU_WINDOW_LIST)
            continue;
        if (!hasPrompt(app, item.id))
            missing.push_back(commandLine(where, item.id));
    }
}

} // namespace

std::vector<std::string> commandsWithoutPrompt(const platform::CWinApp &app,
                                               const std::vector<long long> &resourceIds)
{
    std::vector<std::string> missing;
    // The set drops duplicate ids and sorts them, so each resource is walked once and the lines
    // come in a fixed order.
    const std::set<long long> ids(resourceIds.begin(), resourceIds.end());
    for (const long long number : ids) {
        const auto id = static_cast<platform::UINT>(number);
        const std::string resource = std::to_string(number);
        // One id may name a menu, an accelerator table and a toolbar at once, and each one found
        // is walked.
        if (const platform::MenuDef *menu = app.FindMenu(id))
            walkMenu(app, *menu, "menu " + resource, missing);
        if (const platform::AccelTable *keys = app.FindAccelerators(id)) {
            for (const platform::AccelDef &key : *keys) {
                if (!hasPrompt(app, key.id))
                    missing.push_back(commandLine("accelerators " + resource + " " +
                                                      key.key.toString().toStdString(),
                                                  key.id));
            }
        }
        if (const platform::ToolBarDef *bar = app.FindToolBar(id)) {
            int button = 0;
            for (const platform::UINT command : *bar) {
                // Zero entries are separators, skipped before counting, so button numbers are
                // 1-based over real buttons only: in {57600, 0, 57601}, button 2 is 57601.
                if (command == 0)
                    continue;
                ++button;
                if (!hasPrompt(app, command))
                    missing.push_back(commandLine(
                        "toolbar " + resource + " button " + std::to_string(button), command));
            }
        }
    }
    return missing;
}

void expectEveryCommandPrompted(const std::function<std::unique_ptr<platform::CWinApp>()> &makeApp,
                                const std::vector<PromptlessCommand> &without)
{
    uiApp();
    // The recorder exists before makeApp runs, so it records the resource numbers the application
    // object registers while it is built.
    GivenNumbersRecorder recorder;
    ScopedConfigHome home;
    const std::unique_ptr<platform::CWinApp> app = makeApp();
    std::vector<long long> resources;
    for (const GivenNumber &given : recorder.given()) {
        if (given.kind == platform::ResourceKind::Menu ||
            given.kind == platform::ResourceKind::Accelerators ||
            given.kind == platform::ResourceKind::ToolBar)
            resources.push_back(given.id);
    }
    // With no registered resource the walk would find nothing and the test would pass, so it stops
    // here instead.
    ASSERT_FALSE(resources.empty()) << "the application object registered no menu, keys or toolbar";
    std::string lines;
    for (const std::string &line : commandsWithoutPrompt(*app, resources)) {
        // A line is excused when it ends in " (id)" for a listed command, whichever menu, key or
        // button it came from.
        const bool listed = std::any_of(without.begin(), without.end(), [&](const auto &c) {
            return line.ends_with(" (" + std::to_string(c.id) + ")");
        });
        if (!listed)
            lines += "\n  " + line;
    }
    EXPECT_TRUE(lines.empty()) << "commands without a status-bar prompt:" << lines;
    // The reverse check keeps the list honest: each listed command must still have an empty
    // prompt.
    for (const PromptlessCommand &command : without) {
        EXPECT_TRUE(platform::AfxExtractSubString(app->LoadString(command.id), 0).isEmpty())
            << command.id << " is listed as having no prompt (" << command.why << ") but has one";
    }
}

} // namespace testing_support
