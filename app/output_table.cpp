#include "app/output_table.h"

#include <algorithm>

namespace klavion::app {

const OutputRow* OutputTable::Find(std::string_view name) const
{
    for (const OutputRow& row : Rows()) {
        if (name == row.name)
            return &row;
    }
    return nullptr;
}

const OutputRow& OutputTable::Effective(std::string_view name) const
{
    const OutputRow* found = Find(name);
    return found != nullptr ? *found : Default();
}

std::string OutputTable::Names() const
{
    return NamesOf(Rows());
}

bool OutputTable::OffersSoundFonts() const
{
    return std::ranges::any_of(Rows(), &OutputRow::takesSoundFont);
}

}  // namespace klavion::app
