// Gaitsmith's window-free rules: size texts, new extensions, option bounds, the viewer launch.
#include "gaitsmith/app/GaitsmithText.h"

#include <gtest/gtest.h>

namespace {

using namespace gaitsmith;

TEST(GaitsmithText, ListSizeTexts)
{
    const struct
    {
        std::uint64_t size;
        const char *text;
    } cases[] = {{0, "0 Bytes"},
                 {1024, "1024 Bytes"},
                 {1025, "1 KB"},
                 {1048576, "1024 KB"},
                 {3ull * 1024 * 1024, "3 MB"},
                 {1024ull * 1024 * 1024 + 1, "1 GB"},
                 {5ull * 1024 * 1024 * 1024 * 1024, "5120 GB"}};
    for (const auto &c : cases)
        EXPECT_EQ(GetSizeText(c.size), c.text) << c.size;
}

TEST(GaitsmithText, PropertySizeTexts)
{
    const struct
    {
        std::uint64_t size;
        const char *thousands, *text;
    } cases[] = {{0, "0", "0.0 B"},
                 {123, "123", "123.0 B"},
                 {1023, "1,023", "1023.0 B"},
                 {1024, "1,024", "1.0 KB"},
                 {123456, "123,456", "120.6 KB"},
                 {1234567, "1,234,567", "1.2 MB"},
                 {5000000000ull, "5,000,000,000", "4.7 GB"}};
    for (const auto &c : cases) {
        EXPECT_EQ(FormatThousands(std::to_string(c.size)), c.thousands);
        EXPECT_EQ(FormatSizeText(c.size), c.text) << c.size;
    }
}

TEST(GaitsmithText, NewExtensions)
{
    const std::vector<std::string> listed = {"gcd"};
    const struct
    {
        const char *extension, *refusal;
    } cases[] = {{"dst", ""},
                 {"", "Please enter the extension"},
                 {".gcd", "The Extension does not need to contain the '.'"},
                 {"GCD", "This Extension already exists in the list"},
                 {"g*d", "The Extension may not contain wildcards or path separators"},
                 {"gc?", "The Extension may not contain wildcards or path separators"},
                 {"../gcd", "The Extension does not need to contain the '.'"},
                 {"x/gcd", "The Extension may not contain wildcards or path separators"}};
    for (const auto &c : cases)
        EXPECT_EQ(CheckNewExtension(c.extension, listed), c.refusal) << c.extension;
}

TEST(GaitsmithText, OptionBounds)
{
    const struct
    {
        int stored, resolution, decimals;
    } cases[] = {{-2, 3, 0}, {-1, 3, 0}, {0, 0, 0}, {3, 3, 3}, {5, 5, 3}, {8, 8, 3}, {9, 3, 3}};
    for (const auto &c : cases) {
        EXPECT_EQ(ResolutionFromProfile(c.stored), c.resolution) << c.stored;
        EXPECT_EQ(GaitCycleDecimalsFromProfile(c.stored), c.decimals) << c.stored;
    }
}

TEST(GaitsmithText, ViewerLaunchDecision)
{
    const struct
    {
        std::optional<std::string> exe;
        bool executable;
        ViewerLaunch launch;
    } cases[] = {{std::nullopt, false, ViewerLaunch::OpenByAssociation},
                 {std::string(), false, ViewerLaunch::OpenByAssociation},
                 {std::string("/opt/kvq/kinora"), false, ViewerLaunch::NotFound},
                 {std::string("/opt/kvq/kinora"), true, ViewerLaunch::Start}};
    for (const auto &c : cases)
        EXPECT_EQ(DecideViewerLaunch(c.exe, c.executable), c.launch);
}

} // namespace
