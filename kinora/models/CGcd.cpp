// Reading a DST/GCD file into sections: header test, text and numeric sections, progress.
#include "kinora/models/CGcd.h"

#include "common/GcdGrammar.h"
#include "common/GcdKeywords.h"
#include "platform/base/Message.h"
#include "platform/base/Progress.h"

namespace kinora {

namespace {

std::string_view extensionOf(std::string_view path)
{
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.find_last_of('.');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return {};
    return path.substr(dot);
}

} // namespace

// Progress with Cancel; Cancel is polled before each section and after value lines 1501,
// 3001, 4501, ... of a numeric section.
CGcd::CGcd(platform::MessageSink &messages, platform::ProgressSink &progress)
    : m_messages(&messages), m_reader(progress, common::GcdReadStyle{})
{}

CGcd::CGcd() : CGcd(platform::silentMessages(), platform::silentProgress()) {}

CGcd::~CGcd()
{
    Close();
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
    if (!CheckHeader()) {
        m_messages->show("Selected file is not a GCD file", platform::MessageIcon::Warning,
                         platform::MessageButtons::Ok);
        return false;
    }
    m_bGcd = common::gcdEqualNoCase(extensionOf(m_strFileName), common::GcdKeyword::gcdExtension);
    if (!readOpenFile()) {
        Close();
        if (!m_reader.failure().empty())
            m_messages->show(m_reader.failure(), platform::MessageIcon::Warning,
                             platform::MessageButtons::Ok);
        return false;
    }
    m_reader.release();
    m_bFileOpen = false;
    return true;
}

bool CGcd::readOpenFile()
{
    const bool read = m_reader.readFile(*this, m_strFileName);
    m_bCancelled = m_reader.cancelled();
    return read;
}

void CGcd::Close()
{
    if (m_bFileOpen) {
        m_reader.release();
        m_bFileOpen = false;
    }
    while (!m_arSections.empty()) {
        m_arSections.back()->FreeData();
        m_arSections.pop_back();
    }
}

bool CGcd::CheckHeader()
{
    return m_reader.checkHeader();
}

void CGcd::ReadSections()
{
    m_reader.readSections(*this);
    m_bCancelled = m_reader.cancelled();
}

bool CGcd::ReadTextSection(std::string &title)
{
    return m_reader.readTextSection(title, *this);
}

bool CGcd::ReadNumericSection(std::string &title)
{
    const bool more = m_reader.readNumericSection(title, *this);
    m_bCancelled = m_reader.cancelled();
    return more;
}

void CGcd::gcdHeader(std::string_view header)
{
    m_strHeader = std::string(header);
    m_arSections.clear();
    m_bHasAverage = false;
}

void CGcd::fillSection(CGcdData &section, const std::string &title, common::GcdTitle &parsed)
{
    m_bHasAverage = m_bHasAverage || parsed.averaged;
    common::fillGcdSection(section, title, parsed);
}

void CGcd::gcdTextSection(const std::string &title, common::GcdTitle &parsed,
                          std::vector<std::string> &lines)
{
    auto section = std::make_unique<CGcdData>();
    fillSection(*section, title, parsed);
    section->m_arLines = std::move(lines);
    m_arSections.push_back(std::move(section));
}

void CGcd::gcdNumericSection(const std::string &title, common::GcdTitle &parsed,
                             common::GcdNumericBody &body, std::size_t valuesPerRow, bool complete)
{
    auto section = std::make_unique<CGcdData>();
    fillSection(*section, title, parsed);
    section->m_arLines = std::move(body.lines);
    section->m_bReal = body.real;
    if (complete) {
        section->m_nValuesPerRow = static_cast<int>(valuesPerRow);
        section->m_arLines.shrink_to_fit();
        // Rows follow each other in the stream; the section keeps each column contiguous.
        section->m_nRows = static_cast<int>(
            common::gcdColumnsFromStream(body.values, valuesPerRow, section->m_pValues));
        body.values = std::vector<float>();
        section->CalcRanges();
    }
    m_arSections.push_back(std::move(section));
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

} // namespace kinora
