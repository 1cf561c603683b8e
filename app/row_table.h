#pragma once
// What the table of outputs and the table of inputs share: rows in the
// menu's order, each with the name the command line, the environment and
// the settings spell it by, and one rule for a name that names none: the
// first row.
#include <span>
#include <string>
#include <string_view>

namespace klavion::app {

template <typename Row>
class RowTable {
public:
    virtual ~RowTable() = default;

    // Never empty; the first row is the default.
    virtual std::span<const Row> Rows() const = 0;

    const Row& Default() const { return Rows().front(); }
    // The row for `name`; null when it names none.
    const Row* Find(std::string_view name) const
    {
        for (const Row& row : Rows()) {
            if (name == row.name)
                return &row;
        }
        return nullptr;
    }
    // The names, in the table's order: "a, b, c".
    std::string Names() const
    {
        std::string names;
        for (const Row& row : Rows())
            names += std::string(names.empty() ? "" : ", ") + row.name;
        return names;
    }
};

}  // namespace klavion::app
