// Opening built C3D bytes in the viewer's model, for the tests of its reader.
#pragma once

#include "kinora/models/CC3d.h"

#include "testing/C3dBuilder.h"
#include "testing/KinoraC3dTestAccess.h"
#include "testing/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace kinora_test {

using testing_support::asBytes;

// The model after OpenBytes; opened tells whether it succeeded.
struct Read
{
    testing_support::RecordingMessageSink messages;
    std::unique_ptr<kinora::CC3d> c3d = std::make_unique<kinora::CC3d>(&messages);
    bool opened = false;
};

inline std::unique_ptr<Read> readBytes(const std::string &bytes)
{
    auto r = std::make_unique<Read>();
    r->opened = r->c3d->OpenBytes(asBytes(bytes));
    return r;
}

inline std::unique_ptr<Read> readBuilt(const testing_support::C3dBuilder &b)
{
    return readBytes(b.build());
}

// A built file's points and frames, and its scale (negative: float data).
struct BuiltShape
{
    int points;
    int frames;
    float scale;
};

// The file of that shape, built for each processor type (more(builder, integer) sets the rest)
// and opened in an arena and on the heap; check(model, where) looks at each model so opened
// (where: "in the arena", "on the heap").
template <typename More, typename Check>
void openInEachFormatAndPlace(BuiltShape shape, More more, Check check)
{
    using testing_support::C3dProcessor;
    for (C3dProcessor p : {C3dProcessor::Pc, C3dProcessor::Dec, C3dProcessor::Sgi}) {
        SCOPED_TRACE(testing::Message() << "format " << int(p));
        testing_support::C3dBuilder b(p);
        b.points = std::uint16_t(shape.points);
        b.lastFrame = std::uint16_t(shape.frames);
        b.scale = shape.scale;
        more(b, b.integerData());
        const std::string bytes = b.build();
        for (bool arena : {true, false}) {
            kinora::CC3d c3d;
            kinora::CC3dTestAccess::SetSampleArenaThreshold(c3d, arena ? 0 : SIZE_MAX);
            ASSERT_TRUE(c3d.OpenBytes(asBytes(bytes)));
            check(c3d, arena ? "in the arena" : "on the heap");
        }
    }
}

} // namespace kinora_test
