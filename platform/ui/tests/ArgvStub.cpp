// A program for the start tests: writes its arguments (after its own name), each ended by a NUL
// byte, to the file named by ARGV_STUB_OUT. It writes a temporary file first and renames it,
// so the test never reads half a list.
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char **argv)
{
    const char *out = std::getenv("ARGV_STUB_OUT");
    if (!out)
        return 2;
    const std::string temp = std::string(out) + ".part";
    std::FILE *file = std::fopen(temp.c_str(), "wb");
    if (!file)
        return 3;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (std::fwrite(arg.data(), 1, arg.size() + 1, file) != arg.size() + 1)
            return 4;
    }
    if (std::fclose(file) != 0 || std::rename(temp.c_str(), out) != 0)
        return 5;
    return 0;
}
