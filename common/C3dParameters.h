// The records of a C3D parameter section (groups and parameters), walked and written. Every size
// and offset read is checked against the bytes; a record that does not fit ends the walk.
#pragma once

#include "common/C3dNumbers.h"
#include "common/C3dRecords.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace common {

class C3dSource;

// Parameter types; the absolute value is the size of one element in bytes.
constexpr std::int8_t kC3dChar = -1;
constexpr std::int8_t kC3dByte = 1;
constexpr std::int8_t kC3dInteger = 2;
constexpr std::int8_t kC3dReal = 4;

// Records start at byte 4 of the section.
constexpr std::uint64_t kC3dFirstRecord = 4;

// One record as stored. Positions are offsets into the bytes being walked.
// decodeC3dRecord empties each field in turn (keeping the buffers): a field added here is
// emptied there too.
struct C3dRecord
{
    std::uint64_t start = 0;    // the name length byte
    std::int8_t nameLength = 0; // negative: locked
    std::int8_t id = 0;         // negative: a group and its number; else the group of a parameter
    std::string name;           // abs(name length) bytes, cut at a zero byte
    std::uint64_t offsetPosition = 0; // the 16-bit offset field
    std::int16_t offset = 0; // from the offset field to the next record; negative ends the walk

    // Parameters only.
    std::int8_t type = 0;
    std::vector<std::uint8_t> dimensions; // first (fastest varying) first
    std::uint64_t elementCount = 0;       // product of the dimensions (1 when none), at most 2^40
    std::span<const std::byte> data;      // abs(type) x element count bytes, in the file's format

    // Groups: an unsigned length byte; parameters: a signed one, none when 0 or negative.
    std::string description;
    std::uint64_t end = 0; // after the record's last byte

    bool isGroup() const { return id < 0; }
    bool locked() const { return nameLength < 0; }
    // Where the next record starts (for an offset of 0 or more).
    std::uint64_t next() const { return offsetPosition + std::uint64_t(offset < 0 ? 0 : offset); }
};

// The group a group record stores, as every reader keeps it.
inline C3dGroup groupOfRecord(const C3dRecord &record)
{
    C3dGroup group;
    group.m_strName = record.name;
    group.m_bLocked = record.locked();
    group.m_nNumber = record.id;
    group.m_strDescription = record.description;
    return group;
}

// The name, lock, group number and description of a parameter record, as the viewer and the
// finder keep them; its type, dimensions and values are each reader's step.
inline void takeC3dParameterNames(C3dParameter &param, const C3dRecord &record)
{
    param.m_strName = record.name;
    param.m_bLocked = record.locked();
    param.m_nGroupNumber = record.id;
    param.m_strDescription = record.description;
}

enum class C3dWalkEnd : std::uint8_t {
    ZeroNameLength, // a name length of 0 ended the section
    SectionEnd,     // the next record would start at or after the end given
    NegativeOffset, // a record with a negative offset was the last
    Truncated,      // a record did not fit in the bytes
    Stopped         // the visitor asked to stop
};

enum class C3dVisit : std::uint8_t { Continue, Stop };

using C3dRecordVisitor = std::function<C3dVisit(const C3dRecord &)>;

// Where a walk of a parameter section may go, in the coordinates of the bytes walked.
struct C3dWalkBounds
{
    std::uint64_t first = kC3dFirstRecord; // the first record's name length
    std::uint64_t declaredEnd = 0;         // the end the section's block count gives
    // Past declaredEnd the chain of records is followed while the next record starts before
    // this (the data section).
    std::uint64_t chainLimit = 0;
};

// The bounds of the parameter section at block paramStart with the block count and the data
// section at block dataStart (header word 9), relative to the section's first byte. A data
// section that starts no later than the parameter section leaves the chain at the declared end.
C3dWalkBounds c3dWalkBounds(std::uint8_t paramStart, std::uint8_t blockCount,
                            std::uint16_t dataStart);

struct C3dChainEnd
{
    C3dWalkEnd end = C3dWalkEnd::Truncated;
    // Truncated: the record (or the position) that was not in the bytes lies at or past the
    // declared end: the chain ran out of the bytes, not the section.
    bool beyondDeclaredEnd = false;
    std::uint64_t recordsEnd = 0; // after the last record visited (bounds.first when none)
};

