// Golden records of the DST/GCD readers: a table of files (good ones, every way a file fails,
// CR LF and LF, odd spacing, huge counts, cut-off files, Cancel at chosen polls), a recorder
// that keeps every message and progress call in the order made, and the comparison of what a
// reader made of each file with the record kept beside the test. Each program's test dumps its
// own sections; the helpers here are what the dumps share.
#pragma once

#include "platform/base/Message.h"
#include "platform/base/Progress.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

struct GcdGoldenCase
{
    std::string name;
    std::string fileName; // the name the file is read under (its extension sets m_bGcd)
    std::string bytes;
    int cancelAtPoll = 0; // Cancel "pressed" at this poll (1-based); 0 never
    // Read from a path only: "missing" (no file there) or "folder" (a folder there).
    std::string pathOnly;
};

// Every case, in a fixed order.
const std::vector<GcdGoldenCase> &gcdGoldenCases();

// Messages and progress calls, one line each, in the order they were made.
class GcdEventLog : public platform::MessageSink, public platform::ProgressSink
{
public:
    platform::MessageAnswer show(std::string_view text, platform::MessageIcon icon,
                                 platform::MessageButtons buttons) override;
    void beginProgress(int lower, int upper, int step, bool showCancel,
                       std::string_view text) override;
    void setProgressRange(int lower, int upper) override;
    void setProgressPos(int pos) override;
    void stepProgress() override;
    void setProgressText(std::string_view text) override;
    bool isProgressCancelled() override;
    void endProgress() override;

    int cancelAtPoll = 0;
    int polls = 0;
    // Replaced by "<dir>" in the messages recorded (a temporary folder's path).
    std::string folder;
    std::vector<std::string> events;
};

// Bytes as printable ASCII: control bytes, bytes of 128 and more and "\" as \xHH.
std::string gcdGoldenEscape(std::string_view bytes);
// The lines of a file, each with its line end, as printable ASCII (gcdGoldenEscape).
std::vector<std::string> gcdGoldenFileLines(const std::string &path);
// A float as its bits (exact for every value, -0 and NaN included).
std::string gcdGoldenBits(float value);

// Appends one "name: value" line.
void gcdGoldenLine(std::string &out, std::string_view name, std::string_view value);

// A list of texts: all of them when few, else their count, a hash and the first and last few.
void gcdGoldenTexts(std::string &out, std::string_view name, const std::vector<std::string> &items);

// Reads case through both ways in (bytes in memory, and the file written to a temporary folder)
// with read(gcdCase, bytes or path, log) returning the dump of the model; compares each dump
// with the record in goldenFile, or, with KVQ_WRITE_GOLDEN=1 in the environment, writes the
// record afresh.
using GcdGoldenRead =
    std::function<std::string(const GcdGoldenCase &gcdCase, const std::string *bytes,
                              const std::string &path, GcdEventLog &log)>;
void checkGcdGolden(const std::string &goldenFile, const GcdGoldenRead &read);

} // namespace testing_support
