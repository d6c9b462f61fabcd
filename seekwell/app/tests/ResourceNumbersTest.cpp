// Seekwell's resource numbers: no two dialogs, resources, bitmaps, strings or commands of the
// program share a number, and its application object gives each table entry once.
#include "seekwell/app/CSeekwellApp.h"

#include "testing/CommandPrompts.h"
#include "testing/ResourceNumbers.h"

#include <gtest/gtest.h>

#include <memory>

TEST(ResourceNumbers, NoTwoThingsOfOneKindShareANumber)
{
    testing_support::expectResourceNumbersApart("seekwell/app", [] { seekwell::CSeekwellApp app; });
}

// Every command of a menu, toolbar or key shows its prompt in the status bar.
TEST(CommandPrompts, EveryMenuToolbarAndKeyCommandHasOne)
{
    testing_support::expectEveryCommandPrompted(
        [] { return std::make_unique<seekwell::CSeekwellApp>(); });
}
