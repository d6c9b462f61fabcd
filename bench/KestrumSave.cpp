// Times CC3dFile::SaveFile writing the large synthetic file (1,300 points and 64 analog channels
// at 10 samples a frame, 17,000 frames) in each processor format (float data): to the page cache
// (no flush), and with the flush to the device that a real save does; against the floor of the
// same bytes written to a new file beside the target and renamed over it (with the same flush),
// the two in turn and the ratio taken run by run.
#include "bench/KestrumBench.h"
#include "bench/PairedRuns.h"

#include "kestrum/CC3dFile.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The bytes written to a temporary beside target, flushed when asked, and renamed over it.
bool WriteFloor(const std::string &target, const std::vector<char> &bytes, bool sync)
{
    const std::string temporary = target + ".floor";
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            break;
        done += std::size_t(n);
    }
    const bool ok = done == bytes.size() && (!sync || fsync(fd) == 0);
    return close(fd) == 0 && ok && rename(temporary.c_str(), target.c_str()) == 0;
}

} // namespace

int main(int argc, char **argv)
{
    using namespace kestrum_bench;
    const std::string dir = Folder(argc, argv);
    const std::string path =
        LargeFile(dir, "large-analog.c3d", testing_support::C3dBuilder::largeAnalogFile());
    Warm(path);
    kestrum::CC3dFile f;
    if (f.Open(path, 3) != 0) {
        std::printf("open failed\n");
        return 1;
    }
    const std::string target = dir + "/saved.c3d", floorTarget = dir + "/floor.c3d";
    for (int format : {1, 2, 3}) {
        for (bool sync : {false, true}) {
            // The bytes of the floor: those of a first save, not timed.
            if (f.SaveFile(target, format, true, false) != 0) {
                std::printf("save failed\n");
                return 1;
            }
            std::ifstream in(target, std::ios::binary);
            const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
            std::vector<double> saves, floors, ratios;
            for (int run = 0; run < (sync ? 3 : 7); ++run) {
                for (int side = 0; side < 2; ++side) {
                    const auto start = std::chrono::steady_clock::now();
                    // The save first in the even runs, the floor first in the odd ones.
                    if ((side == 1) == (run % 2 == 0)) {
                        if (!WriteFloor(floorTarget, bytes, sync)) {
                            std::printf("the floor's write failed\n");
                            return 1;
                        }
                        floors.push_back(Seconds(start));
                    } else {
                        if (f.SaveFile(target, format, true, sync) != 0) {
                            std::printf("save failed\n");
                            return 1;
                        }
                        saves.push_back(Seconds(start));
                    }
                }
                ratios.push_back(saves.back() / floors.back());
            }
            const double mb = static_cast<double>(bytes.size()) / 1e6;
            const double save = paired_runs::median(saves), floor = paired_runs::median(floors);
            std::printf("format %d %s: %.1f MB in %8.2f ms (%6.0f MB/s), floor %8.2f ms; save / "
                        "floor: %s\n",
                        format, sync ? "flushed   " : "page cache", mb, save * 1e3, mb / save,
                        floor * 1e3, paired_runs::ratioSpread(ratios).c_str());
        }
    }
    std::filesystem::remove(target);
    std::filesystem::remove(floorTarget);
    return 0;
}
