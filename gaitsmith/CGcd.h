// One DST/GCD file as Gaitsmith reads it to list, check, export and average its variables, and
// writes it back section by section, line for line.
#pragma once

#include "common/GcdColumnsFile.h"
#include "common/GcdDocument.h"
#include "gaitsmith/CGcdData.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class MessageSink;
class ProgressSink;
} // namespace platform

namespace gaitsmith {

class CGcd final : public common::GcdFileState<CGcdData>,
                   private common::GcdDocument<CGcd, CGcdData, common::GcdValueLayout::Stream>
{
public:
    explicit CGcd(platform::MessageSink &messages, platform::ProgressSink &progress);
    CGcd();
    CGcd(const CGcd &) = delete;
    CGcd &operator=(const CGcd &) = delete;
    ~CGcd();

    // Reads the file GetFileName names whole; on FALSE the object holds no sections.
    bool Open();
    // The same from bytes already in memory (the file name only names the file).
    bool Open(std::string bytes);
    // Open, keeping of each numeric section its values and rows but not its value lines, which
    // is all the averaging reads of them (GetValueText of such a section gives a single blank).
    bool OpenValues();
    void Close();
    // Some section's title line equals title, compared without regard to case.
    bool FindSection(std::string_view title) const;
    // Writes the header line and every section as held; the file that was at path is replaced
    // only once all of it was written. On success the file name becomes path.
    bool Save(const std::string &path);

    static int SplitString(std::string_view text, std::vector<std::string> &pieces,
                           std::string_view delimiters);

    // Reading shows progress when not quiet; quiet is the default.
    void SetQuiet(bool quiet) { m_bQuiet = quiet; }

private:
    friend class common::GcdDocument<CGcd, CGcdData, common::GcdValueLayout::Stream>;

    platform::ProgressSink *m_progress;
    bool m_bQuiet = true;
};

} // namespace gaitsmith
