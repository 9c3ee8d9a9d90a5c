#include "SimState.h"
#include "SimControl.h"
#include "OptionText.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>

namespace iflibsim {

namespace {

std::mutex g_mutex;

// Set once this library's static state is destroyed (at process exit or unload). An atomic
// of static storage is never destroyed itself, so it still reads true afterwards.
std::atomic<bool> g_tornDown{false};

// The state with its teardown recorded.
struct StateOwner
{
    SimState state;
    ~StateOwner() { g_tornDown = true; }
};

// A call after the teardown would run on destroyed objects and fail in any odd way (or
// never return): the process stops at once with the function's name instead.
void requireAlive(const char *functionName)
{
    if (!g_tornDown)
        return;
    std::fprintf(stderr,
                 "simulated interface library: %s called after the library's teardown\n",
                 functionName);
    std::abort();
}

std::set<std::string> &exportedNames()
{
    static std::set<std::string> names;
    return names;
}

// A fresh state with the options (call counts at 0 for every exported function).
void reset(SimState &state, const Options &options)
{
    state = SimState();
    state.options = options;
    for (const std::string &name : exportedNames())
        state.calls[name] = 0;
}

SimState &stateLocked()
{
    static StateOwner owner;
    static bool fromEnvironment = false;
    if (!fromEnvironment) {
        fromEnvironment = true;
        Options options;
        std::string error;
        if (const char *text = std::getenv("VT_IFLIB_SIM_OPTIONS"))
            parseOptions(text, &options, &error);
        reset(owner.state, options);
    }
    return owner.state;
}

} // namespace

bool parseOptions(const std::string &text, Options *options, std::string *error)
{
    Options parsed;
    std::istringstream items(text);
    std::string item;
    while (std::getline(items, item, ';')) {
        if (item.empty())
            continue;
        const size_t equals = item.find('=');
        const std::string key = item.substr(0, equals);
        const std::string value = equals == std::string::npos ? "" : item.substr(equals + 1);
        long number = 0;
        bool ok = true;
        if (key == "scene") {
            ok = simtext::parseScene(value, &parsed.scene);
        } else if (key == "seed") {
            ok = simtext::parseWholeNumber(value, 0, 0xFFFFFFFFL, &number);
            parsed.seed = static_cast<uint32_t>(number);
        } else if (key == "noise" || key == "absent") {
            ok = simtext::parseWholeNumber(value, 0, 1, &number);
            (key == "noise" ? parsed.noise : parsed.absent) = number != 0;
        } else if (key == "reinit-every") {
            ok = simtext::parseWholeNumber(value, 0, 1000000, &number);
            parsed.reinitEvery = static_cast<int>(number);
        } else if (key == "pictures") {
            ok = simtext::parseWholeNumber(value, 0, 1000, &number);
            parsed.picturesPerPoll = static_cast<int>(number);
        } else {
            *error = "unknown option: " + key;
            return false;
        }
        if (!ok) {
            *error = "bad value for " + key + ": " + value;
            return false;
        }
    }
    *options = parsed;
    return true;
}

pressure::PressureModel &SimState::model(int size)
{
    std::unique_ptr<pressure::PressureModel> &model = m_models[size];
    if (!model) {
        pressure::ModelOptions o;
        o.size = size;
        // 8 mm cells for the 64-cell sensor, 10 mm for the 40-cell plate, 12 mm for the
        // 32-cell mats.
        o.plateSideMm = size == 64 ? 512.0 : size == 40 ? 400.0 : 384.0;
        o.scene = options.scene;
        o.seed = options.seed;
        o.noise = options.noise;
        model = std::make_unique<pressure::PressureModel>(o);
    }
    return *model;
}

void declareExports(std::initializer_list<const char *> names)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    for (const char *name : names) {
        exportedNames().insert(name);
        stateLocked().calls.emplace(name, 0);
    }
}

Call::Call(const char *functionName)
    : m_lock((requireAlive(functionName), g_mutex))
    , m_state(stateLocked())
{
    ++m_state.calls[functionName];
}

} // namespace iflibsim

SIM_EXPORT int simSetOptions(const char *options)
{
    iflibsim::Options parsed;
    std::string error;
    iflibsim::requireAlive("simSetOptions");
    if (!options || !iflibsim::parseOptions(options, &parsed, &error))
        return -1;
    std::lock_guard<std::mutex> lock(iflibsim::g_mutex);
    iflibsim::reset(iflibsim::stateLocked(), parsed);
    return 0;
}

SIM_EXPORT int simQuery(const char *functionName)
{
    iflibsim::requireAlive("simQuery");
    if (!functionName)
        return -1;
    std::lock_guard<std::mutex> lock(iflibsim::g_mutex);
    const auto &calls = iflibsim::stateLocked().calls;
    const auto found = calls.find(functionName);
    return found == calls.end() ? -1 : found->second;
}
