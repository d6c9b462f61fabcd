// Strideko's resource numbers: no two dialogs, resources, bitmaps, strings or commands of the
// program share a number, and its application object gives each table entry once.
#include "strideko/app/CStridekoApp.h"

#include "testing/ResourceNumbers.h"

#include <gtest/gtest.h>

TEST(ResourceNumbers, NoTwoThingsOfOneKindShareANumber)
{
    testing_support::expectResourceNumbersApart("strideko/app", [] { strideko::CStridekoApp app; });
}
