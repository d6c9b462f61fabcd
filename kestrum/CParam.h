// One parameter of the parameter section as the engine keeps it: numeric values in 4-byte cells
// (a byte in the low 8 bits, a 16-bit word in the low 16 bits, a float's bit pattern in all 32),
// character values as one string per element.
#pragma once

#include "kestrum/CValue.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace kestrum {

enum : std::int16_t { PARAM_CHAR = -1, PARAM_BYTE = 1, PARAM_INTEGER = 2, PARAM_REAL = 4 };

class CParam
{
public:
    // An empty character parameter: no name, dimensions, elements or values.
    CParam() = default;
    // A parameter of this type and these dimensions with the element count they give, every value
    // 0 or every string empty. The caller has checked that the count is one a record can hold
    // (FitsRecord, or at most kMaxElements).
    CParam(std::string name, int groupNumber, std::int16_t type, std::vector<std::uint8_t> dims,
           std::string description = {}, bool locked = false);

    const std::string &GetName() const { return m_strName; }
    void SetName(std::string name) { m_strName = std::move(name); }
    // The stored name length was negative.
    bool IsLocked() const { return m_bLocked; }
    void SetLocked(bool locked) { m_bLocked = locked; }
    // The number of the owning group without its sign; a group of that number need not exist.
    int GetGroupNumber() const { return m_nGroupNumber; }
    void SetGroupNumber(int number) { m_nGroupNumber = number; }
    const std::string &GetDescription() const { return m_strDescription; }
    void SetDescription(std::string description) { m_strDescription = std::move(description); }
    std::int16_t GetType() const { return m_nType; }
    // The dimensions, first (fastest varying) first.
    const std::vector<std::uint8_t> &GetDims() const { return m_pDims; }
    int GetDimCount() const { return static_cast<int>(m_pDims.size()); }
    // The cells of a numeric parameter and the strings of a character one, one per element.
    const std::vector<std::uint32_t> &GetCells() const { return m_pData; }
    const std::vector<std::string> &GetStrings() const { return m_arStrings; }

    // Element count of a parameter of this type and these dimensions: numeric, the product of
    // all dimensions (1 with none); character, the product from the second on (1 with fewer
    // than two). Computed in 64 bits.
    static std::int64_t ElementCountOf(std::int16_t type, const std::vector<std::uint8_t> &dims);
    static bool IsValidType(int type)
    {
        return type == PARAM_CHAR || type == PARAM_BYTE || type == PARAM_INTEGER ||
               type == PARAM_REAL;
    }
    bool IsNumeric() const { return m_nType != PARAM_CHAR; }

    // Cells. Indexes must be below the cell count.
    std::uint8_t GetByte(int element) const { return static_cast<std::uint8_t>(m_pData[element]); }
    std::uint16_t GetWord(int element) const
    {
        return static_cast<std::uint16_t>(m_pData[element]);
    }
    float GetReal(int element) const;
    void SetByte(int element, std::uint8_t v) { m_pData[element] = v; }
    void SetWord(int element, std::uint16_t v) { m_pData[element] = v; }
    void SetReal(int element, float v);

    // Text of an element: a string as stored, a byte "%d" unsigned, an integer "%d" signed or
    // unsigned, a real "%.<decimals>f"; empty past the end.
    std::string GetValueText(int element, int decimals, bool bSigned) const;
    // The element as a number (byte unsigned, integer by bSigned, real as stored); 0 past the
    // end and for character parameters.
    double GetValue(int element, bool bSigned) const;
    // The element as the automation layer hands it out: Byte, Int32 (the 16-bit value read signed
    // or unsigned), Real or Text; outside 0 .. the element count - 1 a zero (or empty text) of that
    // type.
    CValue GetValueVariant(int element, bool bSigned) const;
    // Stores a value already converted to this parameter's kind (Byte, Int16, Real, Text; Int32
    // is accepted for an integer parameter when it holds -32768 .. 65535). False, storing
    // nothing, when the kind does not match, the element is outside 0 .. the element count - 1, or
    // a character parameter has no dimensions. Texts are cut to the first dimension.
    bool SetValueVariant(int element, const CValue &value);
    // The element count (see ElementCountOf): one cell or one string per element.
    int GetElementCount() const
    {
        return static_cast<int>(IsNumeric() ? m_pData.size() : m_arStrings.size());
    }

    // The values of a record as read, each for its kind of parameter only (nothing changes for
    // the other). Numeric: the cells in element order, as many as the element count (0 for any
    // the record does not hold). Character: element i is the bytes of the first dimension's
    // length from i x that length, up to their own first zero byte and trimmed of white space at
    // both ends; the bytes are kept for CharDataAsRead.
    void SetCells(std::vector<std::uint32_t> cells);
    void SetCharData(std::span<const std::byte> data);
    // The bytes kept by SetCharData when the parameter still holds exactly what they read as.
    const std::vector<std::byte> *CharDataAsRead() const;

    // Structural edits.
    bool SetDimension(int dimension, int value);
    bool RemoveItem(int item);
    bool SetType(int type);

    // Largest element count a parameter may have, and whether a record of this type, these
    // dimensions and this description length fits the record's signed 16-bit offset word.
    static constexpr std::int64_t kMaxElements = 32767;
    static bool FitsRecord(std::int16_t type, const std::vector<std::uint8_t> &dims,
                           std::size_t descriptionLength);

    // Bytes of the data field of the parameter's record (|type| x elements, or strings x the
    // first dimension; a character parameter without dimensions holds one byte).
    std::int64_t GetDataSize() const;

private:
    // The counts follow the containers: the dimension count is m_pDims.size(), the element count
    // the number of cells (numeric) or strings (character), and every operation that changes the
    // type or the dimensions resizes them with it.
    std::string m_strName;
    bool m_bLocked = false;
    int m_nGroupNumber = 0;
    std::string m_strDescription;
    std::int16_t m_nType = PARAM_CHAR;
    std::vector<std::uint32_t> m_pData;   // one cell per element; empty for character parameters
    std::vector<std::string> m_arStrings; // one string per element; empty for numeric ones
    std::vector<std::uint8_t> m_pDims;
    // A character parameter's data bytes as read from the file, written back as they are while
    // the strings, dimensions and type still read from them (see CharDataAsRead).
    std::vector<std::byte> m_pCharData;
};

} // namespace kestrum
