// Strideko's resource numbers: no two dialogs, resources, bitmaps, strings or commands of the
// program share a number, and its application object gives each table entry once.
#include "strideko/app/CStridekoApp.h"
#include "strideko/app/Resource.h"

#include "testing/CommandPrompts.h"
#include "testing/ResourceNumbers.h"

#include <gtest/gtest.h>

#include <memory>

TEST(ResourceNumbers, NoTwoThingsOfOneKindShareANumber)
{
    testing_support::expectResourceNumbersApart("strideko/app", [] { strideko::CStridekoApp app; });
}

// Every command of a menu, toolbar or key shows its prompt in the status bar.
TEST(CommandPrompts, EveryMenuToolbarAndKeyCommandHasOne)
{
    testing_support::expectEveryCommandPrompted(
        [] { return std::make_unique<strideko::CStridekoApp>(); },
        {{strideko::ID_MAPPING_ADD, "a dialog button's menu, with no status bar"},
         {strideko::ID_MAPPING_DELETE, "a dialog button's menu, with no status bar"}});
}
