/*
 * Resolves a name and the output in effect to one input row, and supplies the table whose single
 * row opens nothing.
 */
#include "app/input_table.h"

namespace klavion::app {

namespace {

constexpr InputRow NoneRow[] = {NoInputRow};

class NoInputTable final : public InputTable {
public:
    std::span<const InputRow> Rows() const override { return NoneRow; }
    std::span<const char* const> Fallbacks() const override { return {}; }
};

}  // namespace

std::unique_ptr<midi::MidiInput> OpenNoInput(const InputRequest&, midi::InputThrough&, std::string*)
{
    // An input that takes nothing in, not null, which would mean the open failed.
    return std::make_unique<midi::MidiInput>();
}

const InputRow& InputTable::Effective(std::string_view name, const OutputRow& output) const
{
    if (const InputRow* named = Find(name))
        return *named;
    // A namesake that is the default row is passed over, so the fallbacks still get their turn.
    if (const InputRow* namesake = Find(output.name); namesake != nullptr && namesake != &Default())
        return *namesake;
    for (const char* fallback : Fallbacks()) {
        const InputRow* row = Find(fallback);
        // A fallback name missing from the table is skipped.
        if (row != nullptr && row->whyUnavailable().empty())
            return *row;
    }
    return Default();
}

const InputTable& NoInputs()
{
    static const NoInputTable table;
    return table;
}

}  // namespace klavion::app
