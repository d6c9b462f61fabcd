// What every program's DST/GCD file class does the same way: opening from a path or from bytes,
// taking the sections from the read walk, closing, and the counts of a section. The members the
// programs hold (m_strFileName, m_arSections, m_strHeader, ...) are common::GcdFileState's
// (GcdColumnsFile.h), private to it and to this base, which reaches them through the derived
// CGcd. The viewer's and the editor's sections are common::CGcdData (the editor's its
// extension), Gaitsmith's its own; both are filled through their operations.
#pragma once

#include "common/GcdGrammar.h"
#include "common/GcdKeywords.h"
#include "common/GcdReadDriver.h"
#include "platform/base/Message.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace common {

// Rows of a section: its lines when it is text, its value rows otherwise.
template <class Section> int gcdRowCount(const Section &section)
{
    return section.IsText() ? static_cast<int>(section.GetLines().size()) : section.GetRows();
}

// Columns shown of a section: one for text; half the values per row when averaged (the other
// half are the deviations).
template <class Section> int gcdColumnCount(const Section &section)
{
    if (section.IsText())
        return 1;
    return section.IsAverage() ? section.GetValuesPerRow() / 2 : section.GetValuesPerRow();
}

// The extension with its dot from the last "." of the file name; none for a name whose only dot
// starts it (".gcd"), as the path helpers have it.
inline std::string_view gcdExtensionOf(std::string_view path)
{
    const std::size_t slash = path.find_last_of('/');
    const std::size_t start = slash == std::string_view::npos ? 0 : slash + 1;
    const std::size_t dot = path.find_last_of('.');
    if (dot == std::string_view::npos || dot <= start)
        return {};
    return path.substr(dot);
}

// How a program's open differs from the others'.
struct GcdOpenRules
{
    // A file whose first line is no DST/GCD header is closed at once (the averaging); the
    // viewer and the editor keep its bytes until the next Close or Open.
    bool closeOnBadHeader = false;
};

// How a numeric section keeps its values. The rules differ on purpose: the viewer and the editor
// show and edit columns, and take a section that Cancel stopped inside its body (the value lines
// read so far where the program keeps them, no values; a cancelled Open then closes the file,
// dropping it with the others); Gaitsmith keeps the value lines as text (and, where it reads
// them, their values in file order, row after row), counts the rows, and keeps nothing of a
// section it did not read to its end.
enum class GcdValueLayout { Columns, Stream };

template <class Derived, class Section, GcdValueLayout layout = GcdValueLayout::Columns>
class GcdDocument : protected GcdReadStorage
{
public:
    // The steps of a read one by one, public in the viewer's and the editor's CGcd (through
    // GcdColumnsFile) and private in Gaitsmith's. No program calls them: Open runs the header
    // test and the whole walk itself (readOpened). They read what the reader holds, which is
    // nothing once an Open has ended; ReadTextSection and ReadNumericSection go on with a walk
    // that CheckHeader or ReadSections began.
    bool CheckHeader() { return m_reader.checkHeader(); }
    void ReadSections()
    {
        m_reader.readSections(*this);
        self().m_bCancelled = m_reader.cancelled();
    }
    // One section each; title holds the title line, and on return the line that ended the
    // section (empty at the end of the file). FALSE at the end of the file, when the user
    // cancelled, or when the section cannot be read.
    bool ReadTextSection(std::string &title) { return m_reader.readTextSection(title, *this); }
    bool ReadNumericSection(std::string &title)
    {
        const bool more = m_reader.readNumericSection(title, *this);
        self().m_bCancelled = m_reader.cancelled();
        return more;
    }

    static int SplitString(std::string_view text, std::vector<std::string> &pieces,
                           std::string_view delimiters)
    {
        pieces.clear();
        for (const std::string_view piece : splitGcdText(text, delimiters))
            pieces.emplace_back(piece);
        return static_cast<int>(pieces.size());
    }
    static void SplitAverageCount(std::string &namePart, std::uint8_t &count)
    {
        splitAverageCount(namePart, count);
    }
    static std::string RemoveBlanksBeforeDash(std::string_view text)
    {
        return removeBlanksBeforeDash(text);
    }

protected:
    GcdDocument(platform::MessageSink &messages, platform::ProgressSink &progress,
                const GcdReadStyle &style, GcdOpenRules rules = {}, GcdBodyKeep keep = {})
        : m_messages(&messages), m_reader(progress, style, keep), m_rules(rules)
    {}
    ~GcdDocument() = default;

    Derived &self() { return static_cast<Derived &>(*this); }

    void showMessage(std::string_view text)
    {
        m_messages->show(text, platform::MessageIcon::Warning, platform::MessageButtons::Ok);
    }

