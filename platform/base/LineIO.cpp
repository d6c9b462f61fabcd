// Line reading over bytes with CR LF or LF endings.
#include "platform/base/LineIO.h"

namespace platform {

bool LineReader::next(std::string_view &line)
{
    while (m_pos < m_data.size()) {
        const std::size_t start = m_pos;
        const std::size_t lf = m_data.find('\n', start);
        if (lf == std::string_view::npos) {
            // A last line without "\n": it counts when not empty (a lone "\r" is cut like one
            // before "\n", so a file ending in CR does not grow a line of its own).
            m_pos = m_data.size();
            line = m_data.substr(start);
            if (!line.empty() && line.back() == '\r')
                line.remove_suffix(1);
            if (line.empty())
                return false;
            return true;
        }
        m_pos = lf + 1;
        line = m_data.substr(start, lf - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        return true;
    }
    line = {};
    return false;
}

} // namespace platform
