// One event of the header event block (header words 150-234).
#pragma once

#include <cstdint>
#include <string>

namespace kestrum {

class CEvent
{
public:
    std::string m_strLabel;      // at most 4 characters when read or set
    float m_fTime = 0.0f;        // seconds
    int m_nFrame = 0;            // ceil(time x frame rate + 1) when read from a file
    std::uint8_t m_bDisplay = 0; // display flag, kept as given
    // The label's 4 bytes as read from the header (empty for an event made here): a label that
    // nobody changed is written back with them, zero padding included.
    std::string m_strLabelBytes{};

    // The bytes the header event block gets for this label: those read while the label is the
    // one they give, else the label cut to 4 characters and padded with blanks.
    std::string LabelBytes() const
    {
        if (m_strLabelBytes.size() == 4 &&
            m_strLabelBytes.substr(0, m_strLabelBytes.find('\0')) == m_strLabel)
            return m_strLabelBytes;
        std::string label = m_strLabel.substr(0, 4);
        label.resize(4, ' ');
        return label;
    }
};

} // namespace kestrum
