// Option texts of the simulators: whole numbers and scene names as their command lines and
// settings spell them.
#pragma once

#include "PressureModel.h"

#include <charconv>
#include <string>
#include <utility>

namespace simtext {

// A whole decimal number in [low, high], nothing before or after it; false for anything
// else (value unchanged).
inline bool parseWholeNumber(const std::string &text, long low, long high, long *value)
{
    long v = 0;
    const char *end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, v);
    if (text.empty() || error != std::errc() || at != end || v < low || v > high)
        return false;
    *value = v;
    return true;
}

// A scene: "two-feet", "one-foot", "step", "nobody"; false for any other text.
inline bool parseScene(const std::string &name, pressure::Scene *scene)
{
    static const std::pair<const char *, pressure::Scene> kNames[] = {
        {"two-feet", pressure::Scene::TwoFeet},
        {"one-foot", pressure::Scene::OneFoot},
        {"step", pressure::Scene::Step},
        {"nobody", pressure::Scene::Nobody},
    };
    for (const auto &[text, value] : kNames) {
        if (name == text) {
            *scene = value;
            return true;
        }
    }
    return false;
}

} // namespace simtext
