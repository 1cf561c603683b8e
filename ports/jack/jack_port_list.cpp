#include "ports/jack/jack_port_list.h"

#include <chrono>

#include "ports/jack/jack_session.h"
#include "ports/jack/port_process.h"

namespace klavion::ports {

namespace {

// How long the port process may take to list the ports: far more than a
// server that answers needs.
constexpr auto LongestListing = std::chrono::seconds(2);

}  // namespace

std::vector<std::string> JackPortList(bool destinations)
{
    std::string output;
    std::vector<std::string> names;
    if (port_process::Run({destinations ? "list" : "sources"}, LongestListing, &output) != 0)
        return names;
    const std::string ours = JackSession::RunningClientName() + ":";
    for (std::size_t start = 0; start < output.size();) {
        const std::size_t end = output.find('\n', start);
        if (end == std::string::npos)
            break;
        std::string name = output.substr(start, end - start);
        if (!name.empty() && (ours.size() == 1 || name.rfind(ours, 0) != 0))
            names.push_back(std::move(name));
        start = end + 1;
    }
    return names;
}

}  // namespace klavion::ports
