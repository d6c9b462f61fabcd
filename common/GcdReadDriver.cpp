// The read walk shared by the readers of DST/GCD files.
#include "common/GcdReadDriver.h"

#include "common/GcdProgressScope.h"

#include "platform/base/FileIO.h"
#include "platform/base/Message.h"
#include "platform/base/NumberText.h"
#include "platform/base/Progress.h"
#include "platform/base/SampleArena.h"

#include <chrono>
#include <climits>
#include <cstdint>
#include <new>

#include <sys/stat.h>
#include <unistd.h>

namespace common {

GcdReadDriver::GcdReadDriver(platform::ProgressSink &progress, const GcdReadStyle &readStyle,
                             GcdBodyKeep keep)
    : style(readStyle), m_progress(&progress), m_keep(keep)
{}

GcdReadDriver::~GcdReadDriver()
{
    // Closes a descriptor still attached, so a driver destroyed after attach does not keep it
    // open.
    closeFile();
}

void GcdReadDriver::closeFile()
{
    // The scanner, built on the descriptor or on m_bytes, is dropped before either is replaced or
    // closed.
    m_lines.reset();
    m_lineArena.reset();
    // Reset so that the next file's lineArena() sizes a block by that file's own size.
    m_lineArenaTried = false;
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_size = 0;
}

void GcdReadDriver::load(std::string bytes)
{
    closeFile();
    // The old scanner was dropped by closeFile before these bytes replace the ones it viewed.
    m_bytes = std::move(bytes);
    m_lines.emplace(std::string_view(m_bytes));
}

void GcdReadDriver::attach(int fd, std::uint64_t size)
{
    closeFile();
    // Frees bytes from an earlier load; from here on the size comes from m_size, since m_fd is at
    // least 0.
    m_bytes = std::string();
    m_fd = fd;
    m_size = size;
    // The scanner reads the descriptor itself, never more than gcdMaxFileBytes.
    m_lines.emplace(fd, gcdMaxFileBytes);
}

void GcdReadDriver::release()
{
    closeFile();
    m_bytes = std::string();
    // A new body drops the blocks kept from section to section, not just their contents.
    m_body = GcdNumericBody();
}

GcdLineScanner &GcdReadDriver::lines()
{
    // After release the scanner is rebuilt over the now empty bytes; rewinding lets checkHeader
    // and readSections each start from the header line.
    if (!m_lines)
        m_lines.emplace(std::string_view(m_bytes));
    m_lines->rewind();
    return *m_lines;
}

bool GcdReadDriver::checkHeader()
{
    std::string_view line;
    return lines().readHeaderLine(line) && isGcdHeaderLine(line);
}

bool GcdReadDriver::readSections(GcdReadStorage &storage)
{
    m_cancelled = false;
    m_failure.clear();
    GcdLineScanner &scanner = lines();
    std::string_view line;
    if (!scanner.readHeaderLine(line))
        return !scanner.failed();
    storage.gcdHeader(line);

    // Ended on every way out, a begin that ran out of memory part-way too.
    const GcdProgressScope progress(*m_progress, !style.quiet);
    if (!style.quiet) {
        const std::uint64_t length = m_fd >= 0 ? m_size : m_bytes.size();
        // The shift halves the length until it fits an int: the largest file, 4294967296 bytes,
        // takes shift 2, giving 1073741824.
        for (m_progressShift = 0; (length >> m_progressShift) > std::uint64_t(INT_MAX);)
            ++m_progressShift;
        m_progress->beginProgress(0, static_cast<int>(length >> m_progressShift), 1,
                                  style.showCancel, "");
    }
    std::string title;
    bool more = nextTitle(title);
    while (more) {
        if (!style.quiet) {
            // Polled once per section here; a numeric body also polls between its lines.
            m_cancelled = m_progress->isProgressCancelled();
            if (m_cancelled)
                return false;
            m_progress->setProgressText(platform::formatv("Reading  %s", title));
            setProgressPos();
        }
        // Each section reader leaves the next title line in title, and returns false when there is
        // none or the read must stop.
        more = gcdTitleKind(title) == GcdSectionKind::Text ? readTextSection(title, storage)
                                                           : readNumericSection(title, storage);
    }
    // A scanner that failed part-way through the file makes the read false even with no failure
    // text.
    return !m_cancelled && m_failure.empty() && !scanner.failed();
}

bool GcdReadDriver::readFile(GcdReadStorage &storage, std::string_view fileName)
{
    try {
        const bool read = readSections(storage);
        // Only a scanner failure with no other stated cause is reported as a file that could not
        // be opened.
        if (readFailed() && !m_cancelled && m_failure.empty())
            m_failure = gcdCouldNotOpenText(fileName);
        return read;
    } catch (const std::bad_alloc &) {
        m_failure = gcdNoMemoryToReadText(fileName);
        return false;
    }
}

bool GcdReadDriver::nextTitle(std::string &title)
{
    std::string_view next;
    const bool more = m_lines->nextTitle(next);
    title.assign(more ? next : std::string_view());
    return more;
}

void GcdReadDriver::setProgressPos()
{
    // Scaled by the same shift as beginProgress, so the position stays within the range that was
    // begun.
    m_progress->setProgressPos(static_cast<int>(m_lines->position() >> m_progressShift));
}

bool GcdReadDriver::readTextSection(std::string &title, GcdReadStorage &storage)
{
    GcdTitle parsed = parseGcdTitle(title);
    GcdLines body;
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
    GcdNumericBody &body = m_body;
    body.clear();
    GcdLineScanner &scanner = *m_lines;
    std::size_t nextPoll = style.quiet ? 0 : style.firstPoll;
    std::string_view line;
    bool complete = true;
    while (scanner.nextBodyLine(line)) {
        if (!addGcdValueLine(line, body, m_keep) || body.storedLines != nextPoll)
            continue;
        nextPoll += style.pollInterval;
        m_cancelled = m_progress->isProgressCancelled();
        if (m_cancelled) {
            complete = false;
            break;
        }
        setProgressPos();
    }
    // The title is not moved on, so the storage sees the partial body and the read stops.
    if (!complete) {
        storage.gcdNumericSection(title, parsed, body, valuesPerRow, false);
        return false;
    }
    // Rows are whole rows only: 10 values at 3 per row give 3 rows.
    if (body.valueCount / valuesPerRow > std::uint64_t(INT_MAX)) {
        m_failure = platform::formatv("The section %s holds more rows than can be read", title);
        return false;
    }
    storage.gcdNumericSection(title, parsed, body, valuesPerRow, true);
    return nextTitle(title);
}

platform::FileError openGcdFile(const std::string &path, int &fd, std::uint64_t &size)
{
    // Cleared first, so every failed return leaves fd at -1 and size at 0.
    fd = -1;
    size = 0;
    int opened = -1;
    if (const platform::FileError e = platform::openRegularFile(path, opened);
        e != platform::FileError::None)
        return e;
    struct stat st
    {
    };
    if (::fstat(opened, &st) != 0) {
        ::close(opened);
        return platform::FileError::ReadFailed;
    }
    // The size is taken from the opened descriptor, so it is the size of the file that will be
    // read.
    if (static_cast<std::uint64_t>(st.st_size) > gcdMaxFileBytes) {
        ::close(opened);
        return platform::FileError::TooLarge; // refused before anything is read
    }
    fd = opened;
    size = static_cast<std::uint64_t>(st.st_size);
    return platform::FileError::None;
}

const std::shared_ptr<platform::SampleArena> &GcdReadDriver::lineArena()
{
    // One try per attached or loaded file: a skipped or failed block is not tried again until
    // closeFile.
    if (!m_lineArenaTried) {
        m_lineArenaTried = true;
        const std::uint64_t size = m_fd >= 0 ? m_size : m_bytes.size();
        // A smaller source gets no arena, and the returned pointer is empty.
        if (size >= platform::kSampleArenaThreshold) {
            try {
                // Packed value lines take at most the bytes they were read from.
                m_lineArena = platform::SampleArena::Create(static_cast<std::size_t>(size));
            } catch (const std::bad_alloc &) {
                // The lines go to blocks of their own.
            }
        }
    }
    return m_lineArena;
}

std::string gcdCouldNotOpenText(std::string_view path)
{
    return platform::formatv("Could not open DST file %s", path);
}

std::string gcdNoMemoryToReadText(std::string_view path)
{
    return platform::formatv("Not enough memory to read DST file %s", path);
}

std::optional<std::filesystem::file_time_type> GcdReadDriver::fileModifiedTime() const
{
    struct stat st
    {
    };
    // Bytes held in memory have no descriptor and so no time.
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0)
        return std::nullopt;
    using namespace std::chrono;
    // The change time keeps its nanoseconds and goes through the system clock to file_clock.
    const sys_time<nanoseconds> changed{seconds(st.st_mtim.tv_sec) +
                                        nanoseconds(st.st_mtim.tv_nsec)};
    return file_clock::from_sys(changed);
}

} // namespace common
