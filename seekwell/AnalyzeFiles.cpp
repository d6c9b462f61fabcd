// Evaluation of the collected C3D files against the filter lines.
#include "seekwell/AnalyzeFiles.h"

#include "seekwell/CC3d.h"
#include "seekwell/CFRecords.h"
#include "seekwell/FilterLine.h"

#include "platform/base/FileIO.h"
#include "platform/base/Message.h"
#include "platform/base/Progress.h"

namespace seekwell {

void AnalyzeFiles(const std::vector<std::string> &files, const std::vector<std::string> &lines,
                  platform::ProgressSink &progress,
                  const std::function<void(CFRecords &&)> &addRecord,
                  platform::MessageSink *messages)
{
    CC3d c3d(messages);
    // The lines are read once for all the files, and each file is read only as far as they ask.
    const SearchFilter filter(lines);
    std::string text;
    for (std::size_t index = 0; index < files.size(); ++index) {
        const std::string &path = files[index];
        text.assign("Analyzing File ").append(path);
        progress.setProgressText(text);
        c3d.SetFileName(path);
        // Not while another program is saving it (the user is told); a save of it killed
        // part-way is settled first (CC3d::Open).
        if (!c3d.Open(filter.Scope()))
            continue;
        const bool passed = filter.Passes(c3d);
        c3d.Close();
        if (passed && addRecord)
            addRecord(CFRecords::FromPath(path));
        progress.stepProgress();
        progress.setProgressPos(static_cast<int>(index));
        if (progress.isProgressCancelled())
            break;
    }
}

} // namespace seekwell
