// The records of a C3D parameter section.
#include "common/C3dParameters.h"

#include "common/C3dCursor.h"
#include "common/C3dHeader.h"
#include "common/C3dSource.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace common {

namespace {

// Type, dimensions, data and description of a parameter record, after its offset field.
bool decodeParameterBody(C3dCursor &in, C3dRecord &r)
{
    std::uint8_t dimCount = 0;
    if (!in.readI8(r.type) || !in.readU8(dimCount))
        return false;
    std::span<const std::byte> dims;
    if (!in.readBytes(dimCount, dims))
        return false;
    r.dimensions.resize(dimCount);
    // The magnitude of the signed type is taken as the byte size of one element, so types -1 and 1
    // both read one byte per element.
    const std::uint64_t elementSize = std::uint64_t(std::abs(int(r.type)));
    // The product of up to 255 dimensions of up to 255 each overflows any integer: it saturates
    // at a count no section can hold (types of size 0 hold no bytes at all).
    constexpr std::uint64_t cap = std::uint64_t(1) << 40;
    std::uint64_t count = 1;
    // With no dimensions the count stays 1, a single value; a dimension of 0 makes it 0 for good.
    // A count of at most 2^40 times at most 255 cannot overflow 64 bits before the min clamps it.
    for (std::size_t i = 0; i < dimCount; ++i) {
        r.dimensions[i] = std::to_integer<std::uint8_t>(dims[i]);
        count = std::min(count * r.dimensions[i], cap);
    }
    r.elementCount = count;
    // Rejects a count that cannot fit in what is left before multiplying; for a type whose
    // magnitude is 0 the data is empty whatever the count.
    if (elementSize != 0 && count > in.remaining() / elementSize)
        return false;
    if (!in.readBytes(elementSize * count, r.data))
        return false;
    std::int8_t descLength = 0;
    if (!in.readI8(descLength))
        return false;
    // A length of zero or below reads no text. A stored byte above 127 reads as negative here, so
    // it too gives an empty description, and the record ends right after the length byte.
    if (descLength > 0 && !in.readText(std::uint64_t(descLength), r.description))
        return false;
    r.end = in.position();
    return true;
}

} // namespace

bool decodeC3dRecord(std::span<const std::byte> bytes, std::uint64_t position, C3dNumbers numbers,
                     C3dRecord &r)
{
    // Emptied field by field rather than replaced, so that a walk decoding record after record
    // into one C3dRecord reuses the buffers of its texts and dimensions.
    r.start = 0;
    r.nameLength = 0;
    r.id = 0;
    r.name.clear();
    r.offsetPosition = 0;
    r.offset = 0;
    r.type = 0;
    r.dimensions.clear();
    r.elementCount = 0;
    r.data = {};
    r.description.clear();
    r.end = 0;
    C3dCursor in(bytes, numbers);
    // A name length of 0 marks the end of a chain, not a record, so it fails here. The length is
    // signed, negative for a locked record as appendStart writes it, and only its magnitude
    // counts.
    if (!in.seek(position) || !in.readI8(r.nameLength) || r.nameLength == 0 || !in.readI8(r.id))
        return false;
    r.start = position;
    if (!in.readText(std::uint64_t(std::abs(int(r.nameLength))), r.name))
        return false;
    // Names are cut at the first NUL, so padding in the stored name never reaches r.name.
    if (const std::size_t zero = r.name.find('\0'); zero != std::string::npos)
        r.name.resize(zero);
    // Kept so the offset word can be found again; the writers compute the offset so that this
    // position plus it is the next record's start.
    r.offsetPosition = in.position();
    if (!in.readSignedWord(r.offset))
        return false;
    if (!r.isGroup())
        return decodeParameterBody(in, r);
    // A group record carries only a description, its length read unsigned (up to 255) where a
    // parameter's is signed.
    std::uint8_t descLength = 0;
    if (!in.readU8(descLength) || !in.readText(descLength, r.description))
        return false;
    r.end = in.position();
    return true;
}

// Limits in bytes from the section start. For example, paramStart 2, blockCount 10 and dataStart
// 20 give a declaredEnd of 10 blocks but a chainLimit of 18, since the data begins 18 blocks on. A
// dataStart at or before paramStart leaves chainLimit at declaredEnd.
C3dWalkBounds c3dWalkBounds(std::uint8_t paramStart, std::uint8_t blockCount,
                            std::uint16_t dataStart)
{
    C3dWalkBounds b;
    b.declaredEnd = std::uint64_t(blockCount) * kC3dBlockSize;
    b.chainLimit = b.declaredEnd;
    if (dataStart > paramStart)
        b.chainLimit = (std::uint64_t(dataStart) - paramStart) * kC3dBlockSize;
    return b;
}

