// solvane-sim: a stand-in for the external 3D exercise program.
//
//   solvane-sim EXERCISE LEVEL DURATION H1 H2 D1 D2 B G1 G2 H3
//
// EXERCISE is the 3D game (1 to 25), LEVEL the difficulty (0 "Débutant" to 4 "Expert"),
// DURATION the length in seconds, then the patient's eight limits of stability (whole
// numbers, any sign). Like the real program it runs for the duration, then writes its score
// as the first line of "Temp/Score.txt" under its working folder (the training program
// starts it in its application folder) with a Windows line end. The environment changes
// what it does, for tests and demonstrations:
//
//   SOLVANE_RUN_MS      run time in milliseconds instead of DURATION seconds
//   SOLVANE_SCORE       the first line written (may be empty); default 10 × (LEVEL + 1)
//   SOLVANE_NO_SCORE    when set to 1, no score file is written
//   SOLVANE_EXIT        the exit status (default 0)
//   SOLVANE_ARGS_FILE   a file that receives the arguments, one line, separated by spaces
//
// Exit status 2 for a malformed command line (nothing written).
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kArgumentCount = 11;
constexpr long kExerciseMin = 1;
constexpr long kExerciseMax = 25;
constexpr long kLevelMax = 4;
constexpr long kDurationMaxS = 5000;
constexpr long kLimitAbsMax = 1000;
constexpr int kScorePerLevel = 10;
constexpr int kUsageStatus = 2;
constexpr int kWriteFailedStatus = 1;

bool wholeNumber(const char *text, long low, long high, long *value)
{
    const std::string s = text;
    long v = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || error != std::errc() || end != s.data() + s.size() || v < low || v > high)
        return false;
    *value = v;
    return true;
}

const char *env(const char *name)
{
    return std::getenv(name);
}

int usage()
{
    std::fputs("usage: solvane-sim EXERCISE LEVEL DURATION H1 H2 D1 D2 B G1 G2 H3\n", stderr);
    return kUsageStatus;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != kArgumentCount + 1)
        return usage();
    std::vector<long> values(kArgumentCount);
    const long low[] = {kExerciseMin, 0, 1};
    const long high[] = {kExerciseMax, kLevelMax, kDurationMaxS};
    for (int i = 0; i < kArgumentCount; ++i) {
        const long lo = i < 3 ? low[i] : -kLimitAbsMax;
        const long hi = i < 3 ? high[i] : kLimitAbsMax;
        if (!wholeNumber(argv[i + 1], lo, hi, &values[static_cast<size_t>(i)]))
            return usage();
    }
    const long level = values[1];
    const long durationS = values[2];

    if (const char *log = env("SOLVANE_ARGS_FILE")) {
        std::ofstream out(log, std::ios::binary | std::ios::trunc);
        for (int i = 1; i < argc; ++i)
            out << (i > 1 ? " " : "") << argv[i];
        out << '\n';
    }

    long runMs = durationS * 1000;
    if (const char *text = env("SOLVANE_RUN_MS"))
        wholeNumber(text, 0, kDurationMaxS * 1000, &runMs);
    std::this_thread::sleep_for(std::chrono::milliseconds(runMs));

    const char *noScore = env("SOLVANE_NO_SCORE");
    if (!(noScore && std::string(noScore) == "1")) {
        const char *scoreText = env("SOLVANE_SCORE");
        const std::string score =
            scoreText ? std::string(scoreText) : std::to_string(kScorePerLevel * (level + 1));
        std::error_code error;
        std::filesystem::create_directories("Temp", error);
        std::ofstream out("Temp/Score.txt", std::ios::binary | std::ios::trunc);
        out << score << "\r\n";
        out.close();
        if (!out) {
            std::fputs("solvane-sim: cannot write Temp/Score.txt\n", stderr);
            return kWriteFailedStatus;
        }
    }
    long status = 0;
    if (const char *text = env("SOLVANE_EXIT"))
        wholeNumber(text, 0, 255, &status);
    return static_cast<int>(status);
}
