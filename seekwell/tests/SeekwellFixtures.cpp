// Fixtures of the finder's tests.
#include "seekwell/tests/SeekwellFixtures.h"

#include "testing/TestSupport.h"

#include <gtest/gtest.h>

#include <span>

namespace seekwell_test {

bool readBytes(seekwell::CC3d &c3d, const std::string &bytes)
{
    // The string's bytes are passed as a read-only byte view together with their size, so zero
    // bytes inside the string are read too.
    return c3d.OpenBytes(std::as_bytes(std::span(bytes.data(), bytes.size())));
}

bool openCorpusFile(const char *file, seekwell::CC3d &c3d, std::string &path)
{
    testing_support::corpusFile(file, path);
    // A missing file is not a failure here: the caller decides what to do.
    if (path.empty())
        return false;
    c3d.SetFileName(path);
    if (c3d.Open())
        return true;
    // ADD_FAILURE is non-fatal, so the calling test must stop itself when it gets false.
    ADD_FAILURE() << file << " did not open";
    return false;
}

C3dBuilder emptyFixture(C3dProcessor processor)
{
    C3dBuilder b(processor);
    b.framesWritten = 0;
    b.frameRate = 60.0f;
    return b;
}

C3dBuilder standardFixture(std::vector<std::string> labels, std::uint16_t analogChannels,
                           float rate)
{
    C3dBuilder b = emptyFixture();
    b.points = static_cast<std::uint16_t>(labels.size());
    b.analogChannels = analogChannels;
    // Four analog samples per frame, only when there are analog channels.
    b.samplesPerFrame = analogChannels ? 4 : 0;
    b.frameRate = rate;
    b.addGroup(1, "POINT", "3-D point parameters");
    b.addIntParam(1, "USED", {static_cast<int>(labels.size())});
    b.addFloatParam(1, "RATE", {rate});
    // LABELS is written only when there are labels.
    if (!labels.empty())
        b.addCharParam(1, "LABELS", labels, 4);
    b.addGroup(2, "ANALOG");
    b.addIntParam(2, "USED", {analogChannels});
    return b;
}

} // namespace seekwell_test
