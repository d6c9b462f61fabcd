// One event of the header event block (header words 150-234).
#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace kestrum {

class CEvent
{
public:
    CEvent() = default;
    // labelBytes: the label's 4 bytes as read from the header (empty for an event made here).
    CEvent(std::string label, float time, int frame, std::uint8_t display,
           std::string labelBytes = {})
        : m_strLabel(std::move(label)), m_fTime(time), m_nFrame(frame), m_bDisplay(display),
          m_strLabelBytes(std::move(labelBytes))
    {}

    // At most 4 characters when read or set.
    const std::string &GetLabel() const { return m_strLabel; }
    void SetLabel(const std::string &label) { m_strLabel = label.substr(0, 4); }
    // Seconds.
    float GetTime() const { return m_fTime; }
    void SetTime(float time) { m_fTime = time; }
    // ceil(time x frame rate + 1) when read from a file or added.
    int GetFrame() const { return m_nFrame; }
    // The display flag, kept as given.
    std::uint8_t GetDisplay() const { return m_bDisplay; }
    void SetDisplay(std::uint8_t display) { m_bDisplay = display; }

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

private:
    std::string m_strLabel;
    float m_fTime = 0.0f;
    int m_nFrame = 0;
    std::uint8_t m_bDisplay = 0;
    // A label that nobody changed is written back with the bytes read, zero padding included.
    std::string m_strLabelBytes;
};

} // namespace kestrum
