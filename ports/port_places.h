#pragma once
// Another program's ports as the menu's places to connect to or from: any
// of them can always be connected.
#include <string>
#include <vector>

#include "app/output_table.h"

namespace klavion::ports {

inline constexpr const char* NoConnection = "&No connection";

template <std::vector<std::string> (*Ports)()>
std::vector<app::Destination> PortsOf(const std::string&)
{
    std::vector<app::Destination> places;
    for (std::string& port : Ports())
        places.push_back({std::move(port), ""});
    return places;
}

}  // namespace klavion::ports
