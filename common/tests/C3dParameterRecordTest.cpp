// The layout given for an appended parameter record names the bytes the record holds, read back
// by the section walk, in every processor format and for records with and without dimensions.
#include "common/C3dParameterRecord.h"

#include <gtest/gtest.h>

#include <string>

using namespace common;

TEST(C3dParameterRecord, Layout_NamesTheFieldsTheWalkReads)
{
    // One record to append: each data size is element count times element size, so 4 x 3 chars
    // give 12, two 4-byte reals 8, a scalar integer 2 and 1 x 1 x 3 bytes 3.
    struct Case
    {
        const char *name;
        std::int8_t type;
        std::vector<std::uint8_t> dims;
        std::size_t dataSize;
        const char *description;
    };
    const Case cases[] = {
        {"DATA_START", kC3dInteger, {}, 2, ""},
        {"LABELS", kC3dChar, {4, 3}, 12, "point labels"},
        {"RATE", kC3dReal, {2}, 8, "x"},
        {"B", kC3dByte, {1, 1, 3}, 3, ""},
    };
    for (C3dFormat f : {C3dFormat::Pc, C3dFormat::Dec, C3dFormat::Sgi}) {
        const C3dNumbers n(f);
        // Records start at section byte 4, where the walk below also begins.
        std::vector<std::byte> section(4);
        // The parameters belong to group 1, so a group record comes first; the walk hands it over
        // too and the callback drops it.
        ASSERT_EQ(appendC3dGroupRecord(section, n, "POINT", false, -1, "g"), C3dRecordError::None);
        std::vector<C3dParameterRecordLayout> layouts;
        for (const Case &c : cases) {
            std::vector<std::byte> data(c.dataSize);
            // Data bytes 0x40, 0x41 and so on differ from each other, so a layout that points at
            // the wrong byte shows up.
            for (std::size_t i = 0; i < data.size(); ++i)
                data[i] = std::byte(0x40 + i);
            C3dParameterRecordLayout l;
            ASSERT_EQ(appendC3dParameterRecordAt(section, n, c.name, false, 1, c.type, c.dims, data,
                                                 c.description, l),
                      C3dRecordError::None);
            // The layout's end is the byte just past the record, so after each append it equals
            // the section size.
            EXPECT_EQ(l.end, section.size()) << c.name;
            layouts.push_back(l);
        }
        // A zero name-length byte ends the walk after the last record.
        section.push_back(std::byte(0));
        std::vector<C3dRecord> seen;
        walkC3dParameters(section, 4, section.size(), n, [&](const C3dRecord &r) {
            if (!r.isGroup())
                seen.push_back(r);
            return C3dVisit::Continue;
        });
        ASSERT_EQ(seen.size(), std::size(cases));
        for (std::size_t i = 0; i < seen.size(); ++i) {
            SCOPED_TRACE(cases[i].name);
            const C3dParameterRecordLayout &l = layouts[i];
            // The walk's start and offset-field position must match the layout, and next() must
            // land on the layout's end.
            EXPECT_EQ(seen[i].start, l.start);
            EXPECT_EQ(seen[i].offsetPosition, l.offsetField);
            EXPECT_EQ(seen[i].next(), l.end);
            // l.type indexes the type byte; the byte after it holds the dimension count.
            EXPECT_EQ(static_cast<std::int8_t>(section[l.type]), cases[i].type);
            EXPECT_EQ(static_cast<std::size_t>(section[l.type + 1]), cases[i].dims.size());
            ASSERT_EQ(seen[i].data.size(), cases[i].dataSize);
            // Pointer equality: the walked data is a view into the section, at the byte the layout
            // names.
            EXPECT_EQ(seen[i].data.data(), section.data() + l.data);
            // l.description indexes the description's length byte, which must equal the text's
            // length.
            EXPECT_EQ(static_cast<std::size_t>(section[l.description]),
                      std::string(cases[i].description).size());
            EXPECT_EQ(seen[i].description, cases[i].description);
        }
    }
    // A record that is refused appends nothing and leaves the layout as it was.
    std::vector<std::byte> out;
    // 99 marks a value the refused call must leave alone.
    C3dParameterRecordLayout l;
    l.start = 99;
    EXPECT_EQ(appendC3dParameterRecordAt(out, C3dNumbers(C3dFormat::Pc), "", false, 1, kC3dByte, {},
                                         {}, "", l),
              C3dRecordError::EmptyName);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(l.start, 99u);
}
