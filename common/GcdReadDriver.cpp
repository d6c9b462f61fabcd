// The read walk shared by the readers of DST/GCD files.
#include "common/GcdReadDriver.h"

#include "platform/base/FileIO.h"
#include "platform/base/Message.h"
#include "platform/base/NumberText.h"
#include "platform/base/Progress.h"

#include <climits>
#include <cstdint>
#include <new>

namespace common {

namespace {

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

GcdReadDriver::GcdReadDriver(platform::ProgressSink &progress, const GcdReadStyle &readStyle)
    : style(readStyle), m_progress(&progress)
{}

void GcdReadDriver::load(std::string bytes)
{
    m_bytes = std::move(bytes);
    m_lines.emplace(m_bytes);
}

void GcdReadDriver::release()
{
    m_lines.reset();
    m_bytes = std::string();
}

bool GcdReadDriver::checkHeader()
{
    m_lines.emplace(m_bytes);
    std::string_view line;
    return m_lines->readHeaderLine(line) && isGcdHeaderLine(line);
}

bool GcdReadDriver::readSections(GcdReadStorage &storage)
{
    m_cancelled = false;
    m_failure.clear();
    m_lines.emplace(m_bytes);
    GcdLineScanner &lines = *m_lines;
    std::string_view line;
    if (!lines.readHeaderLine(line))
        return true;
    storage.gcdHeader(line);

    if (!style.quiet) {
        const std::uint64_t length = m_bytes.size();
        for (m_progressShift = 0; (length >> m_progressShift) > std::uint64_t(INT_MAX);)
            ++m_progressShift;
        m_progress->beginProgress(0, static_cast<int>(length >> m_progressShift), 1,
                                  style.showCancel, "");
    }
    const ProgressScope progress(*m_progress, !style.quiet);
    std::string title;
    bool more = nextTitle(title);
    while (more) {
        if (!style.quiet) {
            m_cancelled = m_progress->isProgressCancelled();
            if (m_cancelled)
                return false;
            m_progress->setProgressText(platform::formatv("Reading  %s", title));
            setProgressPos();
        }
        more = gcdTitleKind(title) == GcdSectionKind::Text ? readTextSection(title, storage)
                                                           : readNumericSection(title, storage);
    }
    return !m_cancelled && m_failure.empty();
}

bool GcdReadDriver::readFile(GcdReadStorage &storage, std::string_view fileName)
{
    try {
        return readSections(storage);
    } catch (const std::bad_alloc &) {
        m_failure = platform::formatv("Not enough memory to read DST file %s", fileName);
        return false;
    }
}

bool GcdReadDriver::nextTitle(std::string &title)
{
    std::string_view next;
    const bool more = m_lines->nextTitle(next);
    title = std::string(more ? next : std::string_view());
    return more;
}

void GcdReadDriver::setProgressPos()
{
    m_progress->setProgressPos(static_cast<int>(m_lines->position() >> m_progressShift));
}

bool GcdReadDriver::readTextSection(std::string &title, GcdReadStorage &storage)
{
    GcdTitle parsed = parseGcdTitle(title);
    std::vector<std::string> body;
    readGcdTextBody(*m_lines, body);
    storage.gcdTextSection(title, parsed, body);
    return nextTitle(title);
}

bool GcdReadDriver::readNumericSection(std::string &title, GcdReadStorage &storage)
{
    GcdTitle parsed = parseGcdTitle(title);
    // D follows from the title alone: a title that promises more columns than can be read is
    // refused before anything is sized by it.
    const std::uint64_t valuesPerRow = gcdValuesPerRow(parsed.dims, parsed.averaged);
    if (valuesPerRow > gcdMaxValuesPerRow) {
        m_failure = gcdTooManyValuesText(title, valuesPerRow);
        return false;
    }
    GcdNumericBody body;
    body.values.reserve(1024);
    body.lines.reserve(1024);
    std::size_t nextPoll = style.firstPoll;
    const auto poll = [&](std::size_t stored) {
        if (stored != nextPoll)
            return true;
        nextPoll += style.pollInterval;
        m_cancelled = m_progress->isProgressCancelled();
        if (!m_cancelled)
            setProgressPos();
        return !m_cancelled;
    };
    const bool complete =
        style.quiet ? readGcdNumericBody(*m_lines, body) : readGcdNumericBody(*m_lines, body, poll);
    if (!complete) {
        storage.gcdNumericSection(title, parsed, body, valuesPerRow, false);
        return false;
    }
    if (body.values.size() / valuesPerRow > std::uint64_t(INT_MAX)) {
        m_failure = platform::formatv("The section %s holds more rows than can be read", title);
        return false;
    }
    storage.gcdNumericSection(title, parsed, body, valuesPerRow, true);
    return nextTitle(title);
}

bool openGcdFile(const std::string &path, platform::MessageSink &messages,
                 const std::function<bool(std::string)> &open,
                 std::filesystem::file_time_type &modified)
{
    std::string bytes;
    if (platform::readWholeFile(path, bytes) != platform::FileError::None) {
        messages.show(platform::formatv("Could not open DST file %s", path),
                      platform::MessageIcon::Warning, platform::MessageButtons::Ok);
        return false;
    }
    if (!open(std::move(bytes)))
        return false;
    std::error_code error;
    const auto time = std::filesystem::last_write_time(path, error);
    if (!error)
        modified = time;
    return true;
}

} // namespace common
