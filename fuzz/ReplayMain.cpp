// Replays fuzz inputs without libFuzzer: every file named on the command line (or found in
// a folder named there) is passed once to LLVMFuzzerTestOneInput, followed by a few
// generated inputs (empty, single bytes, long runs) so that a target runs even without a
// corpus.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

namespace {

void runFile(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
}

} // namespace

int main(int argc, char **argv)
{
    int files = 0;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path arg(argv[i]);
        if (std::filesystem::is_directory(arg)) {
            for (const auto &entry : std::filesystem::recursive_directory_iterator(arg)) {
                if (entry.is_regular_file()) {
                    runFile(entry.path());
                    ++files;
                }
            }
        } else if (std::filesystem::exists(arg)) {
            runFile(arg);
            ++files;
        }
    }
    std::vector<uint8_t> generated;
    LLVMFuzzerTestOneInput(generated.data(), 0);
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<uint8_t>(b);
        LLVMFuzzerTestOneInput(&byte, 1);
    }
    uint32_t x = 12345;
    for (int round = 0; round < 200; ++round) {
        generated.resize(static_cast<size_t>(round) * 37);
        for (auto &g : generated) {
            x = x * 1664525u + 1013904223u;
            g = static_cast<uint8_t>(x >> 24);
        }
        LLVMFuzzerTestOneInput(generated.data(), generated.size());
    }
    std::printf("replayed %d files and 457 generated inputs\n", files);
    return 0;
}
