// The check that every command a program offers has its status-bar prompt.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class CWinApp;
}

namespace testing_support {

// The commands of app's menus, accelerator tables and toolbars (those of resources among
// resourceIds; others are not looked up) whose string has no prompt (the text before the first
// "\n", which the status bar shows while the command is pointed at), one line each:
// "menu 129 > File > Close (57602)". The places where the framework lists the recent files and the
// open windows are not commands and are left out.
std::vector<std::string> commandsWithoutPrompt(const platform::CWinApp &app,
                                               const std::vector<long long> &resourceIds);

// A command that the program's resources give no prompt, and why that is right.
struct PromptlessCommand
{
    unsigned id;
    const char *why;
};

// The test of one program: makeApp makes its application object, which registers its menus,
// accelerators and toolbars; every command of them has a prompt, but those of without, which
// have none (a command listed there that has one fails too, so the list stays true).
void expectEveryCommandPrompted(const std::function<std::unique_ptr<platform::CWinApp>()> &makeApp,
                                const std::vector<PromptlessCommand> &without = {});

} // namespace testing_support
