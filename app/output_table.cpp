/*
 * Resolves a row name that may match nothing, and scans the rows for one that takes a soundfont.
 */
#include "app/output_table.h"

#include <algorithm>

namespace klavion::app {

const OutputRow& OutputTable::Effective(std::string_view name) const
{
    const OutputRow* found = Find(name);
    return found != nullptr ? *found : Default();
}

bool OutputTable::OffersSoundFonts() const
{
    return std::ranges::any_of(Rows(), &OutputRow::takesSoundFont);
}

}  // namespace klavion::app
