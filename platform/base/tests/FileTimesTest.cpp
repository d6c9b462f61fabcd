// Date and time texts and the file status the lists and the Properties dialog show.
#include "platform/base/FileTimes.h"

#include "testing/TestSupport.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using platform::FormatFileTime;
using testing_support::ScopedLocale;

// Local time is UTC while a test runs, so the texts are the same on every machine.
class UtcZone
{
public:
    // The getenv text is copied into m_old before setenv, since setenv may reuse the storage it
    // points to. tzset makes the C library read TZ again.
    UtcZone()
    {
        if (const char *tz = std::getenv("TZ")) {
            m_hadZone = true;
            m_old = tz;
        }
        ::setenv("TZ", "UTC", 1);
        ::tzset();
    }
    // Puts TZ back as it was: its old text if there was one, otherwise unset, so an absent TZ is
    // not turned into a set one.
    ~UtcZone()
    {
        if (m_hadZone)
            ::setenv("TZ", m_old.c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

private:
    // Tells an absent TZ from one that was set, since only the second is restored with setenv.
    bool m_hadZone = false;
    std::string m_old;
};

// Seconds since the epoch, a strftime-style format, and the expected text with local time being
// UTC.
struct TimeCase
{
    std::int64_t t;
    const char *format;
    const char *text;
};

// The rows cover the following: 0 and -1 around the epoch; times of 2^31 and later; a leap day; %#
// forms for the long date and unpadded hours, minutes and seconds; %e space-padded against %d
// zero-padded; and %% as a percent sign. An unknown directive, a lone trailing % and a bare %#
// must come out literally, and an empty format gives empty text.
const TimeCase kTimeCases[] = {
    {795184889, "%b %d, %Y", "Mar 14, 1995"},
    {795184889, "%d-%b-%y %H:%M:%S", "14-Mar-95 12:41:29"},
    {795184889, "%#c", "Tuesday, March 14, 1995, 12:41:29"},
    {0, "%b %d, %Y", "Jan 01, 1970"},
    {0, "%#c", "Thursday, January 1, 1970, 00:00:00"},
    {-1, "%d-%b-%y %H:%M:%S", "31-Dec-69 23:59:59"},
    // Past the 32-bit end of time.
    {2147483648LL, "%d-%b-%y %H:%M:%S", "19-Jan-38 03:14:08"},
    {4133980799LL, "%#c", "Friday, December 31, 2100, 23:59:59"},
    {1709165109, "%b %d, %Y", "Feb 29, 2024"},
    {1709165109, "%a %A %B %m %j %I %p %#H:%#M:%#S", "Thu Thursday February 02 060 12 AM 0:5:9"},
    {1709165109, "%c", "Thu Feb 29 00:05:09 2024"},
    {795184889 - 9 * 86400, "%c|%e|%d", "Sun Mar  5 12:41:29 1995| 5|05"},
    {1709165109, "100%% %q %", "100% %q %"},
    {1709165109, "%#", "%#"},
    {1709165109, "", ""},
};

// Shared by both locale tests, so the same English texts are expected whatever the process locale
// is.
void expectTimeCases()
{
    for (const TimeCase &c : kTimeCases)
        EXPECT_EQ(FormatFileTime(c.t, c.format), c.text) << c.t << " " << c.format;
}

TEST(FileTimes, FormatsTheListAndDialogTexts_InEnglishAndUtc)
{
    UtcZone utc;
    expectTimeCases();
}

TEST(FileTimes, FormatsEnglishTexts_WhenTheProcessLocaleIsGerman)
{
    UtcZone utc;
    ScopedLocale german("de_DE.UTF-8");
    if (!german.ok())
        GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed (scripts/setup.sh makes it)";
    // March 1995 in std::tm: tm_mon counts from 0 and tm_year from 1900. strftime here uses the
    // process locale.
    char native[64] = {};
    std::tm tm{};
    tm.tm_mon = 2;
    tm.tm_mday = 14;
    tm.tm_year = 95;
    std::strftime(native, sizeof native, "%B", &tm);
    // Proves the locale really names months differently. Without this check, a pass in
    // expectTimeCases would not show that FormatFileTime ignores the locale.
    ASSERT_STREQ(native, "M\xc3\xa4rz") << "the locale does not name months in German";
    expectTimeCases();
}

TEST(FileTimes, GivesNothing_ForATimeTheCalendarCannotHold)
{
    // INT64_MAX seconds lies beyond any year std::tm can hold, so the formatter must return empty
    // text rather than garbage.
    EXPECT_EQ(FormatFileTime(INT64_MAX, "%b %d, %Y"), "");
}

class FileStatusTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The name uses the process id and the test name, so parallel runs and separate tests
        // never share a folder. remove_all clears what an aborted earlier run left.
        m_dir = std::filesystem::temp_directory_path() /
                ("filetimes-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override
    {
        // The error_code overloads keep teardown from throwing when entries are already gone.
        // Owner permissions go back on the read-only file before the tree is removed.
        std::error_code ec;
        std::filesystem::permissions(m_dir / "locked.gcd", std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(m_dir, ec);
    }
    std::string make(const std::string &name, const std::string &bytes)
    {
        const std::string path = (m_dir / name).string();
        // The temporary stream is closed at the end of this statement, so the bytes are on disk
        // before the path is returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    std::filesystem::path m_dir;
};

TEST_F(FileStatusTest, ReadsTimesSizeAndAttributes_OfEachKindOfEntry)
{
    const std::string plain = make("walk.gcd", "12345");
    // Access and modification times past 2038, set to the second.
    const struct timespec times[2] = {{4133980799LL, 0}, {2147483648LL, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, plain.c_str(), times, 0), 0);
    const std::string locked = make("locked.gcd", "");
    // Mode 0444 with no write bit is what must show as FILE_ATTRIBUTE_READONLY.
    ASSERT_EQ(::chmod(locked.c_str(), 0444), 0);
    // The leading dot is what must show as FILE_ATTRIBUTE_HIDDEN.
    const std::string hidden = make(".hidden.gcd", "x");

    struct Case
    {
        std::string path;
        std::uint32_t attribute;
        std::uint64_t size;
    };
    // The folder is named with a trailing slash. Its size is not checked, since a directory's size
    // depends on the file system.
    const Case cases[] = {
        {plain, 0, 5},
        {locked, platform::FILE_ATTRIBUTE_READONLY, 0},
        {hidden, platform::FILE_ATTRIBUTE_HIDDEN, 1},
        {m_dir.string() + "/", platform::FILE_ATTRIBUTE_DIRECTORY, 0},
    };
    for (const Case &c : cases) {
        platform::FileStatus status;
        ASSERT_TRUE(platform::GetFileStatus(c.path, status)) << c.path;
        EXPECT_EQ(status.m_attribute, c.attribute) << c.path;
        if (!(c.attribute & platform::FILE_ATTRIBUTE_DIRECTORY)) {
            EXPECT_EQ(status.m_size, c.size) << c.path;
        }
        EXPECT_NE(status.m_ctime, 0) << c.path;
    }
    platform::FileStatus status;
    ASSERT_TRUE(platform::GetFileStatus(plain, status));
    EXPECT_EQ(status.m_atime, 4133980799LL);
    EXPECT_EQ(status.m_mtime, 2147483648LL);
}

TEST_F(FileStatusTest, FailsWithAZeroStatus_WhenTheFileIsMissing)
{
    platform::FileStatus status;
    // The size is prefilled with 7 to show that a failed call clears every field instead of
    // leaving stale values.
    status.m_size = 7;
    EXPECT_FALSE(platform::GetFileStatus((m_dir / "none.gcd").string(), status));
    EXPECT_EQ(status.m_size, 0u);
    EXPECT_EQ(status.m_mtime, 0);
    EXPECT_EQ(status.m_attribute, 0u);
}

} // namespace
