// Fuzzes filter lines: the input's first line is tried against a small built C3D model, alone and
// as a search's filter (which must agree), and the rest of it is matched as a wildcard pattern
// against the first line.
#include "seekwell/CC3d.h"
#include "seekwell/FilterLine.h"
#include "seekwell/MatchWildcard.h"
#include "seekwell/tests/CC3dTestAccess.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

seekwell::CC3d makeModel()
{
    seekwell::CC3d c3d;
    seekwell::CC3dTestAccess::SetHeaderCounts(c3d, 2, 1, 60.0f);
    seekwell::CParam labels;
    labels.m_strName = "LABELS";
    labels.m_nGroupNumber = 1;
    labels.m_nType = seekwell::PARAM_CHAR;
    labels.m_nElements = 3;
    labels.m_arStrings = {"LFHD", "R", "RHEE"};
    seekwell::CParam rate;
    rate.m_strName = "RATE";
    rate.m_nGroupNumber = 1;
    rate.m_nType = seekwell::PARAM_REAL;
    rate.m_nElements = 1;
    rate.m_pData = {0x42700000u}; // 60.0f
    seekwell::CC3dTestAccess::SetRecords(c3d, {{"POINT", false, -1, ""}}, {labels, rate},
                                         {seekwell::CEvent{}});
    return c3d;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const seekwell::CC3d c3d = makeModel();
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    const std::size_t end = input.find('\n');
    const std::string_view line = input.substr(0, std::min<std::size_t>(end, 1024));
    if (seekwell::PassesFilterLine(c3d, line) !=
        seekwell::SearchFilter({std::string(line)}).Passes(c3d))
        __builtin_trap();
    if (end != std::string_view::npos)
        seekwell::MatchWildcard(input.substr(end + 1, 1024), line);
    return 0;
}
