// Writes C3D files byte by byte for tests and benchmarks.
#include "testing/C3dBuilder.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

namespace testing_support {

namespace {

// Size of a header or parameter block; section sizes, data start blocks and the final padding are
// all whole multiples of it.
constexpr std::size_t kBlock = 512;

// Overwrites one byte in place with the low 8 bits of value; the caller must already have sized
// out past at.
void putByte(std::string &out, std::size_t at, int value)
{
    out[at] = static_cast<char>(value & 0xFF);
}

// Copies bytes over existing content without growing out, so the string must already reach at +
// bytes.size().
void put(std::string &out, std::size_t at, const std::string &bytes)
{
    std::memcpy(out.data() + at, bytes.data(), bytes.size());
}

void padToBlock(std::string &out)
{
    // Rounds the size up to the next block: 600 bytes become 1024, while 512 and 0 stay as they
    // are.
    out.resize((out.size() + kBlock - 1) / kBlock * kBlock, '\0');
}

std::vector<int> defaultDimensions(std::size_t count, std::vector<int> dimensions)
{
    // Explicit dimensions win; a single value with none stays a scalar with no dimensions, and any
    // other count, including zero, gets one dimension equal to the count.
    if (!dimensions.empty() || count == 1)
        return dimensions;
    return {static_cast<int>(count)};
}

std::uint16_t lowWord(double value)
{
    // Rounds, then keeps the two's-complement low 16 bits: -1 gives 0xFFFF, 70000 gives 4464
    // (70000 − 65536).
    const long long rounded = std::llround(value);
    return static_cast<std::uint16_t>(static_cast<unsigned long long>(rounded) & 0xFFFF);
}

} // namespace

std::string c3dWordBytes(C3dProcessor processor, std::uint16_t value)
{
    std::string b(2, '\0');
    // Only SGI stores words big-endian; PC and DEC are little-endian, so 0x1234 is written 34 12
    // for PC and DEC and 12 34 for SGI.
    const bool big = processor == C3dProcessor::Sgi;
    b[big ? 1 : 0] = static_cast<char>(value & 0xFF);
    b[big ? 0 : 1] = static_cast<char>(value >> 8);
    return b;
}

std::string c3dFloatBytes(C3dProcessor processor, float value)
{
    // i holds the IEEE bytes from least to most significant whatever the host's byte order, so
    // each case only reorders them.
    const auto bits = std::bit_cast<std::uint32_t>(value);
    unsigned char i[4] = {static_cast<unsigned char>(bits), static_cast<unsigned char>(bits >> 8),
                          static_cast<unsigned char>(bits >> 16),
                          static_cast<unsigned char>(bits >> 24)};
    std::string b(4, '\0');
    switch (processor) {
    case C3dProcessor::Pc:
        for (int k = 0; k < 4; ++k)
            b[k] = static_cast<char>(i[k]);
        break;
    case C3dProcessor::Sgi:
        for (int k = 0; k < 4; ++k)
            b[k] = static_cast<char>(i[3 - k]);
        break;
    case C3dProcessor::Dec: {
        // DEC F: the IEEE bytes i0 i1 i2 i3 stored as i2, i3 + 1, i0, i1 (times 4), zero as zero.
        if (bits == 0)
            break;
        // Only +0.0 takes the zero path; -0.0 has the sign bit set and is mapped like any other
        // value.
        b[0] = static_cast<char>(i[2]);
        b[1] = static_cast<char>(i[3] + 1);
        b[2] = static_cast<char>(i[0]);
        b[3] = static_cast<char>(i[1]);
        break;
    }
    }
    return b;
}

double C3dBuilder::pointDefault(int frame, int point, int coordinate)
{
    // Every default residual is 0; only X, Y and Z follow the formula.
    if (coordinate == 3)
        return 0.0;
    // Frame 3, point 2, coordinate 1 gives 2 × 10 + 1 × 100 + 3 × 0.5 + 1 = 122.5; point and frame
    // wrap at 100 and 200, so values stay below 1,300.
    return (point % 100) * 10.0 + coordinate * 100.0 + (frame % 200) * 0.5 + 1.0;
}

double C3dBuilder::analogDefault(int frame, int sample, int channel)
{
    // Frame 2, sample 1, channel 3 gives (14 + 3) % 1000 − 500 + 3 = −480; values cycle through
    // −500 to 499 plus the channel.
    return double((frame * 7 + sample * 3) % 1000) - 500.0 + channel;
}

C3dBuilder::C3dBuilder(C3dProcessor format, const C3dHeaderShape &shape)
    : processor(format), points(shape.points), analogChannels(shape.analogChannels),
      samplesPerFrame(shape.samplesPerFrame), firstFrame(shape.firstFrame),
      lastFrame(shape.lastFrame), maxGap(shape.maxGap), scale(shape.scale),
      frameRate(shape.frameRate)
{}

const std::string &C3dBuilder::zeroPaddedEventLabels()
{
    // Built with an explicit length of 12 so the zero byte after "LTO" is kept; 60 blanks fill the
    // other 15 four-byte slots to 72 bytes.
    static const std::string labels = std::string("RHS LTO\0RTO ", 12) + std::string(60, ' ');
    return labels;
}

C3dBuilder &C3dBuilder::addZeroPaddedEvents()
{
    // Replaces any earlier events and pins the label bytes, so later changes to the event labels
    // do not reach the file.
    events = {{"RHS", 0.25f, true}, {"LTO", 0.5f, false}, {"RTO", 0.75f, true}};
    eventLabelBytes = zeroPaddedEventLabels();
    return *this;
}

C3dBuilder &C3dBuilder::addGroup(int number, std::string name, std::string description, bool locked)
{
    C3dBuilderRecord r;
    // Groups only carry number, name, description and lock; type, dimensions and data stay at
    // their defaults and are not written for them.
    r.group = true;
    r.number = number;
    r.name = std::move(name);
    r.description = std::move(description);
    r.locked = locked;
    records.push_back(std::move(r));
    return *this;
}

C3dBuilder &C3dBuilder::addRawParam(int group, std::string name, std::int8_t type,
                                    std::vector<int> dimensions, std::string data)
{
    C3dBuilderRecord r;
    r.number = group;
    r.name = std::move(name);
    r.type = type;
    r.dimensions = std::move(dimensions);
    r.data = std::move(data);
    // Records are written in the order they are added, so the call order decides the layout of the
    // parameter section.
    records.push_back(std::move(r));
    return *this;
}

C3dBuilder &C3dBuilder::addByteParam(int group, std::string name, std::vector<std::uint8_t> values,
                                     std::vector<int> dimensions)
{
    // Type 1: one byte per value, copied unchanged.
    std::string data(values.begin(), values.end());
    return addRawParam(group, std::move(name), 1, defaultDimensions(values.size(), dimensions),
                       std::move(data));
}

C3dBuilder &C3dBuilder::addIntParam(int group, std::string name, std::vector<int> values,
                                    std::vector<int> dimensions)
{
    std::string data;
    // Type 2: each value keeps only its low 16 bits, so -1 and 65535 are written alike.
    for (int v : values)
        data += c3dWordBytes(processor, static_cast<std::uint16_t>(v & 0xFFFF));
    return addRawParam(group, std::move(name), 2, defaultDimensions(values.size(), dimensions),
                       std::move(data));
}

C3dBuilder &C3dBuilder::addFloatParam(int group, std::string name, std::vector<float> values,
                                      std::vector<int> dimensions)
{
    std::string data;
    for (float v : values)
        data += c3dFloatBytes(processor, v);
    return addRawParam(group, std::move(name), 4, defaultDimensions(values.size(), dimensions),
                       std::move(data));
}

C3dBuilder &C3dBuilder::addCharParam(int group, std::string name, std::vector<std::string> strings,
                                     int length)
{
    // With no length given, the longest string sets it: {"V", "EMG"} gives 3 and the data "V
    // EMG"; longer strings are cut to length by resize.
    if (length <= 0)
        for (const std::string &s : strings)
            length = std::max(length, static_cast<int>(s.size()));
    std::string data;
    for (std::string s : strings) {
        s.resize(static_cast<std::size_t>(length), ' ');
        data += s;
    }
    std::vector<int> dims{length};
    // One string gives dimensions (length); any other count, even zero, adds the count as a second
    // dimension.
    if (strings.size() != 1)
        dims.push_back(static_cast<int>(strings.size()));
    return addRawParam(group, std::move(name), -1, dims, std::move(data));
}

C3dBuilder &C3dBuilder::addTypeTwoForcePlate()
{
    addGroup(3, "FORCE_PLATFORM");
    addIntParam(3, "USED", {1});
    addIntParam(3, "TYPE", {2});
    addIntParam(3, "CHANNEL", {1, 2, 3, 4, 5, 6}, {6, 1});
    addFloatParam(3, "ORIGIN", {0, 0, -40}, {3, 1});
    addFloatParam(3, "CORNERS", {550, 1000, 0, 50, 1000, 0, 50, 400, 0, 550, 400, 0}, {3, 4, 1});
    return *this;
}

C3dBuilder &C3dBuilder::addStandardParameters()
{
    addGroup(1, "POINT", "3-D point parameters");
    addIntParam(1, "USED", {points});
    // The parameters copy the header fields as they stand at the call; changing points, frames or
    // rates afterwards leaves them disagreeing with the header.
    addIntParam(1, "FRAMES", {static_cast<int>(frameCount())});
    addFloatParam(1, "SCALE", {scale});
    addFloatParam(1, "RATE", {frameRate});
    std::vector<std::string> labels;
    // At most 255 labels, since each dimension, including the label count, is written as one byte.
    for (int p = 0; p < std::min<int>(points, 255); ++p) {
        char text[8];
        std::snprintf(text, sizeof text, "P%03d", p + 1);
        labels.emplace_back(text);
    }
    if (!labels.empty())
        addCharParam(1, "LABELS", labels, 4);
    addGroup(2, "ANALOG", "analog channels");
    addIntParam(2, "USED", {analogChannels});
    // Analog rate is the frame rate times samples per frame: 100 at 3 samples gives 300.
    addFloatParam(2, "RATE", {frameRate * samplesPerFrame});
    const int shown = std::min<int>(analogChannels, 255);
    // SCALE, OFFSET and LABELS are left out when there are no analog channels; GEN_SCALE is always
    // written.
    if (shown > 0) {
        std::vector<float> scales(static_cast<std::size_t>(shown), 1.0f);
        std::vector<int> offsets(static_cast<std::size_t>(shown), 0);
        std::vector<std::string> names;
        for (int c = 0; c < shown; ++c) {
            char text[8];
            std::snprintf(text, sizeof text, "A%03d", c + 1);
            names.emplace_back(text);
        }
        addFloatParam(2, "SCALE", scales);
        addIntParam(2, "OFFSET", offsets);
        addCharParam(2, "LABELS", names, 4);
    }
    addFloatParam(2, "GEN_SCALE", {1.0f});
    return *this;
}

C3dBuilderRecord *C3dBuilder::findRecord(std::string_view name, int group)
{
    // Returns the first parameter of that name and group, or null; groups are never matched, and
    // the pointer lasts only until records next reallocates.
    for (C3dBuilderRecord &r : records)
        if (!r.group && r.number == group && r.name == name)
            return &r;
    return nullptr;
}

std::uint16_t C3dBuilder::analogPerFrame() const
{
    // An analogWord override also decides how many analog values each frame holds, not only the
    // header word.
    if (analogWord)
        return *analogWord;
    return static_cast<std::uint16_t>(analogChannels * samplesPerFrame);
}

std::uint64_t C3dBuilder::frameBytes() const
{
    // Four values per point plus the analog values, each 2 bytes for integer data or 4 for float:
    // arenaFile's 3 points and 12 analog values take 48 or 96 bytes.
    return (4 * std::uint64_t(points) + analogPerFrame()) * (integerData() ? 2 : 4);
}

std::string C3dBuilder::recordBytes(const C3dBuilderRecord &r) const
{
    std::string s;
    // nameLength can make the written length disagree with the name bytes that follow; a locked
    // record stores the length negated.
    const int length = r.nameLength ? *r.nameLength : static_cast<int>(r.name.size());
    s += static_cast<char>(r.locked ? -length : length);
    // Groups store their number negated, parameters their group's number as is.
    s += static_cast<char>(r.group ? -r.number : r.number);
    s += r.name;
    std::string body;
    if (r.group) {
        body += static_cast<char>(r.description.size());
        body += r.description;
    } else {
        body += static_cast<char>(r.type);
        body += static_cast<char>(r.dimensions.size());
        for (int d : r.dimensions)
            body += static_cast<char>(d);
        body += r.data;
        body += static_cast<char>(r.description.size());
        body += r.description;
    }
    // The offset counts from its own first byte to the next record: the body plus its own 2 bytes,
    // e.g. 23 for the POINT group with its 20-character description.
    const int offset = r.offset ? *r.offset : static_cast<int>(body.size()) + 2;
    s += c3dWordBytes(processor, static_cast<std::uint16_t>(offset & 0xFFFF));
    s += body;
    return s;
}

std::vector<std::uint64_t> C3dBuilder::recordStarts() const
{
    std::vector<std::uint64_t> starts;
    // The first record follows the section's 4 header bytes.
    std::uint64_t at = 4;
    for (const C3dBuilderRecord &r : records) {
        starts.push_back(at);
        // Sizes come from recordBytes, the same encoding parameterSection writes, so the starts
        // match the built file.
        at += recordBytes(r).size();
    }
    return starts;
}

C3dBuilder &C3dBuilder::straddleDeclaredEnd(std::string_view name, int group)
{
    const auto it = std::find_if(records.begin(), records.end(), [&](const C3dBuilderRecord &r) {
        return !r.group && r.number == group && r.name == name;
    });
    if (it == records.end())
        return *this;
    const auto index = static_cast<std::size_t>(it - records.begin());
    const std::uint64_t start = recordStarts()[index];
    // A filler of n data bytes takes 12 + n bytes (FILL, one dimension, no description).
    std::uint64_t target = kBlock - 8;
    // Moves the target on by whole blocks until it is at or past the record and either equal to
    // its start or at least one minimal filler (12 bytes) beyond it: a start of 100 keeps 504, a
    // start of 500 moves to 1016.
    while (target < start || (target - start > 0 && target - start < 12))
        target += kBlock;
    std::uint64_t gap = target - start;
    std::vector<C3dBuilderRecord> fillers;
    while (gap > 0) {
        // A gap of at most 267 takes one filler of gap − 12 bytes; a larger one takes at most 255
        // data bytes while leaving 12 or more for the next filler: gap 300 splits into 255 and 21,
        // gap 270 into 246 and 0.
        const std::uint64_t n = gap - 12 <= 255 ? gap - 12 : std::min<std::uint64_t>(255, gap - 24);
        C3dBuilderRecord r;
        r.number = 1;
        r.name = "FILL";
        r.type = 1;
        r.dimensions = {static_cast<int>(n)};
        r.data.assign(n, '\0');
        fillers.push_back(std::move(r));
        gap -= 12 + n;
    }
    // Fillers go before the record, shifting it and every later record by exactly the gap so it
    // starts at the target.
    records.insert(records.begin() + static_cast<std::ptrdiff_t>(index), fillers.begin(),
                   fillers.end());
    // Declares the section to end with the block holding the record's start: target 504 gives 1,
    // 1016 gives 2.
    blockCount = static_cast<std::uint8_t>(target / kBlock + 1);
    return *this;
}

std::string C3dBuilder::parameterSection() const
{
    // The 4 section header bytes are placeholders until the padded size is known.
    std::string s(4, '\0');
    for (const C3dBuilderRecord &r : records)
        s += recordBytes(r);
    if (terminateSection)
        s += '\0';
    padToBlock(s);
    const std::size_t blocks = s.size() / kBlock;
    putByte(s, 0, sectionStamp & 0xFF);
    putByte(s, 1, sectionStamp >> 8);
    // The block count written is the padded size unless blockCount overrides it, e.g. the 1 that
    // straddleDeclaredEnd sets.
    putByte(s, 2, blockCount ? *blockCount : static_cast<int>(blocks));
    // The default processor byte is 83 plus the enum value: 84 for PC, 85 for DEC, 86 for SGI.
    putByte(s, 3, processorByte ? *processorByte : 83 + static_cast<int>(processor));
    return s;
}

std::uint16_t C3dBuilder::dataStartBlock() const
{
    if (dataStart)
        return *dataStart;
    // Without a section (paramStart below 2) the data follows the header block, at block 2 plus
    // the gap.
    std::size_t end = kBlock; // after the header block
    // With a section at block paramStart, the data starts in the block after it: paramStart 2 and
    // a 1024-byte section end at byte 1536, giving block 4 plus any gap blocks.
    if (paramStart >= 2)
        end = (paramStart - 1) * kBlock + parameterSection().size();
    return static_cast<std::uint16_t>(end / kBlock + 1 + gapBlocks);
}

std::string C3dBuilder::headerBlocks() const
{
    std::string h(kBlock, '\0');
    putByte(h, 0, paramStart);
    putByte(h, 1, 0x50);
    put(h, 2, c3dWordBytes(processor, points));
    // headerAnalogWord changes only this word; the frames still hold analogPerFrame values.
    put(h, 4, c3dWordBytes(processor, headerAnalogWord ? *headerAnalogWord : analogPerFrame()));
    put(h, 6, c3dWordBytes(processor, firstFrame));
    put(h, 8, c3dWordBytes(processor, lastFrame));
    put(h, 10, c3dWordBytes(processor, static_cast<std::uint16_t>(maxGap)));
    put(h, 12, c3dFloatBytes(processor, scale));
    // dataStartBlock is recomputed here, building the parameter section once more.
    put(h, 16, c3dWordBytes(processor, dataStartBlock()));
    put(h, 18, c3dWordBytes(processor, samplesPerFrame));
    put(h, 20, frameRateBytes ? frameRateBytes->substr(0, 4) : c3dFloatBytes(processor, frameRate));
    // The event block is written when there are events or an explicit key; eventKey alone gives a
    // key with a count of 0.
    if (!events.empty() || eventKey) {
        put(h, 298, c3dWordBytes(processor, eventKey ? *eventKey : 12345));
        put(h, 300,
            c3dWordBytes(processor,
                         eventCount ? *eventCount : static_cast<std::uint16_t>(events.size())));
        std::string labels(72, ' ');
        // At most 18 events: times at 304 + 4i, display flags at 376 + i, labels as four-byte
        // blank-padded slots of the 72 bytes at 396.
        for (std::size_t i = 0; i < events.size() && i < 18; ++i) {
            put(h, 304 + 4 * i, c3dFloatBytes(processor, events[i].time));
            putByte(h, 376 + i, events[i].display ? 1 : 0);
            std::string label = events[i].label.substr(0, 4);
            label.resize(4, ' ');
            labels.replace(4 * i, 4, label);
        }
        // eventLabelBytes replaces all 72 computed label bytes, as addZeroPaddedEvents needs for
        // its zero byte.
        put(h, 396, eventLabelBytes ? eventLabelBytes->substr(0, 72) : labels);
    }
    if (paramStart >= 2) {
        // Pads the header to paramStart − 1 blocks so the section begins at block paramStart;
        // paramStart 3 leaves one empty block between.
        h.resize((paramStart - 1) * kBlock, '\0');
        h += parameterSection();
    }
    // Gap blocks are zeros after the section, and dataStartBlock already counts them.
    h.resize(h.size() + gapBlocks * kBlock, '\0');
    return h;
}

void C3dBuilder::appendFrame(std::string &out, int frame) const
{
    const bool integer = integerData();
    const std::size_t at = out.size();
    out.resize(at + frameBytes());
    char *p = out.data() + at;
    // On a little-endian host the PC float bytes equal the native ones, so the value is copied
    // directly instead of through c3dFloatBytes.
    const bool pc = processor == C3dProcessor::Pc && std::endian::native == std::endian::little;
    auto putValue = [&](double v) {
        if (integer) {
            const std::string b = c3dWordBytes(processor, lowWord(v));
            std::memcpy(p, b.data(), 2);
            p += 2;
        } else if (pc) {
            const float f = static_cast<float>(v);
            std::memcpy(p, &f, 4);
            p += 4;
        } else {
            const std::string b = c3dFloatBytes(processor, static_cast<float>(v));
            std::memcpy(p, b.data(), 4);
            p += 4;
        }
    };
    // Points come first, each as X, Y, Z and residual, then the analog values.
    for (int pt = 0; pt < points; ++pt)
        for (int c = 0; c < 4; ++c)
            putValue(pointValue ? pointValue(frame, pt, c) : pointDefault(frame, pt, c));
    const int perFrame = analogPerFrame();
    for (int k = 0; k < perFrame; ++k) {
        // Channel varies fastest: with 4 channels, value 5 is sample 1 of channel 1; at least 1
        // channel keeps the division defined when only analogWord supplies values.
        const int channels = std::max<int>(analogChannels, 1);
        const int sample = k / channels;
        const int channel = k % channels;
        putValue(analogValue ? analogValue(frame, sample, channel)
                             : analogDefault(frame, sample, channel));
    }
}

// Frames go to the data start block; with a data start of 0 (no such block) they follow the
// header and parameter blocks.
std::size_t C3dBuilder::dataWriteOffset(std::size_t written) const
{
    if (dataStartBlock() == 0)
        return written;
    return (std::size_t(dataStartBlock()) - 1) * kBlock;
}

std::string C3dBuilder::build() const
{
    std::string out = headerBlocks();
    // Zero-pads up to the data start block, or cuts the header and section off there when the data
    // start lies inside them, as chainCases' intoData does.
    out.resize(dataWriteOffset(out.size()), '\0');
    // framesWritten overrides the count; a last frame before the first gives 0 frames rather than
    // a negative count.
    const std::int64_t frames =
        framesWritten ? *framesWritten : std::max<std::int64_t>(frameCount(), 0);
    for (std::int64_t f = 0; f < frames; ++f)
        appendFrame(out, static_cast<int>(f));
    padToBlock(out);
    out += trailer;
    return out;
}

bool C3dBuilder::writeFile(const std::string &path) const
{
    // The unique_ptr closes the file on every early return.
    std::unique_ptr<std::FILE, int (*)(std::FILE *)> file(std::fopen(path.c_str(), "wb"),
                                                          &std::fclose);
    if (!file)
        return false;
    std::string chunk = headerBlocks();
    chunk.resize(dataWriteOffset(chunk.size()), '\0');
    const std::int64_t frames =
        framesWritten ? *framesWritten : std::max<std::int64_t>(frameCount(), 0);
    std::uint64_t written = 0;
    auto flush = [&]() {
        written += chunk.size();
        const bool ok = std::fwrite(chunk.data(), 1, chunk.size(), file.get()) == chunk.size();
        chunk.clear();
        return ok;
    };
    for (std::int64_t f = 0; f < frames; ++f) {
        appendFrame(chunk, static_cast<int>(f));
        // Chunks are written once they reach 4 MiB, keeping memory use bounded for files of
        // hundreds of megabytes.
        if (chunk.size() >= (std::size_t(4) << 20) && !flush())
            return false;
    }
    const std::uint64_t total = written + chunk.size();
    // Pads by the total size written so far, not the chunk's: a total of 1000 bytes adds 24 so the
    // trailer starts at 1024.
    chunk.resize(chunk.size() + (kBlock - total % kBlock) % kBlock, '\0');
    chunk += trailer;
    if (!flush())
        return false;
    // Releasing before fclose lets a failing close be reported instead of being dropped by the
    // unique_ptr's deleter.
    return std::fclose(file.release()) == 0;
}

C3dBuilder C3dBuilder::largePointFile()
{
    // 1,300 points × 4 values × 4 bytes × 17,000 frames is 353,600,000 bytes of frames.
    C3dBuilder b(
        C3dProcessor::Pc,
        {.points = 1300, .firstFrame = 1, .lastFrame = 17000, .scale = -0.1f, .frameRate = 100.0f});
    b.addStandardParameters();
    return b;
}

C3dBuilder C3dBuilder::largeAnalogFile()
{
    // Each frame adds 64 × 10 analog floats, 2,560 bytes, to the point file's 20,800.
    C3dBuilder b(C3dProcessor::Pc, {.points = 1300,
                                    .analogChannels = 64,
                                    .samplesPerFrame = 10,
                                    .firstFrame = 1,
                                    .lastFrame = 17000,
                                    .scale = -0.1f,
                                    .frameRate = 100.0f});
    b.addStandardParameters();
    return b;
}

C3dBuilder C3dBuilder::arenaFile(C3dProcessor processor, bool integer)
{
    // The magnitude 0.5 is written positive for integer data and negative for float through
    // c3dScale.
    C3dBuilder b(processor, {.points = 3,
                             .analogChannels = 4,
                             .samplesPerFrame = 3,
                             .firstFrame = 1,
                             .lastFrame = 40,
                             .scale = c3dScale(integer, 0.5f)});
    b.addStandardParameters();
    return b;
}

namespace {

// The header of the files whose records run past the declared section: 9 analog channels at 2
// samples a frame over 20 integer frames.
C3dBuilder nineChannelFile(C3dProcessor processor, std::uint16_t points)
{
    // firstFrame stays 1, so lastFrame 20 gives 20 frames, each with 9 × 2 = 18 analog values
    // after the points.
    return C3dBuilder(processor, {.points = points,
                                  .analogChannels = 9,
                                  .samplesPerFrame = 2,
                                  .lastFrame = 20,
                                  .scale = c3dScale(true, 0.1f),
                                  .frameRate = 60.0f});
}

} // namespace

C3dBuilder C3dBuilder::labelsPastDeclaredEndFile(C3dProcessor processor)
{
    C3dBuilder b = nineChannelFile(processor, 4);
    b.addStandardParameters();
    // Three more ANALOG parameters follow the standard ones, so the whole ANALOG group lies after
    // POINT:LABELS when that record is made to straddle.
    b.addCharParam(2, "UNITS", std::vector<std::string>(9, "V"), 4);
    b.addCharParam(2, "DESCRIPTIONS", std::vector<std::string>(9, "EMG"), 8);
    b.addCharParam(2, "FORMAT", {"SIGNED"});
    b.straddleDeclaredEnd("LABELS", 1);
    return b;
}

C3dBuilder C3dBuilder::forcePlatePastDeclaredEndFile(C3dProcessor processor)
{
    C3dBuilder b = nineChannelFile(processor, 2);
    // POINT is written by hand without FRAMES or LABELS, and ANALOG:LABELS and UNITS come before
    // USED, so the straddled UNITS leaves every later ANALOG parameter and the force plate past
    // the declared end.
    b.addGroup(1, "POINT", "3-D point parameters");
    b.addIntParam(1, "USED", {b.points});
    b.addFloatParam(1, "SCALE", {b.scale});
    b.addFloatParam(1, "RATE", {b.frameRate});
    b.addGroup(2, "ANALOG", "analog channels");
    std::vector<std::string> labels;
    for (int c = 0; c < 9; ++c)
        labels.push_back("F" + std::to_string(c + 1));
    b.addCharParam(2, "LABELS", labels, 4);
    b.addCharParam(2, "UNITS", std::vector<std::string>(9, "N"), 4);
    b.addIntParam(2, "USED", {b.analogChannels});
    b.addFloatParam(2, "RATE", {b.frameRate * b.samplesPerFrame});
    b.addFloatParam(2, "SCALE", std::vector<float>(9, 1.0f));
    b.addIntParam(2, "OFFSET", std::vector<int>(9, 0));
    b.addFloatParam(2, "GEN_SCALE", {1.0f});
    b.addTypeTwoForcePlate();
    b.straddleDeclaredEnd("UNITS", 2);
    return b;
}

C3dBuilder C3dBuilder::channelCountWordFile(C3dProcessor processor)
{
    C3dBuilder b(processor, {.points = 8,
                             .analogChannels = 16,
                             .samplesPerFrame = 7,
                             .lastFrame = 40,
                             .scale = c3dScale(true, 0.1f),
                             .frameRate = 50.0f});
    // Set before addStandardParameters, which ignores it: ANALOG:USED stays 16 and RATE 50 × 7 =
    // 350.
    b.headerAnalogWord = 16;
    b.addStandardParameters();
    return b;
}

std::vector<C3dChainCase> C3dBuilder::chainCases(C3dProcessor processor)
{
    // Lists the first count records as (group number, name), with 0 standing for a group; count is
    // clamped to the record count.
    const auto keptOf = [](const C3dBuilder &b, std::size_t count) {
        std::vector<std::pair<int, std::string>> kept;
        for (std::size_t i = 0; i < count && i < b.records.size(); ++i)
            kept.emplace_back(b.records[i].group ? 0 : b.records[i].number, b.records[i].name);
        return kept;
    };
    std::vector<C3dChainCase> cases;
    C3dBuilder straddling = labelsPastDeclaredEndFile(processor);
    // Every record is kept, those past the declared end included.
    cases.push_back({"a record runs past the declared end", straddling,
                     keptOf(straddling, straddling.records.size())});
    C3dBuilder plates = forcePlatePastDeclaredEndFile(processor);
    cases.push_back({"records past the declared end, a force plate among them", plates,
                     keptOf(plates, plates.records.size())});

    C3dBuilder many(processor);
    many.addGroup(1, "MANY");
    // One group and 120 single-value parameters span three section blocks, more than the one block
    // declared for both cases below.
    for (int i = 0; i < 120; ++i)
        many.addIntParam(1, "P" + std::to_string(i), {i});
    C3dBuilder early = many;
    early.blockCount = 1;
    early.records[30].offset = 0; // leads back to its own offset field: a zero name length
    cases.push_back({"the chain ends before the declared end", early, keptOf(early, 31)});
    C3dBuilder intoData = many;
    intoData.blockCount = 1;
    // Two blocks after the section's first, where the file ends (no frames): the chain ends at
    // the first record that does not lie wholly before it.
    intoData.dataStart = 4;
    const std::vector<std::uint64_t> starts = intoData.recordStarts();
    std::size_t before = 0;
    // keptOf takes the records before the first one that ends past section byte 1024, where the
    // file is cut off.
    while (before + 1 < starts.size() && starts[before + 1] <= 2 * kBlock)
        ++before;
    cases.push_back({"the chain runs into the data section", intoData, keptOf(intoData, before)});
    return cases;
}

std::vector<C3dBuilderCase> C3dBuilder::arenaFileCases()
{
    // Frames 7 of 40 written; analogWord 14 against the 4 × 3 = 12 values the channels take; zero
    // channels and samples.
    return {
        {"whole file", [](C3dBuilder &) {}},
        {"frames missing at the end", [](C3dBuilder &b) { b.framesWritten = 7; }},
        {"no data start", [](C3dBuilder &b) { b.dataStart = 0; }},
        {"analog values no channel takes", [](C3dBuilder &b) { b.analogWord = 14; }},
        {"no analog channels", [](C3dBuilder &b) { b.analogChannels = b.samplesPerFrame = 0; }},
    };
}

C3dBuilder C3dBuilder::promisedLargeFile()
{
    // lastFrame 65535 promises 65,535 frames of 64 × 16 bytes, 67,107,840 bytes, while
    // framesWritten keeps the file to 2 frames, 2,048 bytes.
    C3dBuilder b(C3dProcessor::Pc, {.points = 64, .lastFrame = 65535});
    b.framesWritten = 2;
    b.addStandardParameters();
    return b;
}

} // namespace testing_support
