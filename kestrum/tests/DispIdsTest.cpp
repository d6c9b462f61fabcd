// The compiled-in type library against the table of dispatch identifiers: the same methods, under
// the same names and identifiers, in the same order, and the dispatcher finds each by its id.
#include "kestrum/DispIds.h"
#include "kestrum/KestrumTypeLib.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace {

using kestrum::kC3DDispIds;

TEST(DispIds, TypeLibrary_ListsExactlyTheTable)
{
    const platform::com::DispatchTable &table = kestrum::C3DDispatchTable();
    const auto &methods = table.methods();
    ASSERT_EQ(methods.size(), kC3DDispIds.size());
    for (std::size_t i = 0; i < methods.size(); ++i) {
        EXPECT_EQ(methods[i].name, kC3DDispIds[i].name) << i;
        EXPECT_EQ(methods[i].dispid, kC3DDispIds[i].id) << methods[i].name;
        const platform::com::MethodInfo *found = table.find(kC3DDispIds[i].id);
        ASSERT_NE(found, nullptr) << kC3DDispIds[i].name;
        EXPECT_EQ(found->name, kC3DDispIds[i].name);
    }
}

} // namespace