C3dChainEnd walkC3dParameterChain(std::span<const std::byte> bytes, const C3dWalkBounds &bounds,
                                  C3dNumbers numbers, const C3dRecordVisitor &visit)
{
    C3dChainEnd result;
    // Until a record completes, the records end is the first position, so a chain with no records
    // reports an empty span.
    result.recordsEnd = bounds.first;
    std::uint64_t position = bounds.first;
    const auto ended = [&](C3dWalkEnd end) {
        result.end = end;
        result.beyondDeclaredEnd = position >= bounds.declaredEnd;
        return result;
    };
    C3dRecord record;
    for (;;) {
        if (position >= bytes.size())
            return ended(C3dWalkEnd::Truncated);
        // The zero length byte is checked before decoding so that a terminator is told apart from
        // a record cut short.
        if (std::to_integer<std::uint8_t>(bytes[position]) == 0)
            return ended(C3dWalkEnd::ZeroNameLength);
        if (!decodeC3dRecord(bytes, position, numbers, record))
            return ended(C3dWalkEnd::Truncated);
        // The visitor sees the record before its offset is checked. Stop leaves recordsEnd at the
        // end of the record before it.
        if (visit(record) == C3dVisit::Stop)
            return ended(C3dWalkEnd::Stopped);
        result.recordsEnd = record.end;
        if (record.offset < 0)
            return ended(C3dWalkEnd::NegativeOffset);
        // Always forward: the offset field lies after the record's first byte.
        position = record.next();
        // The walk continues while either limit is still ahead. This lets a chain run past the
        // declared size into blocks before the data, or past the data start when the header
        // declares more blocks.
        if (position >= bounds.declaredEnd && position >= bounds.chainLimit)
            return ended(C3dWalkEnd::SectionEnd);
    }
}

C3dWalkEnd walkC3dParameters(std::span<const std::byte> bytes, std::uint64_t first,
                             std::uint64_t end, C3dNumbers numbers, const C3dRecordVisitor &visit)
{
    // end serves as both limits; only the kind of end is returned.
    return walkC3dParameterChain(bytes, {first, end, end}, numbers, visit).end;
}

C3dChainEnd walkC3dFileParameters(const C3dSource &source, std::uint64_t sectionStart,
                                  const C3dWalkBounds &bounds, C3dNumbers numbers,
                                  std::vector<std::byte> &bytes,
                                  const std::function<void()> &restart,
                                  const C3dRecordVisitor &visit)
{
    // The section as declared, with room for a last record that runs on past it; a walk that
    // needs more (a large record, a chain past the declared end) reads twice as much again.
    constexpr std::uint64_t slack = 64 * 1024;
    // Zero when the section starts at or past the source's end. The first read is then empty and
    // the walk returns Truncated at once.
    const std::uint64_t available = source.size() > sectionStart ? source.size() - sectionStart : 0;
    std::uint64_t want = bounds.declaredEnd + slack;
    for (bool first = true;; first = false) {
        bytes.resize(static_cast<std::size_t>(std::min(want, available)));
        // Shrunk to what was read, so a short read looks like the end of the source to the walk.
        bytes.resize(source.readAt(sectionStart, bytes.data(), bytes.size()));
        // From the second pass on, the walk starts again from the first record, so restart lets
        // the visitor drop what it gathered on the pass before.
        if (!first)
            restart();
        const C3dChainEnd end = walkC3dParameterChain(bytes, bounds, numbers, visit);
        // Only a truncated walk is retried, and only when more of the source exists and the read
        // filled the request. For example, a declaredEnd of 5120 asks for 70656 bytes, then
        // 141312, until the chain ends or the rest of the source has been read.
        if (end.end != C3dWalkEnd::Truncated || bytes.size() >= available ||
            bytes.size() < std::min(want, available))
            return end;
        want *= 2;
    }
}

std::vector<std::uint32_t> decodeC3dCells(const C3dRecord &r, C3dNumbers numbers,
                                          DecStatus *decStatus)
{
    // Cells hold raw unsigned words for integers and float bit patterns for reals. A trailing
    // partial element is dropped, and character and other types give no cells.
    std::vector<std::uint32_t> cells;
    if (decStatus)
        *decStatus = DecStatus::Ok;
    const std::byte *p = r.data.data();
    switch (r.type) {
    case kC3dByte:
        cells.resize(r.data.size());
        for (std::size_t i = 0; i < cells.size(); ++i)
            cells[i] = std::to_integer<std::uint32_t>(p[i]);
        break;
    case kC3dInteger:
        cells.resize(r.data.size() / 2);
        for (std::size_t i = 0; i < cells.size(); ++i)
            cells[i] = numbers.word(p + 2 * i);
        break;
    case kC3dReal:
        cells.resize(r.data.size() / 4);
        for (std::size_t i = 0; i < cells.size(); ++i) {
            DecStatus status = DecStatus::Ok;
            cells[i] = std::bit_cast<std::uint32_t>(numbers.real(p + 4 * i, &status));
            // Keeps the status of the last value that did not convert cleanly.
            if (decStatus && status != DecStatus::Ok)
                *decStatus = status;
        }
        break;
    default:
        break;
    }
    return cells;
}

