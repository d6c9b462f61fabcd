// What a DST/GCD section's title line says, as every program's section class holds it: the line
// itself, the name and its key, whether the section is text, its dimensions, and whether it is
// an average of how many files.
#pragma once

#include "common/GcdGrammar.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace common {

class GcdSectionTitle
{
public:
    // The title line: as read, or as the editor rebuilt it.
    const std::string &GetHeader() const { return m_strHeader; }
    const std::string &GetName() const { return m_strName; }
    // The letters A to Z of the name (MakeKey).
    const std::string &GetKey() const { return m_strKey; }
    bool IsText() const { return m_bText != 0; }
    const std::vector<std::uint16_t> &GetDims() const { return m_arDims; }
    bool IsAverage() const { return m_bAverage; }
    std::uint8_t GetFilesAveraged() const { return m_nFilesAveraged; }

    // The title line as read and the parts the grammar gave of it (taken from parsed), with the
    // key made from the name.
    void SetTitle(const std::string &titleLine, GcdTitle &parsed)
    {
        m_strHeader = titleLine;
        m_bText = parsed.kind == GcdSectionKind::Text ? 1 : 0;
        m_bAverage = parsed.averaged;
        m_strName = std::move(parsed.name);
        m_nFilesAveraged = parsed.filesAveraged;
        // Dimensions stay 16-bit, as the format has them: a dimension of 300 is 300, not 44. A
        // text title has none.
        m_arDims = std::move(parsed.dims);
        MakeKey();
    }
    // The key from the name.
    void MakeKey() { m_strKey = makeGcdKey(m_strName); }
    void SetHeader(std::string header) { m_strHeader = std::move(header); }
    void SetName(std::string name) { m_strName = std::move(name); }
    void SetText(bool text) { m_bText = text ? 1 : 0; }
    void SetDims(std::vector<std::uint16_t> dims) { m_arDims = std::move(dims); }
    void SetAverage(bool average, std::uint8_t filesAveraged)
    {
        m_bAverage = average;
        m_nFilesAveraged = filesAveraged;
    }

protected:
    ~GcdSectionTitle() = default;

    // Empties the dimensions, keeping their block for the next title.
    void clearDims() { m_arDims.clear(); }

private:
    std::string m_strHeader;
    std::string m_strName;
    std::string m_strKey;
    std::uint8_t m_bText = 0;
    std::vector<std::uint16_t> m_arDims;
    std::uint8_t m_nFilesAveraged = 0;
    bool m_bAverage = false;
};

} // namespace common
