// Look-ups by name, and the events and gait cycles found at the end of every read.
#include "strideko/CSKXls.h"

#include "strideko/SKNames.h"
#include "strideko/SKNumbers.h"

#include "platform/base/AsciiText.h"

#include <algorithm>
#include <utility>

namespace strideko {

namespace {
// Above this many events the exchange sort (quadratic) gives way to a stable sort: both order
// by frame, and only the order among events of one frame can differ, which no look-up sees.
constexpr std::size_t kExchangeSortLimit = 2048;
} // namespace

// Out-of-range indices give nullptr, so GetColumn(FindColumn(...)) yields null when the find
// returns -1.
const CSKData *CSKXls::GetColumn(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_arColumns.size()))
        return nullptr;
    return m_arColumns[static_cast<std::size_t>(index)].get();
}

CSKData *CSKXls::GetColumn(int index)
{
    return const_cast<CSKData *>(std::as_const(*this).GetColumn(index));
}

const CSKHeader *CSKXls::GetHeaderRow(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_arHeaderRows.size()))
        return nullptr;
    return m_arHeaderRows[static_cast<std::size_t>(index)].get();
}

// Both names pass through NormalizeName and compare case-insensitively. A column with no side
// prefix matches any side, and the first match in column order wins, so an unsided "GRF_VRT"
// listed before "R_GRF_VRT" is returned for side 2.
int CSKXls::FindColumn(std::string_view name, int side) const
{
    const std::string wanted = NormalizeName(name);
    for (std::size_t i = 0; i < m_arColumns.size(); ++i) {
        const CSKData &column = *m_arColumns[i];
        const int columnSide = column.GetSide();
        if ((columnSide == 0 || columnSide == side) &&
            platform::equalNoCase(NormalizeName(column.GetBaseName()), wanted))
            return static_cast<int>(i);
    }
    return -1;
}

int CSKXls::FindHeaderRow(std::string_view name) const
{
    const std::string wanted = NormalizeName(name);
    for (std::size_t i = 0; i < m_arHeaderRows.size(); ++i) {
        if (platform::equalNoCase(NormalizeName(m_arHeaderRows[i]->m_strName), wanted))
            return static_cast<int>(i);
    }
    return -1;
}

// Unlike FindHeaderRow, the base name is compared without NormalizeName, and the side comes from
// the first letter alone.
int CSKXls::FindHeaderRowBySide(std::string_view name, int side) const
{
    for (std::size_t i = 0; i < m_arHeaderRows.size(); ++i) {
        const CSKHeader &header = *m_arHeaderRows[i];
        const int headerSide = header.GetSide();
        if ((headerSide == 0 || headerSide == side) &&
            platform::equalNoCase(header.GetBaseName(), name))
            return static_cast<int>(i);
    }
    return -1;
}

// The binary search relies on m_arEvents being sorted by frame, which sortEvents ensures. The
// range is inclusive at both ends; with frames 10, 20, 30, from 15 and to 30, the scan starts at
// 20 and can return 20 or 30.
int CSKXls::FindEvent(int from, int to, int type, int side) const
{
    auto it = std::lower_bound(m_arEvents.begin(), m_arEvents.end(), from,
                               [](const CSKEvents &e, int frame) { return e.m_nFrame < frame; });
    for (; it != m_arEvents.end() && it->m_nFrame <= to; ++it) {
        if (it->m_nType == type && it->m_nSide == side)
            return it->m_nFrame;
    }
    return -1;
}

void CSKXls::BuildEvents()
{
    struct LookUp
    {
        const char *name;
        std::uint8_t side;
        std::uint8_t type;
    };
    // Each entry pairs a base name with a side, e.g. "HS" with side 1 matches a row named "LHS" or
    // "L_HS".
    static constexpr LookUp kLookUps[] = {{"HS", 1, 1}, {"TO", 1, 2}, {"HS", 2, 1}, {"TO", 2, 2}};
    m_arEvents.clear();
    for (const LookUp &lookUp : kLookUps) {
        const CSKHeader *header = GetHeaderRow(FindHeaderRowBySide(lookUp.name, lookUp.side));
        if (!header)
            continue;
        // Every field of the row becomes an event, with no check that it holds a number.
        for (const std::string &value : header->m_arValues)
            m_arEvents.push_back({LeadingInt(value), lookUp.side, lookUp.type});
    }
    // Sorting has to follow the pushes, since they arrive grouped by look-up rather than by frame.
    sortEvents();
}

