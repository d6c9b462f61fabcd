// Writes C3D files byte by byte for tests and benchmarks: any processor format, integer or float
// data, analog channels, header events, groups and parameters of every type, and deliberately
// wrong fields. It encodes numbers on its own, apart from the code under test.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

enum class C3dProcessor : std::uint8_t { Pc = 1, Dec = 2, Sgi = 3 };

// Built bytes as the readers take them.
inline std::span<const std::byte> asBytes(const std::string &s)
{
    return std::as_bytes(std::span<const char>(s.data(), s.size()));
}

// One number as the file stores it.
std::string c3dWordBytes(C3dProcessor processor, std::uint16_t value);
std::string c3dFloatBytes(C3dProcessor processor, float value);

// One record of the parameter section, in the order it is written.
struct C3dBuilderRecord
{
    bool group = false;
    int number = 1;   // group: the positive number (stored negative); parameter: its group
    std::string name; // bytes as written (may hold a zero byte)
    bool locked = false;
    std::int8_t type = 2;        // parameters: -1, 1, 2, 4 or anything else
    std::vector<int> dimensions; // each written as one byte
    std::string data;            // already in the file's format
    std::string description;
    std::optional<int> offset;     // written instead of the computed offset (e.g. negative)
    std::optional<int> nameLength; // written instead of the computed name length
};

struct C3dBuilderEvent
{
    std::string label; // up to 4 characters, blank-padded
    float time = 0.0f;
    bool display = true;
};

class C3dBuilder;

// The header fields most test files differ in, for a builder made in one statement:
// C3dBuilder b(processor, {.points = 2, .lastFrame = 5, .scale = c3dScale(integer, 0.5f)}).
// The defaults are the builder's own.
struct C3dHeaderShape
{
    std::uint16_t points = 0;
    std::uint16_t analogChannels = 0;
    std::uint16_t samplesPerFrame = 0; // word 10
    std::uint16_t firstFrame = 1;
    std::uint16_t lastFrame = 1;
    std::int16_t maxGap = 0;
    float scale = -0.1f; // negative: float data
    float frameRate = 100.0f;
};

// The scale word of a file of integer data (positive) or float data (negative).
constexpr float c3dScale(bool integer, float magnitude)
{
    return integer ? magnitude : -magnitude;
}

// A named change to a builder's file, for tables of cases.
struct C3dBuilderCase
{
    const char *what;
    std::function<void(C3dBuilder &)> change;
};

class C3dBuilder
{
public:
    explicit C3dBuilder(C3dProcessor format = C3dProcessor::Pc) : processor(format) {}
    C3dBuilder(C3dProcessor format, const C3dHeaderShape &shape);

    // Header.
    C3dProcessor processor;
    std::uint16_t points = 0;
    std::uint16_t analogChannels = 0;
    std::uint16_t samplesPerFrame = 0;       // word 10
    std::optional<std::uint16_t> analogWord; // word 3 when not channels x samples per frame
    // Word 3 as written when the frames hold another number of analog values (analogWord or
    // channels x samples per frame): a header that contradicts its own frames.
    std::optional<std::uint16_t> headerAnalogWord;
    std::uint16_t firstFrame = 1;
    std::uint16_t lastFrame = 1;
    std::int16_t maxGap = 0;
    float scale = -0.1f; // negative: float data
    float frameRate = 100.0f;
    std::optional<std::string> frameRateBytes; // 4 bytes written at 20-23 instead of frameRate

    // Layout.
    std::uint8_t paramStart = 2;               // header byte 0; below 2 writes no section
    std::optional<std::uint8_t> processorByte; // section byte 3 when not 83 + format
    std::optional<std::uint8_t> blockCount;    // section byte 2 when not the blocks used
    std::uint16_t sectionStamp = 0x5001;       // section bytes 0-1
    bool terminateSection = true;              // a zero name length after the last record
    std::uint16_t gapBlocks = 0;               // blocks between the section and the data
    std::optional<std::uint16_t> dataStart;    // word 9 when not right after the gap
    std::optional<std::int64_t> framesWritten; // frames actually written (default: all)
    std::string trailer;                       // bytes after the last frame's block

    // Header events: written with the key 12345 when there are any (or eventKey is set).
    std::vector<C3dBuilderEvent> events;
    std::optional<std::uint16_t> eventKey;
    std::optional<std::uint16_t> eventCount;    // word 151 when not the number of events
    std::optional<std::string> eventLabelBytes; // the 72 label bytes as written

    std::vector<C3dBuilderRecord> records;

    // Three header events whose middle label is padded with a zero byte, as some systems write
    // it: "RHS ", "LTO" + zero, "RTO ", the other 15 slots blank.
    C3dBuilder &addZeroPaddedEvents();
    static const std::string &zeroPaddedEventLabels(); // the 72 label bytes written

    // Frame values: coordinate 0-2 X, Y, Z, 3 the residual word. Integer files store each value
    // rounded, as the low 16 bits. Unset: simple formulas of the indexes (pointDefault ...).
    std::function<double(int frame, int point, int coordinate)> pointValue;
    std::function<double(int frame, int sample, int channel)> analogValue;
    static double pointDefault(int frame, int point, int coordinate);
    static double analogDefault(int frame, int sample, int channel);

