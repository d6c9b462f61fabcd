// Reading a program's named resource numbers from its sources, and the clashes among them.
#include "testing/ResourceNumbers.h"

#include "testing/TestSupport.h"
#include "testing/UiTestSupport.h"

#include <gtest/gtest.h>

#include <QString>
#include <QWidget>

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string_view>
#include <typeinfo>
#include <utility>

namespace testing_support {

namespace fs = std::filesystem;

namespace {

// The one recorder that recordGivenNumber appends to. A GivenNumbersRecorder's constructor sets it
// and its destructor clears it, so a number given while no recorder lives is dropped.
GivenNumbersRecorder *g_recorder = nullptr;

// The more specific prefixes are tested before the bare "ID_", so "ID_INDICATOR_CAPS" is a string
// and not a command. A bare "IDD" is a class's own dialog number. Any other name, such as an IDC_
// control, gives no kind and is not read.
std::optional<NumberKind> KindOf(std::string_view name)
{
    const auto starts = [name](std::string_view prefix) { return name.starts_with(prefix); };
    if (name == "IDD" || starts("IDD_"))
        return NumberKind::Dialog;
    if (starts("IDR_"))
        return NumberKind::Resource;
    if (starts("IDB_"))
        return NumberKind::Bitmap;
    if (starts("IDS_") || starts("AFX_IDS_") || starts("AFX_IDP_") || starts("ID_INDICATOR_"))
        return NumberKind::String;
    if (starts("AFX_IDW_"))
        return NumberKind::Window;
    // Places in a menu that the framework fills, not commands.
    if (name == "ID_SEPARATOR" || name == "ID_MENU_WINDOW_LIST")
        return std::nullopt;
    if (starts("ID_"))
        return NumberKind::Command;
    return std::nullopt;
}

// Kind names for the lines numberClashes writes.
const char *KindText(NumberKind kind)
{
    switch (kind) {
    case NumberKind::Dialog:
        return "dialog";
    case NumberKind::Resource:
        return "resource";
    case NumberKind::Bitmap:
        return "bitmap";
    case NumberKind::String:
        return "string";
    case NumberKind::Command:
        return "command";
    case NumberKind::Window:
        return "window";
    }
    return "?";
}

// Names for the resource kinds of the "is given N times" lines.
const char *KindText(platform::ResourceKind kind)
{
    switch (kind) {
    case platform::ResourceKind::String:
        return "string";
    case platform::ResourceKind::Menu:
        return "menu";
    case platform::ResourceKind::Accelerators:
        return "accelerator table";
    case platform::ResourceKind::ToolBar:
        return "toolbar";
    case platform::ResourceKind::Bitmap:
        return "bitmap";
    case platform::ResourceKind::Icon:
        return "icon";
    case platform::ResourceKind::Control:
        return "control";
    }
    return "?";
}

// The class of the window being built (while a base class places its controls, the base's).
std::string ClassName(const QWidget &host)
{
    // typeid on a reference to a polymorphic class gives the dynamic type. __cxa_demangle
    // allocates the readable name, which the unique_ptr frees with std::free. When demangling
    // fails (nonzero status), the mangled name is returned instead.
    const char *mangled = typeid(host).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void *)> name(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && name ? name.get() : mangled;
}

// A decimal or hexadecimal literal, maybe negative, and nothing else.
std::optional<long long> PlainNumber(const std::string &text)
{
    // Spaces around the literal are allowed, and so are a leading minus and a u suffix. "0x10u"
    // keeps "0x10", and base 0 reads it as 16; " -5 " gives -5. An expression such as "IDR_BASE +
    // 1" does not match and gives no value.
    static const std::regex number(R"(\s*(-?)(0[xX][0-9A-Fa-f]+|[0-9]+)[uU]?\s*)");
    std::smatch m;
    if (!std::regex_match(text, m, number))
        return std::nullopt;
    const long long value = std::stoll(m[2].str(), nullptr, 0);
    return m[1].length() != 0 ? -value : value;
}

std::string ReadText(const fs::path &path)
{
    // The whole file as bytes; a file that cannot be opened gives empty text.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The class or struct a definition at pos sits in (the last one opened before it).
std::string EnclosingClass(const std::string &text, std::size_t pos)
{
    // Heads of classes and structs up to their "{". A forward declaration has no "{" before its
    // ";" and so never matches. An "enum class" or "enum struct" head matches with group 1 set and
    // is passed over, so an enum opened inside the class does not take the name.
    static const std::regex head(R"(\b(enum\s+)?(?:class|struct)\s+(\w+)[^;{]*\{)");
    std::string name;
    const auto end = text.begin() + static_cast<std::ptrdiff_t>(pos);
    // Only heads before pos are scanned, and the last one wins. For "class CAboutDlg : public
    // CDialog { static constexpr UINT IDD = 100;" the result is "CAboutDlg". With no head before
    // pos the name is empty.
    for (std::sregex_iterator it(text.begin(), end, head), last; it != last; ++it) {
        if (!(*it)[1].matched)
            name = (*it)[2].str();
    }
    return name;
}

void ReadDefinitions(const std::string &file, const std::string &text, ProgramNumbers &out)
{
    // The statement must match as a whole, from "constexpr" up to (not including) its ";". Only
    // the listed integer types count; group 1 is the name and group 2 is the text after "=".
    static const std::regex definition(
        R"(constexpr\s+(?:platform::)?(?:UINT|unsigned\s+int|unsigned|int|long|auto|std::u?int\d+_t))"
        R"(\s+(\w+)\s*=([^;]*))");
    // Each "constexpr" in the text is tried, whatever it declares; a constexpr function or another
    // type fails the match and is skipped.
    for (std::size_t pos = text.find("constexpr"); pos != std::string::npos;
         pos = text.find("constexpr", pos + 1)) {
        const std::size_t end = text.find(';', pos);
        // With no ";" left, no complete statement follows.
        if (end == std::string::npos)
            break;
        const std::string statement = text.substr(pos, end - pos);
        std::smatch m;
        if (!std::regex_match(statement, m, definition))
            continue;
        std::string name = m[1].str();
        const std::optional<NumberKind> kind = KindOf(name);
        if (!kind)
            continue;
        // Qualifying IDD with its class keeps two dialogs' IDDs as two names, so two classes whose
        // IDD is the same number show up as a clash.
        if (name == "IDD")
            name = EnclosingClass(text, pos) + "::IDD";
        // A value that is not a plain literal is listed as unreadable rather than guessed, so it
        // can neither clash nor hide a clash.
        if (const std::optional<long long> value = PlainNumber(m[2].str()))
            out.named.push_back({*kind, *value, name, file});
        else
            out.unreadable.push_back(file + ": " + name);
    }
}

// The quoted includes of text that lie in the folders read.
std::vector<std::string> Includes(const std::string &text, const fs::path &root,
                                  const std::string &folder)
{
    // Only quoted includes are followed; angle-bracket includes are library headers.
    static const std::regex include(R"re(#include\s+"([^"]+)")re");
    std::vector<std::string> found;
    for (std::sregex_iterator it(text.begin(), text.end(), include), last; it != last; ++it) {
        const std::string path = (*it)[1].str();
        // Includes reaching outside the program's own folder, common/ and platform/ui/ are not
        // followed. Neither are paths that do not exist as files under root.
        const bool inFolders = path.starts_with(folder + "/") || path.starts_with("common/") ||
                               path.starts_with("platform/ui/");
        if (inFolders && fs::is_regular_file(root / path))
            found.push_back(path);
    }
    return found;
}

} // namespace

// The folder itself is listed without recursion, and with an error_code, so a missing folder
// yields no files instead of throwing. Included files then join a stack of pending files.
ProgramNumbers readProgramNumbers(const fs::path &root, const std::string &folder)
{
    ProgramNumbers out;
    std::vector<std::string> pending;
    std::error_code error;
    for (const fs::directory_entry &entry : fs::directory_iterator(root / folder, error)) {
        const fs::path &path = entry.path();
        if (entry.is_regular_file() && (path.extension() == ".h" || path.extension() == ".cpp"))
            pending.push_back(folder + "/" + path.filename().string());
    }
    std::set<std::string> seen;
    while (!pending.empty()) {
        const std::string file = pending.back();
        pending.pop_back();
        // The seen set reads each file once, even when several files include it or two files
        // include each other.
        if (!seen.insert(file).second)
            continue;
        const std::string text = ReadText(root / file);
        ReadDefinitions(file, text, out);
        for (std::string &included : Includes(text, root, folder))
            pending.push_back(std::move(included));
    }
    // In the set's sorted order.
    out.files.assign(seen.begin(), seen.end());
    return out;
}

std::vector<std::string> numberClashes(const std::vector<NamedNumber> &named,
                                       const std::vector<GivenNumber> &given)
{
    // The names of each kind and number; one name defined in several files is one thing.
    std::map<std::pair<NumberKind, long long>, std::map<std::string, std::string>> names;
    for (const NamedNumber &number : named) {
        // Inner maps are keyed by name, so the same name found in several files stays one holder
        // (the first file kept). Commands and resources are entered as strings as well. For
        // example, IDR_MAINFRAME = 128 and IDS_TITLE = 128 give "string 128: IDR_MAINFRAME (...)
        // IDS_TITLE (...)".
        names[{number.kind, number.value}].emplace(number.name, number.file);
        if (number.kind == NumberKind::Command || number.kind == NumberKind::Resource)
            names[{NumberKind::String, number.value}].emplace(number.name, number.file);
    }
    std::vector<std::string> clashes;
    for (const auto &[key, holders] : names) {
        // A number with a single name clashes with nothing.
        if (holders.size() < 2)
            continue;
        std::string line =
            std::string(KindText(key.first)) + " " + std::to_string(key.second) + ":";
        for (const auto &[name, file] : holders)
            line += " " + name + " (" + file + ")";
        clashes.push_back(line);
    }
    // Counts of each kind and id given. Controls are left out because the hook checks them within
    // their own dialog. A menu 128 given twice yields "menu 128 is given 2 times"; a menu and a
    // toolbar both numbered 128 do not clash.
    std::map<std::pair<platform::ResourceKind, long long>, int> entries;
    for (const GivenNumber &number : given) {
        if (number.kind != platform::ResourceKind::Control)
            ++entries[{number.kind, number.id}];
    }
    for (const auto &[key, count] : entries) {
        if (count > 1)
            clashes.push_back(std::string(KindText(key.first)) + " " + std::to_string(key.second) +
                              " is given " + std::to_string(count) + " times");
    }
    return clashes;
}

GivenNumbersRecorder::GivenNumbersRecorder()
{
    g_recorder = this;
}

GivenNumbersRecorder::~GivenNumbersRecorder()
{
    g_recorder = nullptr;
}

// Called for every number the hook reports; it keeps the number only while a recorder lives.
void recordGivenNumber(const GivenNumber &number)
{
    if (g_recorder)
        g_recorder->m_given.push_back(number);
}

void checkResourceNumbersAsGiven()
{
    // Non-control numbers go to the recorder. A control's number is compared with the children of
    // its host whose object name is that number in decimal. findChildren searches all descendants,
    // so more than one holder means an earlier control already has the number.
    platform::SetResourceNumberHookForTests(
        [](platform::ResourceKind kind, long long id, QWidget *host) {
            if (kind != platform::ResourceKind::Control) {
                recordGivenNumber({kind, id});
                return;
            }
            // Labels share 0 and -1; any other number names one control of its dialog.
            if (id == 0 || id == -1 || !host)
                return;
            const auto holders = host->findChildren<QWidget *>(QString::number(id));
            if (holders.size() > 1)
                ADD_FAILURE() << "two controls of " << ClassName(*host) << " (template "
                              << host->objectName().toStdString() << ") have the number " << id;
        });
}

void expectResourceNumbersApart(const std::string &folder, const std::function<void()> &makeApp)
{
    // The application setup runs first, and with it the hook the recorder depends on.
    uiApp();
    const ProgramNumbers numbers = readProgramNumbers(KVQ_SOURCE_DIR, folder);
    // A folder that is not there would have nothing to clash.
    ASSERT_FALSE(numbers.named.empty()) << "no resource numbers under " << folder;
    std::string unreadable;
    for (const std::string &name : numbers.unreadable)
        unreadable += "\n  " + name;
    EXPECT_TRUE(numbers.unreadable.empty()) << "values that are not plain numbers:" << unreadable;
    // The recorder must exist before makeApp, or what the application object registers is lost. It
    // lives until the end of this function, so given() stays valid.
    GivenNumbersRecorder recorder;
    {
        // The application's settings go to temporary folders, which are removed before the checks.
        ScopedConfigHome home;
        makeApp();
    }
    // Nothing recorded would make the clash check pass with nothing to compare.
    EXPECT_FALSE(recorder.given().empty()) << "the application object registered nothing";
    std::string clashes;
    for (const std::string &line : numberClashes(numbers.named, recorder.given()))
        clashes += "\n  " + line;
    EXPECT_TRUE(clashes.empty()) << "numbers two things of one kind share:" << clashes;
}

} // namespace testing_support
