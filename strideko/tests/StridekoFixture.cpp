// The spreadsheet and mapping fixtures of Strideko's tests.
#include "strideko/tests/StridekoFixture.h"

#include "platform/base/NumberText.h"

namespace strideko::fixture {

double Smooth(double t)
{
    // Rises from 0 to 1 on [0, 1] with a flat start and end; at t = 0.5 it gives 3 × 0.25 − 2 ×
    // 0.125 = 0.5.
    return 3 * t * t - 2 * t * t * t;
}

double LeftKnee(int row)
{
    if (row <= 10)
        return 10.0;
    // Row 60 lies halfway through the rise: 10 + 40 × Smooth(0.5) = 30; rows 110 and 205 give
    // exactly 50 and 10, so the pieces join without steps.
    if (row <= 110)
        return 10.0 + 40.0 * Smooth((row - 10) / 100.0);
    if (row <= 205)
        return 50.0 - 40.0 * Smooth((row - 110) / 95.0);
    return 10.0;
}

double RightKnee(int row)
{
    if (row <= 60)
        return 5.0;
    if (row <= 160)
        return 5.0 + 30.0 * Smooth((row - 60) / 100.0);
    return 35.0;
}

std::string Walk(int type)
{
    // Type 3 flips only the two tilt columns; every other value is the same for both types.
    const double sign = type == 3 ? -1.0 : 1.0;
    std::string text;
    auto line = [&](const std::string &l) { text += l + "\r\n"; };
    line(platform::formatv("Version\t%d", type));
    line("Subject\tTest Person");
    line("L_CADENCE\t\t0.95\t0.96");
    line("R_CADENCE\t0.94\t0.93");
    // The first left heel strike was not found by the package: its value is empty.
    line("LHS\t\t10\t110\t205");
    line("LTO\t\t72\t170");
    line("RHS\t60\t160\t250");
    line("RTO\t22\t122\t222");
    line("L_Speed\t\t1.1\t1.3");
    line("Frame\tL_GRF_VRT\tR_GRF_VRT\tL_Knee_Angle\tR Knee Angle\tPelvis_Lat_Tilt\t"
         "Trunk_Lat_Tilt");
    for (int r = 0; r < kRows; ++r) {
        // Left force is written blank outside contact while right force is written as 0, so both
        // empty and zero samples occur.
        const bool leftContact = (r >= 10 && r <= 72) || (r >= 110 && r <= 170);
        const bool rightContact = r >= 60 && r <= 122;
        line(platform::formatv("%d\t%s\t%s\t%.6f\t%.6f\t%.3f\t%.3f", r, leftContact ? "50" : "",
                               rightContact ? "40" : "0", LeftKnee(r), RightKnee(r), 2.5 * sign,
                               -1.25 * sign));
    }
    return text;
}

std::string Mappings()
{
    return "[Angles]\r\nPoints=51\r\ndim1=3\r\nvar1=Knee_Angle|1.00000000\r\n"
           "var2=Pelvis_Lat_Tilt|-1.00000000\r\nvar3=Missing|1\r\n"
           "[Speed]\r\nPoints=51\r\nvar1=Speed|2\r\n"
           "[Raw]\r\nPoints=-1\r\nvar1=Pelvis_Lat_Tilt\r\n"
           "[Mixed]\r\nPoints=51\r\ndim1=2\r\nvar1=Knee_Angle|1\r\nvar2=CADENCE|1\r\n"
           "[Gone]\r\nvar1=Nope|1\r\n"
           "[Off]\r\nPoints=0\r\nvar1=Knee_Angle|1\r\n"
           "[Fine]\r\nPoints=150\r\nvar1=Knee Angle|0.5\r\n";
}

std::vector<std::string> Lines(const std::string &text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    // A text ending in CR LF yields no empty last line, since start then equals the size; a final
    // line without CR LF is still kept, and a lone LF stays inside its line.
    while (start < text.size()) {
        std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

bool RecordingConversionProgress::Create()
{
    ++created;
    return true;
}

void RecordingConversionProgress::SetRange(int nLower, int nUpper)
{
    lower = nLower;
    upper = nUpper;
}

bool RecordingConversionProgress::IsCancelled()
{
    ++polls;
    // A cancelAtPoll of 0 never cancels; otherwise only the poll with that number reports Cancel,
    // and later polls report false again.
    return cancelAtPoll != 0 && polls == cancelAtPoll;
}

} // namespace strideko::fixture
