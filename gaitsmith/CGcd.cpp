// Reading a DST/GCD file into Gaitsmith's sections, quietly or with progress, and writing the
// sections back line for line.
#include "gaitsmith/CGcd.h"

#include "common/GcdGrammar.h"
#include "common/GcdKeywords.h"
#include "common/GcdSectionBody.h"
#include "common/PathParts.h"
#include "platform/base/Convert.h"
#include "platform/base/FileIO.h"
#include "platform/base/LineIO.h"
#include "platform/base/Message.h"
#include "platform/base/NumberText.h"
#include "platform/base/Progress.h"

#include <climits>
#include <new>

namespace gaitsmith {

namespace {

// Value lines between two Cancel polls inside a numeric section.
constexpr std::size_t linesPerPoll = 1500;

// Ends a progress display on every way out of a read that began one.
class ProgressScope
{
public:
    ProgressScope(platform::ProgressSink &progress, bool shown)
        : m_progress(progress), m_shown(shown)
    {}
    ~ProgressScope()
    {
        if (m_shown)
            m_progress.endProgress();
    }
    ProgressScope(const ProgressScope &) = delete;
    ProgressScope &operator=(const ProgressScope &) = delete;

private:
    platform::ProgressSink &m_progress;
    bool m_shown;
};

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
    m_file.rewind();
    m_bFileOpen = true;
    std::string_view header;
    if (!m_file.lines->readHeaderLine(header) || !common::isGcdHeaderLine(header)) {
        Close();
        showMessage("Selected file is not a GCD file");
        return false;
    }
    m_bGcd = common::gcdEqualNoCase(common::SplitPathExt(m_strFileName),
                                    common::GcdKeyword::gcdExtension);
    m_bCancelled = false;
    m_strFailure.clear();
    bool read = false;
    try {
        read = readSections();
    } catch (const std::bad_alloc &) {
        m_strFailure = platform::formatv("Not enough memory to read DST file %s", m_strFileName);
    }
    if (!read) {
        Close();
        if (!m_strFailure.empty())
            showMessage(m_strFailure);
        return false;
    }
    m_file = TextFile();
    m_bFileOpen = false;
    return true;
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

bool CGcd::readSections()
{
    m_file.rewind();
    common::GcdLineScanner &lines = *m_file.lines;
    std::string_view line;
    lines.readHeaderLine(line);
    m_strHeader = std::string(line);
    m_arSections.clear();
    m_bHasAverage = false;
    if (!m_bQuiet) {
        const std::uint64_t length = m_file.bytes.size();
        for (m_progressShift = 0; (length >> m_progressShift) > std::uint64_t(INT_MAX);)
            ++m_progressShift;
        m_progress->beginProgress(0, static_cast<int>(length >> m_progressShift), 1, false, "");
    }
    const ProgressScope progress(*m_progress, !m_bQuiet);
    std::string title;
    bool more = lines.nextTitle(line);
    if (more)
        title = std::string(line);
    while (more) {
        if (!m_bQuiet) {
            m_bCancelled = m_progress->isProgressCancelled();
            if (m_bCancelled)
                return false;
            m_progress->setProgressText(platform::formatv("Reading  %s", title));
            setProgressPos();
        }
        more = readSection(title);
    }
    return !m_bCancelled && m_strFailure.empty();
}

void CGcd::setProgressPos()
{
    m_progress->setProgressPos(static_cast<int>(m_file.lines->position() >> m_progressShift));
}

// One section; title becomes the title line that ended it. False at the end of the file, when
// the read was cancelled or when the section cannot be read.
bool CGcd::readSection(std::string &title)
{
    auto section = std::make_unique<CGcdData>();
    section->m_strHeader = title;
    common::GcdTitle parsed = common::parseGcdTitle(title);
    section->m_bText = parsed.kind == common::GcdSectionKind::Text ? 1 : 0;
    section->m_bAverage = parsed.averaged;
    m_bHasAverage = m_bHasAverage || parsed.averaged;
    section->m_strName = std::move(parsed.name);
    section->m_strKey = common::makeGcdKey(section->m_strName);
    section->m_nFilesAveraged = parsed.filesAveraged;
    // Dimensions stay 16-bit, as the format has them: a dimension of 300 is 300, not 44.
    section->m_arDims = std::move(parsed.dims);
    if (section->m_bText)
        common::readGcdTextBody(*m_file.lines, section->m_arLines);
    else if (!readNumericBody(*section))
        return false;
    m_arSections.push_back(std::move(section));
    std::string_view next;
    const bool more = m_file.lines->nextTitle(next);
    title = std::string(more ? next : std::string_view());
    return more;
}

bool CGcd::readNumericBody(CGcdData &section)
{
    // A title that promises more values per row than can be read is refused, as by the other
    // programs' readers.
    const std::uint64_t valuesPerRow =
        common::gcdValuesPerRow(section.m_arDims, section.m_bAverage);
    if (valuesPerRow > common::gcdMaxValuesPerRow) {
        m_strFailure = common::gcdTooManyValuesText(section.m_strHeader, valuesPerRow);
        return false;
    }
    common::GcdNumericBody body;
    body.values.reserve(1024);
    // Cancel is polled after value lines 1500, 3000, 4500, ...
    const auto poll = [this](std::size_t stored) {
        if (m_bQuiet || stored % linesPerPoll != 0)
            return true;
        m_bCancelled = m_progress->isProgressCancelled();
        if (!m_bCancelled)
            setProgressPos();
        return !m_bCancelled;
    };
    const bool complete = common::readGcdNumericBody(*m_file.lines, body, poll);
    if (complete && body.values.size() / valuesPerRow > std::uint64_t(INT_MAX)) {
        m_strFailure = platform::formatv("The section %s holds more rows than can be read",
                                         section.m_strHeader);
        return false;
    }
    section.m_arLines = std::move(body.lines);
    section.m_arLines.shrink_to_fit();
    section.m_pValues = std::move(body.values);
    section.m_pValues.shrink_to_fit();
    section.m_bReal = body.real;
    section.m_nValuesPerRow = static_cast<int>(valuesPerRow);
    section.m_nRows = static_cast<int>(section.m_pValues.size() / valuesPerRow);
    return complete;
}

bool CGcd::FindSection(std::string_view title) const
{
    for (const auto &section : m_arSections) {
        if (common::gcdEqualNoCase(section->m_strHeader, title))
            return true;
    }
    return false;
}

bool CGcd::Save(const std::string &path)
{
    platform::AtomicFile file;
    if (file.open(path) != platform::FileError::None) {
        showMessage(platform::formatv("Could not open (or create) %s for writing", path));
        return false;
    }
    platform::LineWriter lines;
    lines.writeLine(m_strHeader);
    bool written = file.write(lines.take());
    m_progress->beginProgress(0, platform::saturatingNarrow<int>(m_arSections.size()), 1, false,
                              "");
    for (std::size_t i = 0; written && i < m_arSections.size(); ++i) {
        const CGcdData &section = *m_arSections[i];
        m_progress->setProgressText("Saving : " + section.m_strHeader);
        section.Write(lines);
        written = file.write(lines.take());
        m_progress->stepProgress();
    }
    m_progress->endProgress();
    // A write that failed part-way (a full disk) or a failed rename leaves the old file as it
    // was; the temporary file is removed.
    const platform::FileError error = written ? file.commit() : file.error();
    if (!written || error != platform::FileError::None) {
        file.cancel();
        showMessage(
            platform::formatv("Could not write %s: %s", path, platform::fileErrorText(error)));
        return false;
    }
    m_strFileName = path;
    return true;
}

int CGcd::SplitString(std::string_view text, std::vector<std::string> &pieces,
                      std::string_view delimiters)
{
    return CGcdData::SplitString(text, pieces, delimiters);
}

} // namespace gaitsmith
