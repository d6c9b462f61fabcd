// Reading a DST/GCD file into Gaitsmith's sections, quietly or with progress, and writing the
// sections back line for line.
#include "gaitsmith/CGcd.h"

#include "common/GcdGrammar.h"
#include "common/GcdKeywords.h"
#include "common/GcdSave.h"
#include "common/PathParts.h"
#include "platform/base/LineIO.h"
#include "platform/base/Message.h"
#include "platform/base/Progress.h"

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

} // namespace

CGcd::CGcd(platform::MessageSink &messages, platform::ProgressSink &progress)
    : m_messages(&messages), m_progress(&progress), m_reader(progress, readStyle(true))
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
    return common::openGcdFile(
        m_strFileName, *m_messages, [this](std::string bytes) { return Open(std::move(bytes)); },
        m_timeModified);
}

bool CGcd::Open(std::string bytes)
{
    Close();
    m_reader.load(std::move(bytes));
    m_bFileOpen = true;
    if (!m_reader.checkHeader()) {
        Close();
        showMessage("Selected file is not a GCD file");
        return false;
    }
    m_bGcd = common::gcdEqualNoCase(common::SplitPathExt(m_strFileName),
                                    common::GcdKeyword::gcdExtension);
    m_reader.style = readStyle(m_bQuiet);
    const bool read = m_reader.readFile(*this, m_strFileName);
    m_bCancelled = m_reader.cancelled();
    if (!read) {
        Close();
        if (!m_reader.failure().empty())
            showMessage(m_reader.failure());
        return false;
    }
    m_reader.release();
    m_bFileOpen = false;
    return true;
}

void CGcd::Close()
{
    m_reader.release();
    m_bFileOpen = false;
    while (!m_arSections.empty()) {
        m_arSections.back()->FreeData();
        m_arSections.pop_back();
    }
}

void CGcd::gcdHeader(std::string_view header)
{
    m_strHeader = std::string(header);
    m_arSections.clear();
    m_bHasAverage = false;
}

std::unique_ptr<CGcdData> CGcd::newSection(const std::string &title, common::GcdTitle &parsed)
{
    auto section = std::make_unique<CGcdData>();
    m_bHasAverage = m_bHasAverage || parsed.averaged;
    common::fillGcdSection(*section, title, parsed);
    return section;
}

void CGcd::gcdTextSection(const std::string &title, common::GcdTitle &parsed,
                          std::vector<std::string> &lines)
{
    auto section = newSection(title, parsed);
    section->m_arLines = std::move(lines);
    m_arSections.push_back(std::move(section));
}

void CGcd::gcdNumericSection(const std::string &title, common::GcdTitle &parsed,
                             common::GcdNumericBody &body, std::size_t valuesPerRow, bool complete)
{
    // A read cancelled inside the body keeps nothing of the section.
    if (!complete)
        return;
    auto section = newSection(title, parsed);
    // The values stay one stream in file order, as read.
    section->m_arLines = std::move(body.lines);
    section->m_arLines.shrink_to_fit();
    section->m_pValues = std::move(body.values);
    section->m_pValues.shrink_to_fit();
    section->m_bReal = body.real;
    section->m_nValuesPerRow = static_cast<int>(valuesPerRow);
    section->m_nRows = static_cast<int>(section->m_pValues.size() / valuesPerRow);
    m_arSections.push_back(std::move(section));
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
    if (!common::saveGcdFile(
            path, m_strHeader, m_arSections.size(),
            [this](std::size_t i) -> const std::string & { return m_arSections[i]->m_strHeader; },
            [this](std::size_t i, platform::LineWriter &lines) { m_arSections[i]->Write(lines); },
            *m_messages, *m_progress))
        return false;
    m_strFileName = path;
    return true;
}

int CGcd::SplitString(std::string_view text, std::vector<std::string> &pieces,
                      std::string_view delimiters)
{
    return CGcdData::SplitString(text, pieces, delimiters);
}

} // namespace gaitsmith