std::string_view c3dCharElement(std::span<const std::byte> data, std::size_t index,
                                std::size_t length)
{
    // Checking the index against size / length + 1 first keeps index * length from overflowing: an
    // index that passes gives a product of at most data.size().
    if (length == 0 || index >= data.size() / length + 1)
        return {};
    const std::size_t from = index * length;
    if (from >= data.size())
        return {};
    // The last element may be short: with 10 bytes and length 4, index 2 gets bytes 8 and 9 only.
    std::string_view text(reinterpret_cast<const char *>(data.data()) + from,
                          std::min(length, data.size() - from));
    const std::size_t zero = text.find('\0');
    return zero == std::string_view::npos ? text : text.substr(0, zero);
}

namespace {

void appendByte(std::vector<std::byte> &out, int value)
{
    // Only the low 8 bits are kept, so -3 is stored as 0xFD.
    out.push_back(std::byte(static_cast<unsigned char>(value & 0xFF)));
}

void appendText(std::vector<std::byte> &out, std::string_view text)
{
    for (char c : text)
        out.push_back(std::byte(static_cast<unsigned char>(c)));
}

C3dRecordError checkName(std::string_view name)
{
    if (name.empty())
        return C3dRecordError::EmptyName;
    // At most 127 because the length byte is signed and its sign marks a locked record.
    if (name.size() > 127)
        return C3dRecordError::NameTooLong;
    return C3dRecordError::None;
}

void appendStart(std::vector<std::byte> &out, C3dNumbers n, std::string_view name, bool locked,
                 int id, std::uint64_t offset)
{
    const int length = int(name.size());
    appendByte(out, locked ? -length : length);
    appendByte(out, id);
    appendText(out, name);
    // The offset is cut to 16 bits; both callers check its range first.
    n.appendWord(out, static_cast<std::uint16_t>(offset));
}

} // namespace

C3dRecordError appendC3dGroupRecord(std::vector<std::byte> &out, C3dNumbers n,
                                    std::string_view name, bool locked, int number,
                                    std::string_view description)
{
    if (C3dRecordError e = checkName(name); e != C3dRecordError::None)
        return e;
    // Group numbers run from -1 to -128; the stored id byte holds their low 8 bits.
    if (number > -1 || number < -128)
        return C3dRecordError::BadNumber;
    if (description.size() > 255)
        return C3dRecordError::DescriptionTooLong;
    appendStart(out, n, name, locked, number, 3 + description.size());
    appendByte(out, int(description.size()));
    appendText(out, description);
    return C3dRecordError::None;
}

C3dRecordError appendC3dParameterRecord(std::vector<std::byte> &out, C3dNumbers n,
                                        std::string_view name, bool locked, int groupNumber,
                                        std::int8_t type, std::span<const std::uint8_t> dimensions,
                                        std::span<const std::byte> data,
                                        std::string_view description)
{
    if (C3dRecordError e = checkName(name); e != C3dRecordError::None)
        return e;
    if (groupNumber < 1 || groupNumber > 127)
        return C3dRecordError::BadNumber;
    // At most 127 since decodeParameterBody reads this length as signed, unlike a group's.
    if (description.size() > 127)
        return C3dRecordError::DescriptionTooLong;
    if (dimensions.size() > 255)
        return C3dRecordError::BadDimensions;
    const std::uint64_t offset = 5 + dimensions.size() + data.size() + description.size();
    // Beyond 32767 the word would read back as negative, which ends a walk with NegativeOffset.
    if (offset > std::uint64_t(std::numeric_limits<std::int16_t>::max()))
        return C3dRecordError::RecordTooLarge;
    appendStart(out, n, name, locked, groupNumber, offset);
    appendByte(out, type);
    appendByte(out, int(dimensions.size()));
    for (std::uint8_t d : dimensions)
        appendByte(out, d);
    // The data is copied as given; its size is not checked against the type and dimensions.
    out.insert(out.end(), data.begin(), data.end());
    appendByte(out, int(description.size()));
    appendText(out, description);
    return C3dRecordError::None;
}

} // namespace common
