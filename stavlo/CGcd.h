// One DST/GCD file as the editor holds it: the header line and its sections in file order, read
// with progress and Cancel, changed section by section and saved back whole.
#pragma once

#include "common/GcdColumnsFile.h"
#include "stavlo/CGcdData.h"

#include <string>

namespace stavlo {

class CGcd final : public common::GcdColumnsFile<CGcd, CGcdData>
{
public:
    explicit CGcd(platform::MessageSink &messages, platform::ProgressSink &progress);
    CGcd();
    ~CGcd();

    // Writes the whole file to path, replacing it only once every byte is written; on success
    // m_strFileName becomes path. On failure the file that was there is left as it was.
    bool Save(const std::string &path);
    // FALSE when index is not below the number of sections.
    bool RemoveSection(unsigned index);

private:
    platform::ProgressSink *m_progress;
};

} // namespace stavlo
