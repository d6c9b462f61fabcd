// Reading a DST/GCD file into the editor's sections: header test, text and numeric sections,
// progress and Cancel; removing a section.
#include "stavlo/CGcd.h"

#include "common/GcdGrammar.h"
#include "common/GcdKeywords.h"
#include "common/GcdSectionBody.h"
#include "common/PathParts.h"
#include "platform/base/FileIO.h"
#include "platform/base/Message.h"
#include "platform/base/NumberText.h"
#include "platform/base/Progress.h"

#include <climits>
#include <new>

namespace stavlo {

namespace {

// Value lines between two Cancel polls inside a numeric section.
constexpr int linesPerPoll = 1500;

} // namespace

CGcd::CGcd(platform::MessageSink &messages, platform::ProgressSink &progress)
    : m_messages(&messages), m_progress(&progress)
{}

CGcd::CGcd() : CGcd(platform::silentMessages(), platform::silentProgress()) {}

CGcd::~CGcd()
{
    Close();
}

void CGcd::showMessage(std::string_view text)
{
    m_messages->show(text, platform::MessageIcon::Warning, platform::MessageButtons::Ok);
}

bool CGcd::Open()
{
    std::string bytes;
    if (platform::readWholeFile(m_strFileName, bytes) != platform::FileError::None) {
        showMessage(platform::formatv("Could not open DST file %s", m_strFileName));
        return false;
    }
    if (!Open(std::move(bytes)))
        return false;
    std::error_code error;
    const auto modified = std::filesystem::last_write_time(m_strFileName, error);
    if (!error)
        m_timeModified = modified;
    return true;
}

bool CGcd::Open(std::string bytes)
{
    Close();
    m_file.bytes = std::move(bytes);
    m_bFileOpen = true;
    if (!CheckHeader()) {
        showMessage("Selected file is not a GCD file");
        return false;
    }
    m_bGcd = common::gcdEqualNoCase(common::SplitPathExt(m_strFileName),
                                    common::GcdKeyword::gcdExtension);
    if (!readOpenFile()) {
        m_progress->endProgress();
        Close();
        if (!m_strFailure.empty())
            showMessage(m_strFailure);
        return false;
    }
    m_file = TextFile();
    m_bFileOpen = false;
    return true;
}

bool CGcd::readOpenFile()
{
    m_bCancelled = false;
    m_strFailure.clear();
    try {
        ReadSections();
    } catch (const std::bad_alloc &) {
        m_strFailure = platform::formatv("Not enough memory to read DST file %s", m_strFileName);
    }
    return !m_bCancelled && m_strFailure.empty();
}

void CGcd::Close()
{
    m_file = TextFile();
    m_bFileOpen = false;
    while (!m_arSections.empty()) {
        m_arSections.back()->FreeData();
        m_arSections.pop_back();
    }
}

bool CGcd::CheckHeader()
{
    m_file.rewind();
    std::string_view line;
    return m_file.lines->readHeaderLine(line) && common::isGcdHeaderLine(line);
}

void CGcd::ReadSections()
{
    m_file.rewind();
    common::GcdLineScanner &lines = *m_file.lines;
    std::string_view line;
    if (!lines.readHeaderLine(line))
        return;
    m_strHeader = std::string(line);
    m_arSections.clear();
    m_bHasAverage = false;

    const std::uint64_t length = m_file.bytes.size();
    for (m_progressShift = 0; (length >> m_progressShift) > std::uint64_t(INT_MAX);)
        ++m_progressShift;
    m_progress->beginProgress(0, static_cast<int>(length >> m_progressShift), 1, true, "");

    if (!lines.nextTitle(line)) {
        m_progress->endProgress();
        return;
    }
    std::string title(line);
    bool more = true;
    while (more) {
        m_bCancelled = m_progress->isProgressCancelled();
        if (m_bCancelled)
            return; // the caller ends the progress and frees what was read
        m_progress->setProgressText(platform::formatv("Reading  %s", title));
        setProgressPos();
        more = common::gcdTitleKind(title) == common::GcdSectionKind::Text
                   ? ReadTextSection(title)
                   : ReadNumericSection(title);
    }
    // A cancelled or failed read is ended by the caller, which also frees what was read.
    if (!m_bCancelled && m_strFailure.empty())
        m_progress->endProgress();
}

void CGcd::setProgressPos()
{
    m_progress->setProgressPos(static_cast<int>(m_file.lines->position() >> m_progressShift));
}

std::unique_ptr<CGcdData> CGcd::newSection(const std::string &title, bool text)
{
    auto section = std::make_unique<CGcdData>();
    section->m_strHeader = title;
    section->m_bText = text ? 1 : 0;
    common::GcdTitle parsed = common::parseGcdTitle(title);
    section->m_bAverage = parsed.averaged;
    m_bHasAverage = m_bHasAverage || parsed.averaged;
    section->m_strName = std::move(parsed.name);
    section->m_nFilesAveraged = parsed.filesAveraged;
    if (!text)
        section->m_arDims = std::move(parsed.dims);
    section->MakeKey();
    return section;
}

bool CGcd::ReadTextSection(std::string &title)
{
    auto section = newSection(title, true);
    common::readGcdTextBody(*m_file.lines, section->m_arLines);
    m_arSections.push_back(std::move(section));
    std::string_view next;
    const bool more = m_file.lines->nextTitle(next);
    title = std::string(more ? next : std::string_view());
    return more;
}

bool CGcd::ReadNumericSection(std::string &title)
{
    auto section = newSection(title, false);
    // D follows from the title alone: a title that promises more columns than can be read is
    // refused before anything is sized by it.
    const std::uint64_t valuesPerRow =
        common::gcdValuesPerRow(section->m_arDims, section->m_bAverage);
    if (valuesPerRow > common::gcdMaxValuesPerRow) {
        m_strFailure = common::gcdTooManyValuesText(title, valuesPerRow);
        return false;
    }
    common::GcdNumericBody body;
    body.values.reserve(1024);
    body.lines.reserve(1024);
    // Cancel is polled after stored value lines 1501, 3001, 4501, ...
    int counter = linesPerPoll;
    const auto poll = [&](std::size_t) {
        if (counter-- > 0)
            return true;
        m_bCancelled = m_progress->isProgressCancelled();
        counter = linesPerPoll - 1;
        if (!m_bCancelled)
            setProgressPos();
        return !m_bCancelled;
    };
    const bool complete = common::readGcdNumericBody(*m_file.lines, body, poll);
    section->m_arLines = std::move(body.lines);
    section->m_arLines.shrink_to_fit();
    section->m_bReal = body.real;
    if (!complete) {
        m_arSections.push_back(std::move(section));
        return false;
    }
    if (body.values.size() / valuesPerRow > std::uint64_t(INT_MAX)) {
        m_strFailure = platform::formatv("The section %s holds more rows than can be read", title);
        return false;
    }
    section->m_nValuesPerRow = static_cast<int>(valuesPerRow);
    // Rows follow each other in the stream; the section keeps each column contiguous.
    section->m_nRows = static_cast<int>(
        common::gcdColumnsFromStream(body.values, valuesPerRow, section->m_pValues));
    body.values = std::vector<float>();
    section->CalcRanges();
    m_arSections.push_back(std::move(section));
    std::string_view next;
    const bool more = m_file.lines->nextTitle(next);
    title = std::string(more ? next : std::string_view());
    return more;
}

bool CGcd::RemoveSection(unsigned index)
{
    if (index >= m_arSections.size())
        return false;
    m_arSections[index]->FreeData();
    m_arSections.erase(m_arSections.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

int CGcd::SplitString(std::string_view text, std::vector<std::string> &pieces,
                      std::string_view delimiters)
{
    pieces.clear();
    for (const std::string_view piece : common::splitGcdText(text, delimiters))
        pieces.emplace_back(piece);
    return static_cast<int>(pieces.size());
}

void CGcd::SplitAverageCount(std::string &namePart, std::uint8_t &count)
{
    common::splitAverageCount(namePart, count);
}

std::string CGcd::RemoveBlanksBeforeDash(std::string_view text)
{
    return common::removeBlanksBeforeDash(text);
}

} // namespace stavlo