void CSKXls::sortEvents()
{
    if (m_arEvents.size() > kExchangeSortLimit) {
        std::stable_sort(
            m_arEvents.begin(), m_arEvents.end(),
            [](const CSKEvents &a, const CSKEvents &b) { return a.m_nFrame < b.m_nFrame; });
        return;
    }
    // For each i, any later event with a smaller frame is swapped in, so position i ends up
    // holding the smallest remaining frame; equal frames can change their order.
    for (std::size_t i = 0; i < m_arEvents.size(); ++i) {
        for (std::size_t j = i + 1; j < m_arEvents.size(); ++j) {
            if (m_arEvents[j].m_nFrame < m_arEvents[i].m_nFrame)
                std::swap(m_arEvents[i], m_arEvents[j]);
        }
    }
}

void CSKXls::BuildCycles()
{
    static constexpr const char *kHeelStrike[2] = {"LHS", "RHS"};
    static constexpr const char *kToeOff[2] = {"LTO", "RTO"};
    for (int s = 0; s < 2; ++s) {
        m_arCycles[s].clear();
        // Side s + 1 is 1 left or 2 right. Without a GRF_VRT column no cycle gets m_bContact or
        // m_bSelected.
        const CSKData *grf = GetColumn(FindColumn("GRF_VRT", s + 1));
        const CSKHeader *heel = GetHeaderRow(FindHeaderRow(kHeelStrike[s]));
        const CSKHeader *toe = GetHeaderRow(FindHeaderRow(kToeOff[s]));
        // Both the heel-strike and toe-off rows are needed; without them this side keeps no
        // cycles.
        if (!heel || !toe)
            continue;
        // nextContact[r]: first row at or after r where the force is above 0 (m_nRows: none),
        // so each cycle's contact test costs one look-up.
        std::vector<int> nextContact;
        if (grf) {
            // The extra slot at m_nRows is the sentinel that row m_nRows - 1 reads. With 5 rows
            // and force above 0 only at rows 1 and 3, nextContact is [1, 1, 3, 3, 5, 5].
            nextContact.assign(static_cast<std::size_t>(m_nRows) + 1, m_nRows);
            for (int r = m_nRows - 1; r >= 0; --r) {
                float value = 0.0f;
                const bool contact = grf->GetValue(r, value) && value > 0.0f;
                nextContact[static_cast<std::size_t>(r)] =
                    contact ? r : nextContact[static_cast<std::size_t>(r) + 1];
            }
        }
        // Cycle m runs from heel strike m to heel strike m + 1 and takes the toe-off at the same
        // position m.
        for (int m = 0; m + 1 < heel->GetCount(); ++m) {
            const std::string a = heel->GetValue(m);
            const std::string b = heel->GetValue(m + 1);
            // An empty heel strike skips the pair, but m_nPair still records m, so later cycles
            // keep their header positions.
            if (a.empty() || b.empty())
                continue;
            const std::string t = toe->GetValue(m);
            CSKCycles cycle;
            cycle.m_nStart = LeadingInt(a);
            cycle.m_nEnd = LeadingInt(b);
            cycle.m_nToeOff = t.empty() ? -1 : LeadingInt(t);
            cycle.m_nPair = m;
            // Cycles with either end outside the rows read are dropped; the toe-off is not
            // range-checked.
            if (cycle.m_nStart < 0 || cycle.m_nStart >= m_nRows || cycle.m_nEnd < 0 ||
                cycle.m_nEnd >= m_nRows)
                continue;
            // Contact means some force above 0 at a row in [start, end). Using the array above,
            // start 2 and end 4 give nextContact[2] = 3 < 4, which is contact; start 4 and end 5
            // give 5, which is not.
            if (grf && cycle.m_nEnd > cycle.m_nStart &&
                nextContact[static_cast<std::size_t>(cycle.m_nStart)] < cycle.m_nEnd) {
                cycle.m_bContact = true;
                cycle.m_bSelected = true;
            }
            m_arCycles[s].push_back(cycle);
        }
    }
}

} // namespace strideko
