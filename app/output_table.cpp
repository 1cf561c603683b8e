#include "app/output_table.h"

namespace klavion::app {

const OutputKind* FindOutput(std::string_view name)
{
    for (const OutputKind& output : OutputKinds) {
        if (name == output.name)
            return &output;
    }
    return nullptr;
}

const OutputKind& EffectiveOutput(std::string_view name)
{
    const OutputKind* found = FindOutput(name);
    return found != nullptr ? *found : DefaultOutput;
}

std::string OutputNames()
{
    std::string names;
    for (const OutputKind& output : OutputKinds)
        names += std::string(names.empty() ? "" : ", ") + output.name;
    return names;
}

}  // namespace klavion::app
