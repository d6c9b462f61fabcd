// Saving a DST/GCD file through platform::AtomicFile, section by section.
#include "common/GcdSave.h"

#include "common/GcdProgressScope.h"

#include "platform/base/Convert.h"
#include "platform/base/FileIO.h"
#include "platform/base/Message.h"
#include "platform/base/NumberText.h"
#include "platform/base/Progress.h"

#include <optional>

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
    // The bytes go out in blocks of about a mebibyte, through one buffer kept for the whole
    // file: few writes, and no buffer grown anew for each section.
    constexpr std::size_t flushAt = std::size_t(1) << 20;
    std::string out;
    out.reserve(flushAt + (flushAt >> 2));
    out.append(header);
    out.append("\r\n", 2);
    bool written = true;
    // Ended on every way out, a begin that ran out of memory part-way too.
    std::optional<GcdProgressScope> shown(std::in_place, progress, true);
    progress.beginProgress(0, platform::saturatingNarrow<int>(count), 1, false, "");
    for (std::size_t i = 0; written && i < count; ++i) {
        progress.setProgressText("Saving : " + titleOf(i));
        writeSection(i, out);
        if (out.size() >= flushAt) {
            written = file.write(out);
            out.clear();
        }
        progress.stepProgress();
    }
    written = written && file.write(out);
    shown.reset();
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

std::string gcdNoMemoryToSaveText(std::string_view path)
{
    return platform::formatv("Not enough memory to save %s", path);
}

} // namespace common
