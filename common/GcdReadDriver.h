// Walking a DST/GCD file as every reader of the format does: the header line, then each section
// title and body in file order, with progress, Cancel polls and the checks on values per row and
// rows. What a section becomes is left to the storage each program supplies.
#pragma once

#include "common/GcdGrammar.h"
#include "common/GcdLineScanner.h"
#include "common/GcdSectionBody.h"

#include "platform/base/FileIO.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class MessageSink;
class ProgressSink;
class SampleArena;
} // namespace platform

namespace common {

// How one program shows a read.
struct GcdReadStyle
{
    bool quiet = false;     // no progress shown and no Cancel polled
    bool showCancel = true; // the progress offers Cancel
    // Cancel is polled after stored value line firstPoll of a numeric body (1-based), then
    // after every pollInterval more.
    std::size_t firstPoll = 1501;
    std::size_t pollInterval = 1500;
};

// Where the sections go as they are read.
class GcdReadStorage
{
public:
    // The header line: the storage drops the sections it held.
    virtual void gcdHeader(std::string_view header) = 0;
    virtual void gcdTextSection(const std::string &title, GcdTitle &parsed, GcdLines &lines) = 0;
    // complete is false when Cancel stopped the read inside the body (body holds what was read).
    // The body is the reader's own, reused for the next section: the storage copies what it
    // keeps.
    virtual void gcdNumericSection(const std::string &title, GcdTitle &parsed, GcdNumericBody &body,
                                   std::size_t valuesPerRow, bool complete) = 0;

protected:
    ~GcdReadStorage() = default;
};

class GcdReadDriver
{
public:
    GcdReadDriver(platform::ProgressSink &progress, const GcdReadStyle &style,
                  GcdBodyKeep keep = {});
    ~GcdReadDriver();
    GcdReadDriver(const GcdReadDriver &) = delete;
    GcdReadDriver &operator=(const GcdReadDriver &) = delete;

    // Reads the bytes held in memory; release() drops them.
    void load(std::string bytes);
    // Reads the open file fd (a regular file, read from its start in blocks, never held whole);
    // the driver closes it at release() or at the next load or attach.
    void attach(int fd, std::uint64_t size);
    void release();
    // The first line of the bytes is a DST/GCD header line.
    bool checkHeader();
    // The header line and every section to storage. A shown progress is begun here and ended on
    // every way out. FALSE when the user cancelled or a section could not be read (failure()).
    bool readSections(GcdReadStorage &storage);
    // readSections, where running out of memory stops the read as a failure: "Not enough memory
    // to read DST file <fileName>", and a file that cannot be read to its end as "Could not open
    // DST file <fileName>".
    bool readFile(GcdReadStorage &storage, std::string_view fileName);
    // One section; title holds its title line, and on return the line that ended it (empty at
    // the end of the file). FALSE at the end of the file, when the user cancelled, or when the
    // section cannot be read.
    bool readTextSection(std::string &title, GcdReadStorage &storage);
    bool readNumericSection(std::string &title, GcdReadStorage &storage);

    // The attached file's time of last change, through its descriptor; none for bytes held in
    // memory or a file whose time cannot be had.
    std::optional<std::filesystem::file_time_type> fileModifiedTime() const;

    // What the next reads keep of numeric bodies.
    void setKeep(GcdBodyKeep keep) { m_keep = keep; }
    // Where the sections of a large file keep their value lines (GcdLines::keptCopy): one block
    // of huge pages as large as the file, made at the first call of a read; none for a small
    // file or where the block cannot be had.
    const std::shared_ptr<platform::SampleArena> &lineArena();

    bool cancelled() const { return m_cancelled; }
    // Reading the attached file failed before its end.
    bool readFailed() const { return m_lines && m_lines->failed(); }
    // Why the read stopped, when a section could not be read; empty otherwise.
    const std::string &failure() const { return m_failure; }

    GcdReadStyle style;

private:
    bool nextTitle(std::string &title);
    void setProgressPos();
    GcdLineScanner &lines();
    void closeFile();

    platform::ProgressSink *m_progress;
    GcdBodyKeep m_keep;
    std::string m_bytes;
    int m_fd = -1;
    std::uint64_t m_size = 0;
    std::optional<GcdLineScanner> m_lines;
    std::shared_ptr<platform::SampleArena> m_lineArena;
    bool m_lineArenaTried = false;
    // The body of the numeric section being read, its blocks kept from section to section.
    GcdNumericBody m_body;
    // Positions go to the progress bar divided by 2^m_progressShift, so files past 2 GB fit
    // its int range.
    int m_progressShift = 0;
    bool m_cancelled = false;
    std::string m_failure;
};

// The most bytes a DST/GCD file may have: a larger one is not opened.
inline constexpr std::uint64_t gcdMaxFileBytes = std::uint64_t(4) << 30;

// Opens path for reading: a regular file of at most gcdMaxFileBytes, once no in-place save of it
// is under way (Busy when one still is after as long as a save waits for another). The caller
// hands file.duplicate() to GcdReadDriver::attach, and after the read asks file.steady().
platform::FileError openGcdFile(const std::string &path, platform::FileReader &file);

// "Could not open DST file <path>".
std::string gcdCouldNotOpenText(std::string_view path);
// "<path> is being saved by another program".
std::string gcdBeingSavedText(std::string_view path);
// "Not enough memory to read DST file <path>".
std::string gcdNoMemoryToReadText(std::string_view path);

} // namespace common
