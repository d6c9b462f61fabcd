// Kinora's resource numbers: no two dialogs, resources, bitmaps, strings or commands of the
// program share a number, and its application object gives each table entry once.
#include "kinora/app/CKinoraApp.h"

#include "testing/ResourceNumbers.h"

#include <gtest/gtest.h>

TEST(ResourceNumbers, NoTwoThingsOfOneKindShareANumber)
{
    testing_support::expectResourceNumbersApart("kinora/app", [] { kinora::CKinoraApp app; });
}
