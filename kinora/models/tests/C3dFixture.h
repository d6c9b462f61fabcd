// Opening built C3D bytes in the viewer's model, for the tests of its reader.
#pragma once

#include "kinora/models/CC3d.h"

#include "testing/C3dBuilder.h"
#include "testing/KinoraC3dTestAccess.h"
#include "testing/TestSupport.h"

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

} // namespace kinora_test
