// State of one simulated interface library (each shared library has its own copy): the
// options of SimControl.h, the call counts and a pressure model per image size.
#pragma once

#include "PressureModel.h"

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace iflibsim {

struct Options
{
    pressure::Scene scene = pressure::Scene::TwoFeet;
    uint32_t seed = 1;
    bool noise = true;
    bool absent = false;
    int reinitEvery = 0;     // plantix: images delivered between two interface losses
    int picturesPerPoll = 1; // QUADRIX: pictures taken at each muxGetPictures
};

// Reads "key=value;key=value" over the defaults; false (and error set) for an unknown key
// or a bad value.
bool parseOptions(const std::string &text, Options *options, std::string *error);

struct HvMuxState
{
    bool open = false;
    bool measuring = false;
    int picturesWanted = 0; // 0: until muxClose
    int picturesTaken = 0;
    std::vector<uint8_t> lastPicture; // empty until the first picture
};

struct PlantixState
{
    bool initialised = false;
    bool lost = false;
    int imagesSinceInit = 0;
    std::string serial = "HV40-0001";
};

struct SimState
{
    Options options;
    HvMuxState mux;
    PlantixState plantix;
    bool arvenInitialised = false;
    std::map<std::string, int> calls;

    // The model of images of size × size cells, created with the options at first use.
    pressure::PressureModel &model(int size);

private:
    std::map<int, std::unique_ptr<pressure::PressureModel>> m_models;
};

// Names of the functions this library exports (its call counts start at 0).
void declareExports(std::initializer_list<const char *> names);

// The state of this library, locked for the caller, with the call of functionName counted.
// The options come from VT_IFLIB_SIM_OPTIONS at the first call.
class Call
{
public:
    explicit Call(const char *functionName);
    SimState *operator->() { return &m_state; }
    SimState &state() { return m_state; }

private:
    std::lock_guard<std::mutex> m_lock;
    SimState &m_state;
};

} // namespace iflibsim
