// Saving a DST/GCD file through platform::AtomicFile, section by section.
#include "common/GcdSave.h"

#include "platform/base/Convert.h"
#include "platform/base/FileIO.h"
#include "platform/base/LineIO.h"
#include "platform/base/Message.h"
#include "platform/base/NumberText.h"
#include "platform/base/Progress.h"

namespace common {

bool saveGcdFile(const std::string &path, std::string_view header, std::size_t count,
                 const GcdSaveTitle &titleOf, const GcdSaveSection &writeSection,
                 platform::MessageSink &messages, platform::ProgressSink &progress)
{
    const auto warn = [&messages](std::string_view text) {
        messages.show(text, platform::MessageIcon::Warning, platform::MessageButtons::Ok);
    };
    platform::AtomicFile file;
    if (const platform::FileError e = file.open(path); e != platform::FileError::None) {
        warn(e == platform::FileError::UntrustedLink
                 ? platform::untrustedLinkMessage(path)
                 : platform::formatv("Could not open (or create) %s for writing", path));
        return false;
    }
    platform::LineWriter lines;
    lines.writeLine(header);
    bool written = file.write(lines.take());
    progress.beginProgress(0, platform::saturatingNarrow<int>(count), 1, false, "");
    for (std::size_t i = 0; written && i < count; ++i) {
        progress.setProgressText("Saving : " + titleOf(i));
        writeSection(i, lines);
        written = file.write(lines.take());
        progress.stepProgress();
    }
    progress.endProgress();
    // A write that failed part-way (a full disk) or a failed rename leaves the old file as it
    // was; the temporary file is removed.
    const platform::FileError error = written ? file.commit() : file.error();
    if (!written || error != platform::FileError::None) {
        file.cancel();
        warn(platform::formatv("Could not write %s: %s", path, platform::fileErrorText(error)));
        return false;
    }
    // An earlier save of the file, killed part-way, that this one settled: where its old
    // contents are kept.
    if (!file.notice().empty())
        warn(file.notice());
    return true;
}

} // namespace common