    C3dBuilder &addGroup(int number, std::string name, std::string description = {},
                         bool locked = false);
    // Dimensions default to none for one value, else (count).
    C3dBuilder &addByteParam(int group, std::string name, std::vector<std::uint8_t> values,
                             std::vector<int> dimensions = {});
    C3dBuilder &addIntParam(int group, std::string name, std::vector<int> values,
                            std::vector<int> dimensions = {});
    C3dBuilder &addFloatParam(int group, std::string name, std::vector<float> values,
                              std::vector<int> dimensions = {});
    // Strings blank-padded to length (0: the longest); dimensions (length) for one string, else
    // (length, count).
    C3dBuilder &addCharParam(int group, std::string name, std::vector<std::string> strings,
                             int length = 0);
    C3dBuilder &addRawParam(int group, std::string name, std::int8_t type,
                            std::vector<int> dimensions, std::string data);
    // Groups POINT (1) and ANALOG (2) with USED, FRAMES, SCALE, RATE, LABELS and, for analog
    // channels, SCALE, OFFSET, GEN_SCALE, LABELS, consistent with the header fields.
    C3dBuilder &addStandardParameters();
    // Group FORCE_PLATFORM (3) with one plate of type 2 on analog channels 1 to 6, its origin
    // 40 mm below the surface and its corners a 500 x 600 mm rectangle.
    C3dBuilder &addTypeTwoForcePlate();
    C3dBuilderRecord *findRecord(std::string_view name, int group);
    // Where each record starts, from the first byte of the parameter section, as build() writes
    // them.
    std::vector<std::uint64_t> recordStarts() const;
    // Makes the parameter record of that name and group start 8 bytes before the end of the
    // section's first block, with filler parameters FILL of group 1 before it, and declares the
    // section 1 block long: the record runs past the declared end and those after it lie wholly
    // beyond it, as some writers leave their files.
    C3dBuilder &straddleDeclaredEnd(std::string_view name, int group);

    std::uint16_t analogPerFrame() const;
    bool integerData() const { return !(scale < 0.0f); }
    std::uint64_t frameBytes() const;
    std::int64_t frameCount() const { return std::int64_t(lastFrame) - firstFrame + 1; }
    std::uint16_t dataStartBlock() const;
    // Where the frames start (block 0 has no offset: 0 then).
    std::uint64_t dataOffset() const
    {
        return dataStartBlock() == 0 ? 0 : (std::uint64_t(dataStartBlock()) - 1) * 512;
    }

    std::string build() const;
    // Streams the file to disk (for large files); false when writing fails.
    bool writeFile(const std::string &path) const;

    // The files of the reading benchmarks: 1,300 points x 17,000 frames, float, PC (about
    // 350 MB); the same with 64 analog channels at 10 samples a frame.
    static C3dBuilder largePointFile();
    static C3dBuilder largeAnalogFile();
    // The files of the sample-arena tests: 3 points and 4 channels at 3 samples a frame over 40
    // frames, integer or float data; and 64 points x 65,535 frames of floats (67 MB of samples)
    // promised by a file that holds 2 frames.
    static C3dBuilder arenaFile(C3dProcessor processor, bool integer);
    // The changes to arenaFile every reader's arena test reads: none, frames missing at the end,
    // no data start, analog values no channel takes, no analog channels.
    static std::vector<C3dBuilderCase> arenaFileCases();
    static C3dBuilder promisedLargeFile();

    // Files shaped as real writers leave them (integer data, in the given format):
    // - 4 points, 9 analog channels; POINT:LABELS runs past the one block the section declares,
    //   and the whole ANALOG group (nine parameters) lies past it;
    static C3dBuilder labelsPastDeclaredEndFile(C3dProcessor processor);
    // - 9 analog channels and one type-2 force plate; ANALOG:UNITS runs past the declared block,
    //   and ANALOG:USED, ANALOG:RATE and the whole FORCE_PLATFORM group lie past it;
    static C3dBuilder forcePlatePastDeclaredEndFile(C3dProcessor processor);
    // - 8 points and 16 analog channels at 7 samples a frame over 40 frames, whose header word 3
    //   holds the number of channels (16) where the frames hold 112 analog values.
    static C3dBuilder channelCountWordFile(C3dProcessor processor);
    // The record chains every reader reads alike (C3dChainCase).
    static std::vector<struct C3dChainCase> chainCases(C3dProcessor processor);
    // For promisedLargeFile: a missing-data allowance that admits the frames it lacks, and an
    // address-space headroom too small for the samples it promises.
    static constexpr std::uint64_t kPromisedLargeAllowance = std::uint64_t(128) << 20;
    static constexpr std::uint64_t kPromisedLargeTooLittleMemory = std::uint64_t(32) << 20;

private:
    std::string headerBlocks() const;
    std::string parameterSection() const;
    std::string recordBytes(const C3dBuilderRecord &record) const;
    std::size_t dataWriteOffset(std::size_t written) const;
    void appendFrame(std::string &out, int frame) const;
};

// A file of groups and parameters whose record chain runs as the case says, and the records
// (group number 0 for a group) that every reader keeps of it, in file order.
struct C3dChainCase
{
    const char *what;
    C3dBuilder file;
    std::vector<std::pair<int, std::string>> kept;
};

} // namespace testing_support
