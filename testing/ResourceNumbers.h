// A program's resource numbers, as its sources name them and as its application object and its
// dialogs give them, and the numbers two different things of one kind share.
#pragma once

#include "platform/ui/ResourceNumberHook.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace testing_support {

// What a named number is, by its name: IDD_ (and a class's IDD) a dialog; IDR_ a resource of
// menus, icons, accelerators, toolbars and a document string under one number; IDB_ a bitmap;
// IDS_, AFX_IDS_, AFX_IDP_ and ID_INDICATOR_ a string; AFX_IDW_ a window of a frame; ID_ a
// command. Control numbers (IDC_) are not among them: a control's number need only be unique in
// its dialog, which the control check below sees as the dialog is built.
enum class NumberKind { Dialog, Resource, Bitmap, String, Command, Window };

struct NamedNumber
{
    NumberKind kind;
    long long value;
    std::string name; // a class's IDD as Class::IDD
    std::string file; // relative to the source folder
};

struct ProgramNumbers
{
    std::vector<NamedNumber> named;
    // Constants named as a number above whose value is not a plain number, as "file: name".
    std::vector<std::string> unreadable;
    std::vector<std::string> files; // every file read
};

// The named numbers of the sources of folder (under root: "kinora/app"), and of the files of
// common/ and platform/ui/ they include, one include after another: every constexpr integer
// whose name is of a kind above.
ProgramNumbers readProgramNumbers(const std::filesystem::path &root, const std::string &folder);

// A number given to an application object's table or a control, as the framework reports it.
struct GivenNumber
{
    platform::ResourceKind kind;
    long long id;
};

// One line for each number two different things of one kind share: two names of one kind (a
// command and a resource count as strings too, each being the number of its own string: a
// command's prompt, a resource's document string), or one entry of an application object's
// table given twice. Numbers of different kinds may be the same.
std::vector<std::string> numberClashes(const std::vector<NamedNumber> &named,
                                       const std::vector<GivenNumber> &given);

// While it lives, the numbers given to application objects' tables are recorded.
class GivenNumbersRecorder
{
public:
    GivenNumbersRecorder();
    ~GivenNumbersRecorder();
    GivenNumbersRecorder(const GivenNumbersRecorder &) = delete;
    GivenNumbersRecorder &operator=(const GivenNumbersRecorder &) = delete;
    const std::vector<GivenNumber> &given() const { return m_given; }

private:
    friend void recordGivenNumber(const GivenNumber &number);
    std::vector<GivenNumber> m_given;
};

// The framework's resource numbers as the interface tests check them (uiApp sets this up): a
// control placed in a dialog, property page or form view that already holds another control of
// its number (numbers 0 and -1, of labels, aside) fails the test that builds the dialog, and a
// GivenNumbersRecorder sees the tables' entries.
void checkResourceNumbersAsGiven();

// The test of one program: its named numbers (folder as for readProgramNumbers) and what its
// application object registers as makeApp makes one, with no clash and nothing unreadable.
void expectResourceNumbersApart(const std::string &folder, const std::function<void()> &makeApp);

} // namespace testing_support
