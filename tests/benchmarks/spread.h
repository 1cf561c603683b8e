#pragma once
// How the measuring tools sum up a run: "min <ms> median <ms> p90 <ms> max <ms>"
// and the count, over the values in milliseconds.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace klavion::probe {

inline std::string Spread(std::vector<double> values, const char* countName)
{
    if (values.empty())
        return std::string("no ") + countName;
    std::sort(values.begin(), values.end());
    char line[160];
    std::snprintf(line, sizeof line, "min %.2f median %.2f p90 %.2f max %.2f %s %zu", values.front(),
                  values[values.size() / 2], values[values.size() * 9 / 10], values.back(), countName, values.size());
    return line;
}

}  // namespace klavion::probe