// Walks the chain of records from bounds.first: reads a name length; while it is not 0, decodes
// the record, hands it to visit, and moves to the record's offset field + offset. A record that
// starts before the declared end is read whole, as far as the bytes go; past the declared end
// the chain is followed as long as the next position lies before the chain limit (records that
// real writers put past the block count they declare). The walk always reads its first record,
// and ends after a negative offset. A record is visited only when it lies wholly within the
// bytes.
C3dChainEnd walkC3dParameterChain(std::span<const std::byte> bytes, const C3dWalkBounds &bounds,
                                  C3dNumbers numbers, const C3dRecordVisitor &visit);

// The chain walk of a section that ends at end, whatever follows it (a PRM file).
C3dWalkEnd walkC3dParameters(std::span<const std::byte> bytes, std::uint64_t first,
                             std::uint64_t end, C3dNumbers numbers, const C3dRecordVisitor &visit);

// The chain walk of the parameter section of a C3D file, which starts at byte sectionStart of
// source (bounds relative to it): reads the declared section and, as the walk needs them, the
// bytes after it up to the file's end, and walks them. A walk that ran out of the bytes read is
// walked again over more of them: restart is called before it, and what the earlier walk visited is
// to be forgotten. The bytes walked are left in bytes.
C3dChainEnd walkC3dFileParameters(const C3dSource &source, std::uint64_t sectionStart,
                                  const C3dWalkBounds &bounds, C3dNumbers numbers,
                                  std::vector<std::byte> &bytes,
                                  const std::function<void()> &restart,
                                  const C3dRecordVisitor &visit);

// Decodes one record at position (the name length byte, which must not be 0). False when it does
// not fit.
bool decodeC3dRecord(std::span<const std::byte> bytes, std::uint64_t position, C3dNumbers numbers,
                     C3dRecord &record);

// The values of a numeric parameter as 4-byte cells: a byte in the low byte, a 16-bit word in the
// low 16 bits, a float (converted to IEEE) in all four. Empty for other types. decStatus, when
// given, gets the worst status of the DEC floats converted.
std::vector<std::uint32_t> decodeC3dCells(const C3dRecord &record, C3dNumbers numbers,
                                          DecStatus *decStatus = nullptr);

// Element index of a character parameter's data, whose elements are length bytes each: its
// bytes up to its own first zero byte (files pad elements with zeros as well as blanks); empty
// past the end of the data.
std::string_view c3dCharElement(std::span<const std::byte> data, std::size_t index,
                                std::size_t length);

enum class C3dRecordError : std::uint8_t {
    None,
    EmptyName,
    NameTooLong,        // more than 127 characters
    BadNumber,          // a group number outside -1..-128, a parameter's group outside 1..127
    DescriptionTooLong, // more than 255 (group) or 127 (parameter) characters
    BadDimensions,      // more than 255 dimensions
    RecordTooLarge      // the offset word (signed 16-bit) cannot reach the next record
};

// Appends a group record: name length (negative when locked), number, name, offset
// 3 + description length, description length, description.
C3dRecordError appendC3dGroupRecord(std::vector<std::byte> &out, C3dNumbers numbers,
                                    std::string_view name, bool locked, int number,
                                    std::string_view description);
// Appends a parameter record: name length, group number, name, offset 5 + dimension count +
// data size + description length, type, dimension count, dimensions, data (already in the file's
// format), description length, description.
C3dRecordError appendC3dParameterRecord(std::vector<std::byte> &out, C3dNumbers numbers,
                                        std::string_view name, bool locked, int groupNumber,
                                        std::int8_t type, std::span<const std::uint8_t> dimensions,
                                        std::span<const std::byte> data,
                                        std::string_view description);

// Values in one frame of the data section: X, Y, Z and residual of each point, then word 3 analog
// values. Bytes: 2 each in an integer file, 4 in a float file.
constexpr std::uint64_t c3dFrameValues(std::uint16_t points, std::uint16_t analogPerFrame)
{
    return 4 * std::uint64_t(points) + analogPerFrame;
}
constexpr std::uint64_t c3dFrameBytes(std::uint16_t points, std::uint16_t analogPerFrame,
                                      bool integerData)
{
    return c3dFrameValues(points, analogPerFrame) * (integerData ? 2 : 4);
}

} // namespace common