    // Reads m_strFileName block by block; "Could not open DST file <path>" when it cannot be
    // opened (the sections held stay), or read to its end. On success m_timeModified becomes
    // the file's time of last change. Running out of memory anywhere fails the open whole
    // (openWhole).
    bool openFile()
    {
        return openWhole([this] {
            Derived &d = self();
            platform::FileReader file;
            if (const platform::FileError e = openGcdFile(d.m_strFileName, file);
                e != platform::FileError::None) {
                showMessage(e == platform::FileError::Busy ? gcdBeingSavedText(d.m_strFileName)
                                                           : gcdCouldNotOpenText(d.m_strFileName));
                return false;
            }
            for (;;) {
                const int fd = file.duplicate();
                if (fd < 0) {
                    showMessage(gcdCouldNotOpenText(d.m_strFileName));
                    return false;
                }
                d.Close();
                m_reader.attach(fd, file.size());
                const bool read = readOpened();
                if (file.steady() || m_reader.cancelled())
                    return read;
                // Another program's in-place save of the file began or ended during the read,
                // so what was read may mix its old and new contents: nothing of it is kept, and
                // the file is read again as that save left it.
                closeSections();
                if (file.again() != platform::FileError::None) {
                    showMessage(gcdBeingSavedText(d.m_strFileName));
                    return false;
                }
            }
        });
    }

    bool openBytes(std::string bytes)
    {
        return openWhole([this, &bytes] {
            self().Close();
            m_reader.load(std::move(bytes));
            return readOpened();
        });
    }

    // open(), where running out of memory at any step (the message's text aside) closes what
    // was read and ends as the read's failure for want of memory.
    template <class Open> bool openWhole(Open &&open)
    {
        try {
            return open();
        } catch (const std::bad_alloc &) {
            closeSections();
            showMessage(gcdNoMemoryToReadText(self().m_strFileName));
            return false;
        }
    }

    // The header test and every section of the bytes or file the reader holds; the time of
    // last change of a file, from its descriptor, once it was read.
    bool readOpened()
    {
        Derived &d = self();
        d.m_bFileOpen = true;
        if (!m_reader.checkHeader()) {
            if (m_reader.readFailed()) {
                d.Close();
                showMessage(gcdCouldNotOpenText(d.m_strFileName));
                return false;
            }
            if (m_rules.closeOnBadHeader)
                d.Close();
            showMessage("Selected file is not a GCD file");
            return false;
        }
        d.m_bGcd = gcdEqualNoCase(gcdExtensionOf(d.m_strFileName), GcdKeyword::gcdExtension);
        const bool read = m_reader.readFile(*this, d.m_strFileName);
        d.m_bCancelled = m_reader.cancelled();
        if (!read) {
            d.Close();
            if (!m_reader.failure().empty())
                showMessage(m_reader.failure());
            return false;
        }
        if (const auto time = m_reader.fileModifiedTime())
            d.m_timeModified = *time;
        m_reader.release();
        d.m_bFileOpen = false;
        return true;
    }

    void closeSections()
    {
        Derived &d = self();
        m_reader.release();
        d.m_bFileOpen = false;
        while (!d.m_arSections.empty()) {
            d.m_arSections.back()->FreeData();
            d.m_arSections.pop_back();
        }
    }

    std::unique_ptr<Section> newSection(const std::string &title, GcdTitle &parsed)
    {
        Derived &d = self();
        auto section = std::make_unique<Section>();
        d.m_bHasAverage = d.m_bHasAverage || parsed.averaged;
        section->SetTitle(title, parsed);
        return section;
    }

    void gcdHeader(std::string_view header) override
    {
        Derived &d = self();
        d.m_strHeader = std::string(header);
        d.m_arSections.clear();
        d.m_bHasAverage = false;
    }

    // The section keeps the lines of a numeric body, in the read's arena for a large file.
    void keepLines(Section &section, const GcdLines &lines)
    {
        section.SetLines(lines.keptCopy(m_reader.lineArena()));
    }

    void gcdTextSection(const std::string &title, GcdTitle &parsed, GcdLines &lines) override
    {
        auto section = newSection(title, parsed);
        // A text body is the reader's for this section only.
        section->SetLines(std::move(lines));
        self().m_arSections.push_back(std::move(section));
    }

    // The body's blocks are the reader's: what the section keeps is copied at its exact size.
    void gcdNumericSection(const std::string &title, GcdTitle &parsed, GcdNumericBody &body,
                           std::size_t valuesPerRow, bool complete) override
    {
        if constexpr (layout == GcdValueLayout::Stream) {
            if (!complete)
                return;
        }
        auto section = newSection(title, parsed);
        keepLines(*section, body.lines);
        if constexpr (layout == GcdValueLayout::Stream) {
            section->SetReal(body.real);
            // Values converted as the lines were read stay beside them in file order.
            if (body.values.size() == body.valueCount)
                section->SetValues(std::vector<float>(body.values.begin(), body.values.end()));
            section->SetShape(static_cast<int>(valuesPerRow),
                              static_cast<int>(body.valueCount / valuesPerRow));
        } else {
            section->SetReal(body.real);
            if (complete) {
                // Rows follow each other in the stream; the section keeps each column contiguous.
                section->SetValuesFromStream(body.values, static_cast<int>(valuesPerRow));
                section->CalcRanges();
            }
        }
        self().m_arSections.push_back(std::move(section));
    }

    platform::MessageSink *m_messages;
    // The open file's bytes and the walk over them.
    GcdReadDriver m_reader;

private:
    GcdOpenRules m_rules;
};

} // namespace common
