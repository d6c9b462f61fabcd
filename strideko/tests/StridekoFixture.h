// A small but realistic gait-package export (both sides, several cycles with events, header
// rows, a heel-strike pair skipped for its empty first value) and a mapping file for it.
#pragma once

#include "strideko/ConversionProgress.h"

#include <string>
#include <string_view>
#include <vector>

namespace strideko::fixture {

// 3t^2 - 2t^3: a cubic whose slope is 0 at t = 0 and t = 1.
double Smooth(double t);

// Left knee: 10 -> 50 over the cycle [10, 110] and back to 10 over [110, 205];
// right knee: 5 -> 35 over [60, 160]. Row r of 261 rows, frames 0 to 260.
double LeftKnee(int row);
double RightKnee(int row);
inline constexpr int kRows = 261;

// The export as the package writes it: type 2 (pelvis tilt 2.5, trunk tilt -1.25) or type 3
// (both tilts of the other sign). Lines end in CR LF.
std::string Walk(int type);
// The mapping file (Angles, Speed, Raw, Mixed, Gone, Off, Fine).
std::string Mappings();

// Splits a written file into its lines (CR LF endings).
std::vector<std::string> Lines(const std::string &text);

class RecordingConversionProgress : public ConversionProgress
{
public:
    bool Create() override;
    void SetRange(int lower, int upper) override;
    void SetStep(int nStep) override { step = nStep; }
    void SetSourceText(std::string_view text) override { source = text; }
    void SetTargetText(std::string_view text) override { targets.emplace_back(text); }
    void SetStatus(std::string_view text) override { statuses.emplace_back(text); }
    int StepIt() override { return pos++; }
    bool IsCancelled() override;
    void DestroyWindow() override { ++destroyed; }

    int created = 0, destroyed = 0;
    int lower = -1, upper = -1, step = 0, pos = 0;
    int polls = 0;
    int cancelAtPoll = 0; // 1-based poll that reports Cancel; 0 never
    std::string source;
    std::vector<std::string> targets;
    std::vector<std::string> statuses;
};

} // namespace strideko::fixture
