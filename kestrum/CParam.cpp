// Values, texts and structural edits of one parameter.
#include "kestrum/CParam.h"

#include "kestrum/CC3dFileText.h"

#include "common/C3dParameters.h"

#include "platform/base/Convert.h"
#include "platform/base/NumberText.h"

#include <bit>
#include <cmath>

namespace kestrum {

namespace {

// Truncates toward zero and keeps the low bits, for the conversions that wrap by design.
std::uint32_t truncatedLowBits(double v)
{
    // The value is truncated and saturated to 64 bits, then its low 32 bits are kept, so callers
    // can mask out the width they need: -1.7 becomes -1, then 0xFFFFFFFF, and a byte mask gives
    // 255.
    return static_cast<std::uint32_t>(platform::saturatingCast<std::int64_t>(std::trunc(v)));
}

} // namespace

// Product of the dimensions; a character parameter skips its first, which is the string length.
// CHAR {10, 3} gives 3 strings, INTEGER {3, 4} gives 12 cells, and no dimensions give 1.
std::int64_t CParam::ElementCountOf(std::int16_t type, const std::vector<std::uint8_t> &dims)
{
    std::int64_t count = 1;
    for (std::size_t i = (type == PARAM_CHAR ? 1 : 0); i < dims.size(); ++i) {
        count *= dims[i];
        // Each dimension is at most 255, so one more product from below this bound cannot overflow
        // 64 bits; the caller compares the large count against its limit.
        if (count > (std::int64_t(1) << 40)) // beyond any limit; stop before overflowing
            return count;
    }
    return count;
}

CParam::CParam(std::string name, int groupNumber, std::int16_t type, std::vector<std::uint8_t> dims,
               std::string description, bool locked)
    : m_strName(std::move(name)), m_bLocked(locked), m_nGroupNumber(groupNumber),
      m_strDescription(std::move(description)), m_nType(type), m_pDims(std::move(dims))
{
    // Numeric elements are 32-bit cells filled with zero; character elements are empty strings.
    const auto count = static_cast<std::size_t>(ElementCountOf(m_nType, m_pDims));
    if (IsNumeric())
        m_pData.assign(count, 0);
    else
        m_arStrings.assign(count, std::string());
}

// Byte size of the data in a record: characters take the string length per string, or a single
// byte without dimensions; numbers take abs(type) bytes per element.
std::int64_t CParam::GetDataSize() const
{
    if (m_nType == PARAM_CHAR) {
        if (m_pDims.empty())
            return 1;
        return static_cast<std::int64_t>(m_pDims[0]) * GetElementCount();
    }
    return static_cast<std::int64_t>(std::abs(m_nType)) * GetElementCount();
}

bool CParam::FitsRecord(std::int16_t type, const std::vector<std::uint8_t> &dims,
                        std::size_t descriptionLength)
{
    // The dimension count and the description length are each one byte in the record.
    if (dims.size() > 255 || descriptionLength > 255)
        return false;
    const std::int64_t elements = ElementCountOf(type, dims);
    if (elements > kMaxElements)
        return false;
    std::int64_t data = 0;
    if (type == PARAM_CHAR)
        data = dims.empty() ? 1 : dims[0] * elements;
    else
        data = std::abs(type) * elements;
    // offset word, type, dimension count, dimensions, data, description length, description
    return 5 + static_cast<std::int64_t>(dims.size()) + data +
               static_cast<std::int64_t>(descriptionLength) <=
           32767;
}

namespace {

// The number of entries in strings decides how many elements are cut from data, each trimmed of
// white space.
void ReadStrings(std::span<const std::byte> data, std::size_t length,
                 std::vector<std::string> &strings)
{
    for (std::size_t i = 0; i < strings.size(); ++i)
        strings[i] = text::Trim(common::c3dCharElement(data, i, length));
}

} // namespace

void CParam::SetCells(std::vector<std::uint32_t> cells)
{
    if (!IsNumeric())
        return;
    // Too few cells are padded with zeros and too many are cut, so the element count the
    // dimensions give never changes here.
    cells.resize(m_pData.size(), 0);
    m_pData = std::move(cells);
}

void CParam::SetCharData(std::span<const std::byte> data)
{
    if (IsNumeric())
        return;
    // Without dimensions the record holds one string of its single data byte.
    const std::size_t length = m_pDims.empty() ? 1 : m_pDims[0];
    ReadStrings(data, length, m_arStrings);
    // The raw bytes are kept beside the trimmed strings so that an unedited parameter can be
    // written back byte for byte.
    m_pCharData.assign(data.begin(), data.end());
}

const std::vector<std::byte> *CParam::CharDataAsRead() const
{
    // The kept bytes count only while their size still matches the dimensions and trimming them
    // again yields the current strings; stored "AB  " read as "AB" is returned with its blanks
    // while the value is still "AB", and any edit makes the writer build new bytes.
    if (m_nType != PARAM_CHAR || m_pCharData.empty() ||
        static_cast<std::int64_t>(m_pCharData.size()) != GetDataSize())
        return nullptr;
    std::vector<std::string> strings(m_arStrings.size());
    ReadStrings(m_pCharData, m_pDims.empty() ? 1 : m_pDims[0], strings);
    return strings == m_arStrings ? &m_pCharData : nullptr;
}

float CParam::GetReal(int element) const
{
    // The cell's 32 bits are read as a float; element must be in range, as nothing here checks it.
    return std::bit_cast<float>(m_pData[element]);
}

void CParam::SetReal(int element, float v)
{
    m_pData[element] = std::bit_cast<std::uint32_t>(v);
}

std::string CParam::GetValueText(int element, int decimals, bool bSigned) const
{
    // Out-of-range elements give empty text rather than an error.
    if (element < 0 || element >= GetElementCount())
        return {};
    switch (m_nType) {
    case PARAM_CHAR:
        return element < static_cast<int>(m_arStrings.size()) ? m_arStrings[element]
                                                              : std::string();
    case PARAM_BYTE:
        return platform::formatInt(GetByte(element));
    case PARAM_INTEGER:
        // A signed read takes the word as a 16-bit two's complement value: 0xFFFF gives "-1"
        // signed and "65535" unsigned.
        return platform::formatInt(bSigned ? static_cast<std::int16_t>(GetWord(element))
                                           : static_cast<int>(GetWord(element)));
    case PARAM_REAL:
        // A negative decimal count is treated as 0.
        return platform::formatFixed(GetReal(element), decimals < 0 ? 0 : decimals);
    default:
        return {};
    }
}

double CParam::GetValue(int element, bool bSigned) const
{
    // Character parameters and out-of-range elements give 0.
    if (element < 0 || element >= GetElementCount() || m_nType == PARAM_CHAR)
        return 0.0;
    switch (m_nType) {
    case PARAM_BYTE:
        return GetByte(element);
    case PARAM_INTEGER:
        return bSigned ? static_cast<std::int16_t>(GetWord(element)) : GetWord(element);
    case PARAM_REAL:
        return GetReal(element);
    default:
        return 0.0;
    }
}

CValue CParam::GetValueVariant(int element, bool bSigned) const
{
    const bool inRange = element >= 0 && element < GetElementCount();
    switch (m_nType) {
    case PARAM_BYTE:
        return CValue::Byte(inRange ? GetByte(element) : 0);
    case PARAM_INTEGER:
        if (!inRange)
            return CValue::Int32(0);
        return CValue::Int32(bSigned ? static_cast<std::int16_t>(GetWord(element))
                                     : static_cast<std::int32_t>(GetWord(element)));
    case PARAM_REAL:
        return CValue::Real(inRange ? GetReal(element) : 0.0f);
    // The character case; the string list can be shorter than the element count, which then gives
    // empty text.
    default:
        if (!inRange || element >= static_cast<int>(m_arStrings.size()))
            return CValue::Text({});
        return CValue::Text(m_arStrings[element]);
    }
}

bool CParam::SetValueVariant(int element, const CValue &value)
{
    if (element < 0 || element >= GetElementCount())
        return false;
    switch (m_nType) {
    case PARAM_BYTE:
        if (value.m_type != CValue::Type::Byte)
            return false;
        SetByte(element, static_cast<std::uint8_t>(value.m_nValue));
        return true;
    case PARAM_INTEGER:
        // Int16 is always taken; Int32 only in -32768..65535, so that it fits either a signed or
        // an unsigned reading. Both -1 and 65535 store 0xFFFF.
        if (value.m_type == CValue::Type::Int16 ||
            (value.m_type == CValue::Type::Int32 && value.m_nValue >= -32768 &&
             value.m_nValue <= 65535)) {
            SetWord(element, static_cast<std::uint16_t>(value.m_nValue));
            return true;
        }
        return false;
    case PARAM_REAL:
        if (value.m_type != CValue::Type::Real)
            return false;
        SetReal(element, value.m_fValue);
        return true;
    default:
        // A character parameter without dimensions cannot be set; the text is cut to the string
        // length.
        if (value.m_type != CValue::Type::Text || m_pDims.empty() ||
            element >= static_cast<int>(m_arStrings.size()))
            return false;
        m_arStrings[element] = value.m_strValue.substr(0, m_pDims[0]);
        return true;
    }
}

bool CParam::SetDimension(int dimension, int value)
{
    // A dimension is one byte in the file: a value above 255 cannot be stored, and keeping its
    // low 8 bits would silently drop values, so it is refused like a value of 0.
    if (value <= 0 || value > 255 || dimension < 0 || dimension >= static_cast<int>(m_pDims.size()))
        return false;
    std::vector<std::uint8_t> dims = m_pDims;
    dims[dimension] = static_cast<std::uint8_t>(value);
    // The new record size is checked before anything changes, so a refusal leaves the parameter
    // untouched.
    if (!FitsRecord(m_nType, dims, m_strDescription.size()))
        return false;
    // The values are resized before the dimensions change, so that memory running out leaves
    // both as they were rather than dimensions that promise values the parameter does not hold.
    const auto count = static_cast<std::size_t>(ElementCountOf(m_nType, dims));
    if (m_nType == PARAM_CHAR)
        m_arStrings.resize(count);
    else
        m_pData.resize(count, 0);
    m_pDims = std::move(dims);
    // Shortening the string length cuts the strings that are longer.
    if (m_nType == PARAM_CHAR && dimension == 0)
        for (std::string &s : m_arStrings)
            if (s.size() > m_pDims[0])
                s.resize(m_pDims[0]); // shortening allocates nothing
    return true;
}

// Removes one item along the last dimension: INTEGER {3, 4} gives k = 3, so item 1 erases cells 3
// to 5 and the dimensions become {3, 3}.
bool CParam::RemoveItem(int item)
{
    if (m_pDims.empty())
        return false;
    const int last = m_pDims.back();
    if (item < 0 || item >= last)
        return false; // no such item: nothing is removed
    // An item holds the elements of the dimensions before the last; a character parameter's
    // first dimension is the length of its strings, not a count of elements.
    const bool strings = m_nType == PARAM_CHAR;
    // True with nothing changed.
    if (strings && m_pDims.size() < 2)
        return true; // a single string has no items to remove
    int k = 1;
    for (std::size_t i = strings ? 1 : 0; i + 1 < m_pDims.size(); ++i)
        k *= m_pDims[i];
    auto eraseItem = [&](auto &cells) {
        const auto from = cells.begin() + static_cast<std::ptrdiff_t>(item) * k;
        cells.erase(from, from + k);
    };
    if (strings)
        eraseItem(m_arStrings);
    else
        eraseItem(m_pData);
    // The last dimension can reach 0.
    m_pDims.back() = static_cast<std::uint8_t>(last - 1);
    return true;
}

bool CParam::SetType(int type)
{
    if (!IsValidType(type))
        return false;
    if (type == m_nType)
        return true;
    const auto newType = static_cast<std::int16_t>(type);
    if (!FitsRecord(newType, m_pDims, m_strDescription.size()))
        return false;
    const int count = static_cast<int>(ElementCountOf(newType, m_pDims));
    // A change to or from characters cannot carry values over: every element is reset.
    if (m_nType == PARAM_CHAR || newType == PARAM_CHAR) {
        m_pData.clear();
        m_arStrings.clear();
        if (newType == PARAM_CHAR)
            m_arStrings.resize(count);
        else
            m_pData.assign(count, 0);
        m_nType = newType;
        return true;
    }
    // Integer words are read unsigned when the target is a byte and signed otherwise. Word 0xFFFF
    // becomes -1.0 as a real; real 300.7 becomes byte 300 & 0xFF = 44; real -2.5 becomes word
    // 0xFFFE.
    for (int i = 0; i < GetElementCount(); ++i) {
        double v = 0.0;
        if (m_nType == PARAM_BYTE)
            v = GetByte(i);
        else if (m_nType == PARAM_INTEGER)
            v = newType == PARAM_BYTE ? GetWord(i) : static_cast<std::int16_t>(GetWord(i));
        else
            v = GetReal(i);
        if (newType == PARAM_REAL)
            SetReal(i, static_cast<float>(v));
        else if (newType == PARAM_BYTE)
            m_pData[i] = truncatedLowBits(v) & 0xFFu;
        else
            m_pData[i] = truncatedLowBits(v) & 0xFFFFu;
    }
    m_nType = newType;
    return true;
}

} // namespace kestrum
