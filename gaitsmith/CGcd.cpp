// Reading a DST/GCD file into Gaitsmith's sections, quietly or with progress, and writing the
// sections back line for line.
#include "gaitsmith/CGcd.h"

#include "common/GcdGrammar.h"
#include "common/GcdSave.h"
#include "platform/base/FileIO.h"
#include "platform/base/Message.h"
#include "platform/base/Progress.h"

#include <new>
#include <utility>

namespace gaitsmith {

namespace {

// Progress without Cancel; when shown, Cancel is still polled before each section and after
// value lines 1500, 3000, 4500, ... of a numeric section.
common::GcdReadStyle readStyle(bool quiet)
{
    common::GcdReadStyle style;
    style.quiet = quiet;
    style.showCancel = false;
    style.firstPoll = 1500;
    style.pollInterval = 1500;
    return style;
}

// The value lines as text; their values are converted when first asked for.
constexpr common::GcdBodyKeep keepTextLines{.lines = true, .values = false};

} // namespace

CGcd::CGcd(platform::MessageSink &messages, platform::ProgressSink &progress)
    : GcdDocument(messages, progress, readStyle(true), {.closeOnBadHeader = true}, keepTextLines),
      m_progress(&progress)
{}

CGcd::CGcd() : CGcd(platform::silentMessages(), platform::silentProgress()) {}

CGcd::~CGcd()
{
    Close();
}

bool CGcd::Open()
{
    // Not while another program is saving it (the user is told).
    bool busy = false;
    if (!openWhole([this, &busy] {
            busy = platform::recoverBeforeUse(GetFileName(), *m_messages) ==
                   platform::SaveRecovery::Busy;
            return true;
        }) ||
        busy)
        return false;
    m_reader.style = readStyle(m_bQuiet);
    return openFile();
}

bool CGcd::OpenValues()
{
    m_reader.setKeep({.lines = false, .values = true});
    const bool opened = Open();
    m_reader.setKeep(keepTextLines);
    return opened;
}

bool CGcd::Open(std::string bytes)
{
    m_reader.style = readStyle(m_bQuiet);
    return openBytes(std::move(bytes));
}

void CGcd::Close()
{
    closeSections();
}

bool CGcd::FindSection(std::string_view title) const
{
    for (const auto &section : GetSections()) {
        if (common::gcdEqualNoCase(section->GetHeader(), title))
            return true;
    }
    return false;
}

bool CGcd::Save(const std::string &path)
{
    // Running out of memory fails the save whole: the old file, the sections and the file's
    // name stay as they were.
    std::string savedName;
    try {
        platform::recoverBeforeUse(path, *m_messages);
        savedName = path;
        if (!common::saveGcdFile(
                path, GetHeader(), GetSections().size(),
                [this](std::size_t i) -> const std::string & {
                    return GetSections()[i]->GetHeader();
                },
                [this](std::size_t i, std::string &out) { GetSections()[i]->Write(out); },
                *m_messages, *m_progress))
            return false;
    } catch (const std::bad_alloc &) {
        showMessage(common::gcdNoMemoryToSaveText(path));
        return false;
    }
    SetFileName(std::move(savedName));
    return true;
}

int CGcd::SplitString(std::string_view text, std::vector<std::string> &pieces,
                      std::string_view delimiters)
{
    return CGcdData::SplitString(text, pieces, delimiters);
}

} // namespace gaitsmith
