// Walks the lines of a DST/GCD file: header, titles, section bodies.
#include "common/GcdLineScanner.h"

#include "common/GcdGrammar.h"

namespace common {

bool GcdLineScanner::readHeaderLine(std::string_view &line)
{
    while (m_lines.next(line)) {
        if (!line.empty())
            return true;
    }
    return false;
}

bool GcdLineScanner::nextTitle(std::string_view &title)
{
    if (m_hasPending) {
        m_hasPending = false;
        title = m_pending;
        return true;
    }
    std::string_view line;
    while (m_lines.next(line)) {
        if (isGcdTitleLine(line)) {
            title = line;
            return true;
        }
    }
    return false;
}

bool GcdLineScanner::nextBodyLine(std::string_view &line)
{
    if (m_hasPending)
        return false;
    while (m_lines.next(line)) {
        if (line.empty())
            continue;
        if (isGcdTitleLine(line)) {
            m_pending = line;
            m_hasPending = true;
            return false;
        }
        return true;
    }
    return false;
}

} // namespace common
