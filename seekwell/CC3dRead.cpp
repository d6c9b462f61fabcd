// Reading the header block, the header events and the parameter section of a C3D file, through
// the shared C3D block layer.
#include "seekwell/CC3d.h"

#include "seekwell/C3dPrefix.h"

#include "common/C3dHeader.h"
#include "common/C3dParameters.h"
#include "common/C3dSource.h"
#include "platform/base/AsciiText.h"
#include "platform/base/Convert.h"
#include "platform/base/Message.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <new>
#include <optional>

namespace seekwell {

namespace {

// The walk stores at most this many records and this many bytes of names, values and strings:
// a record's offset may point back into the record itself, so a hostile file could otherwise
// make the walk store the same bytes millions of times over. Real files hold a few hundred.
constexpr std::size_t kMaxRecords = 100000;
constexpr std::uint64_t kMaxStoredBytes = 64ull << 20;

// What the walk has met so far.
struct RecordWalk
{
    std::size_t records = 0;
    std::uint64_t storedBytes = 0;
};

// The element count: the product of the dimensions from the given one on (1 when there are
// none), formed in 16 bits as the count has always been, so (16,16,16,16) counts 0.
std::int16_t elementCount(const std::vector<std::uint8_t> &dims, std::size_t from)
{
    std::uint16_t product = 1;
    for (std::size_t i = from; i < dims.size(); ++i)
        product = static_cast<std::uint16_t>(product * dims[i]);
    return static_cast<std::int16_t>(product);
}

bool isNumeric(std::int8_t type)
{
    return type == PARAM_BYTE || type == PARAM_INTEGER || type == PARAM_REAL;
}

// The length of a character parameter's strings (the first dimension, 1 with none).
std::size_t stringLength(const common::C3dRecord &record)
{
    return record.dimensions.empty() ? 1 : record.dimensions[0];
}

// How many strings of a character parameter are kept: those of the 16-bit count that lie
// wholly within the data. Strings of length 0 need no data: dimensions (0, n) hold n empty
// strings, as in the other readers.
std::size_t keptStrings(const common::C3dRecord &record)
{
    const auto count =
        static_cast<std::size_t>(std::max<int>(elementCount(record.dimensions, 1), 0));
    const std::size_t length = stringLength(record);
    return length == 0 ? count : std::min(count, record.data.size() / length);
}

// How many cells of a numeric parameter are kept: one per element that the 16-bit count
// reaches, never more than the real product.
std::uint64_t keptCells(const common::C3dRecord &record)
{
    return std::min<std::uint64_t>(
        record.elementCount,
        static_cast<std::uint64_t>(std::max<int>(elementCount(record.dimensions, 0), 0)));
}

// Character data: string i is the L bytes from i x L up to their own first zero byte,
// untrimmed. Strings past the data are not kept: GetValueText gives the empty text for them.
void storeStrings(CParam &param, const common::C3dRecord &record)
{
    param.m_nElements = elementCount(record.dimensions, 1);
    const std::size_t length = stringLength(record);
    const std::size_t whole = keptStrings(record);
    param.m_arStrings.clear();
    param.m_arStrings.reserve(whole);
    // Every kept string lies wholly within the data: each is its L bytes cut at their first zero
    // byte, as c3dCharElement gives them, without its checks for strings past the data. Each is
    // made at once from its bytes (no empty string filled afterwards).
    const char *text = reinterpret_cast<const char *>(record.data.data());
    for (std::size_t i = 0; i < whole; ++i, text += length)
        param.m_arStrings.emplace_back(text, std::find(text, text + length, '\0'));
}

// Numeric data: the kept cells; other types keep no values.
void storeCells(CParam &param, const common::C3dRecord &record, common::C3dNumbers numbers)
{
    param.m_nElements = elementCount(record.dimensions, 0);
    if (!isNumeric(record.type))
        return;
    const std::uint64_t keep = keptCells(record);
    // Only the type and the data decide the cells: no copy of the record's texts.
    common::C3dRecord head;
    head.type = record.type;
    head.elementCount = keep;
    head.data = record.data.first(keep * std::uint64_t(record.type));
    param.m_pData = common::decodeC3dCells(head, numbers);
}

// The bytes a record counts against the walk's limits, kept or not: its object, its texts,
// its dimensions and the values that storeStrings or storeCells keep of it.
std::uint64_t recordCost(const common::C3dRecord &record)
{
    if (record.isGroup())
        return sizeof(CGroup) + record.name.size() + record.description.size();
    std::uint64_t values = 0;
    if (record.type == PARAM_CHAR)
        values = keptStrings(record) * (sizeof(std::string) + stringLength(record));
    else if (isNumeric(record.type))
        values = keptCells(record) * sizeof(std::uint32_t);
    return sizeof(CParam) + record.name.size() + record.description.size() +
           record.dimensions.size() + values;
}

bool anyNameIs(const std::vector<std::string> &names, std::string_view name)
{
    return std::any_of(names.begin(), names.end(),
                       [&](const std::string &n) { return platform::equalNoCase(n, name); });
}

// Whether a scoped read keeps a group of that name: one named, or the group of a pair.
bool keepsGroup(const ReadScope &scope, std::string_view name)
{
    return anyNameIs(scope.groups, name) ||
           std::any_of(scope.parameters.begin(), scope.parameters.end(),
                       [&](const auto &pair) { return platform::equalNoCase(pair.first, name); });
}

// Whether a parameter of that name may be one a scoped read keeps (its group decides).
bool mayKeepParameter(const ReadScope &scope, std::string_view name)
{
    return std::any_of(scope.parameters.begin(), scope.parameters.end(),
                       [&](const auto &pair) { return platform::equalNoCase(pair.second, name); });
}

// Counts a record within the walk's limits; false when they are reached.
bool countRecord(const common::C3dRecord &record, RecordWalk &walk)
{
    const std::uint64_t cost = recordCost(record);
    if (walk.records >= kMaxRecords || cost > kMaxStoredBytes - walk.storedBytes)
        return false;
    ++walk.records;
    walk.storedBytes += cost;
    return true;
}

} // namespace

bool CC3d::Read(C3dPrefix &source, const ReadScope *scope)
{
    if (!ReadHeader(source))
        return false;
    // An absent or unusable event block leaves the file without events.
    if (!scope || scope->events)
        ReadEvents(source);
    return ReadParameterSection(source, scope);
}

// Header bytes 0-29, and byte 3 of the parameter section header at block (byte 0) for the
// processor format; the section header's other bytes are not used.
bool CC3d::ReadHeader(C3dPrefix &source)
{
    if (source.bytes().size() < common::kC3dMinHeaderBytes)
        return false;
    const auto section = common::c3dBlockOffset(
        std::to_integer<std::uint8_t>(source.bytes()[common::c3d_header::ParamStart]));
    // The section's first block as far as the file holds it: its header, and the first records.
    if (section)
        source.readThrough(*section + common::kC3dBlockSize);
    const common::C3dFormatResult format =
        common::detectC3dFileFormat(source.bytes(), common::C3dSource(source.bytes()));
    if (format.status != common::C3dHeaderStatus::Ok)
        return false;
    common::readC3dHeaderFields(*this, source.bytes(), format.format);
    return true;
}

// Bytes 298-467: key, count, 18 times, 18 display bytes, 72 label bytes.
bool CC3d::ReadEvents(C3dPrefix &source)
{
    if (source.bytes().size() < common::kC3dEventBlockEnd)
        return false;
    const common::C3dEventBlock block =
        common::decodeC3dEvents(source.bytes(), common::C3dNumbers(common::C3dFormat(m_nFileType)));
    if (!block.inUse())
        return false;
    for (int i = 0; i < block.count; ++i) {
        CEvent event;
        event.m_strLabel = block.label(i);
        event.m_fTime = block.times[std::size_t(i)];
        event.m_bDisplay = block.flags[std::size_t(i)] != 0;
        event.m_nFrame = common::c3dEventFrame(event.m_fTime, m_fFrameRate);
        m_arEvents.push_back(std::move(event));
    }
    return true;
}

// The walk starts at byte 4 of the section and follows each record's offset. It ends at a name
// length of 0, after a record with a negative offset, or when the next record would start at or
// past the section's declared end and, past it, at or past the data section: records that the
// chain holds past the declared end are read like any other. A byte the walk needs before the
// declared end that the file does not hold refuses the file; a chain that runs out of the file
// past the declared end ends there.
bool CC3d::ReadParameterSection(C3dPrefix &source, const ReadScope *scope)
{
    if (m_nParamStart <= 1)
        return false;
    const std::uint64_t section = (m_nParamStart - 1) * common::kC3dBlockSize;
    if (source.bytes().size() < section + 4)
        return false;
    // A scoped read keeps ANALOG:USED as well: it may say how many analog channels there are.
    std::optional<ReadScope> withUsed;
    if (scope) {
        withUsed = *scope;
        withUsed->parameters.emplace_back("ANALOG", "USED");
        scope = &*withUsed;
    }
    const common::C3dNumbers numbers(static_cast<common::C3dFormat>(m_nFileType));
    // The blocks the section says it spans (byte 2 of its header), as far as the file holds
    // them; a walk that runs on past them reads more below.
    const std::uint8_t blocks = std::to_integer<std::uint8_t>(source.bytes()[section + 2]);
    common::C3dWalkBounds bounds = common::c3dWalkBounds(m_nParamStart, blocks, m_nDataStart);
    bounds.first += section;
    bounds.declaredEnd += section;
    bounds.chainLimit += section;
    source.readThrough(section + std::max(blocks, std::uint8_t(1)) * common::kC3dBlockSize);
    common::C3dChainEnd result;
    do {
        // A walk that ran past the bytes read so far reads on and walks again.
        m_arGroups.clear();
        m_arParams.clear();
        m_candidates.clear();
        RecordWalk walk;
        result = common::walkC3dParameterChain(
            source.bytes(), bounds, numbers, [&](const common::C3dRecord &record) {
                if (!countRecord(record, walk))
                    return common::C3dVisit::Stop;
                bool ok = true;
                if (!scope)
                    ok = record.isGroup() ? ReadGroup(record) : ReadParameter(record, numbers);
                else if (record.isGroup() && keepsGroup(*scope, record.name))
                    ok = ReadGroup(record);
                else if (!record.isGroup() && mayKeepParameter(*scope, record.name))
                    m_candidates.push_back(record.start);
                return ok ? common::C3dVisit::Continue : common::C3dVisit::Stop;
            });
    } while (result.end == common::C3dWalkEnd::Truncated && source.grow());
    if ((result.end == common::C3dWalkEnd::Truncated && !result.beyondDeclaredEnd) ||
        result.end == common::C3dWalkEnd::Stopped)
        return false;
    if (scope && !ReadScopedParameters(source.bytes(), numbers, *scope))
        return false;
    ReadAnalogUsed(source.fileSize());
    return true;
}

// A header whose word 3 holds the channel count: ANALOG:USED says how many the frames hold.
void CC3d::ReadAnalogUsed(std::uint64_t fileSize)
{
    const int used = GetParameterIndex("ANALOG", "USED");
    if (used < 0)
        return;
    const CParam &param = m_arParams[static_cast<std::size_t>(used)];
    if (param.m_pData.empty() || param.m_nElements < 1)
        return;
    // Element 0 as the other readers take it: bytes and words unsigned, a float truncated.
    const std::uint32_t cell = param.m_pData[0];
    std::int64_t value = 0;
    if (param.m_nType == PARAM_BYTE)
        value = cell & 0xFF;
    else if (param.m_nType == PARAM_INTEGER)
        value = cell & 0xFFFF;
    else
        value = platform::saturatingCast<std::int64_t>(std::bit_cast<float>(cell));
    common::applyC3dAnalogUsed(*this, value, fileSize);
}

// Exhausted memory shows the message and refuses the file, as any record that cannot be
// stored does.
bool CC3d::ReadGroup(const common::C3dRecord &record)
{
    try {
        m_arGroups.push_back(common::groupOfRecord(record));
        return true;
    } catch (const std::bad_alloc &) {
        if (m_messages)
            m_messages->show("Not Enough Memory", platform::MessageIcon::Warning);
        return false;
    }
}

bool CC3d::ReadParameter(const common::C3dRecord &record, common::C3dNumbers numbers)
{
    try {
        CParam param;
        common::takeC3dParameterNames(param, record);
        param.m_nType = record.type;
        param.m_nDims = static_cast<std::uint8_t>(record.dimensions.size());
        param.m_pDims = record.dimensions;
        if (param.m_nType == PARAM_CHAR)
            storeStrings(param, record);
        else
            storeCells(param, record, numbers);
        m_arParams.push_back(std::move(param));
        return true;
    } catch (const std::bad_alloc &) {
        if (m_messages)
            m_messages->show("Not enough memory", platform::MessageIcon::Warning);
        return false;
    }
}

// Once every group is known: the candidates that belong to the first group of a pair's group
// name, decoded again where the walk met them.
bool CC3d::ReadScopedParameters(std::span<const std::byte> bytes, common::C3dNumbers numbers,
                                const ReadScope &scope)
{
    common::C3dRecord record;
    for (const std::uint64_t start : m_candidates) {
        if (!common::decodeC3dRecord(bytes, start, numbers, record))
            return false; // the walk decoded it: not met
        const bool wanted =
            std::any_of(scope.parameters.begin(), scope.parameters.end(), [&](const auto &pair) {
                if (!platform::equalNoCase(pair.second, record.name))
                    return false;
                const int g = GetGroupIndex(pair.first);
                return g >= 0 &&
                       std::abs(static_cast<long long>(
                           m_arGroups[static_cast<std::size_t>(g)].m_nNumber)) == record.id;
            });
        if (wanted && !ReadParameter(record, numbers))
            return false;
    }
    return true;
}

} // namespace seekwell
