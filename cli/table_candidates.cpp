#include "table_candidates.hpp"

#include "command_line.hpp"

#include <nlohmann/json.hpp>

#include <fstream>
#include <limits>

namespace morandel::cli {

namespace {

// The entry `name` of an object of the file, or a message listing the
// names there are.
const nlohmann::json& entry(const nlohmann::json& object, const std::string& name,
                            const std::string& what, const std::string& where) {
    if (!object.is_object()) {
        throw UsageError(where + ": " + what + "s are not listed as an object");
    }
    const auto found = object.find(name);
    if (found != object.end()) {
        return *found;
    }
    std::string known;
    for (const auto& [key, value] : object.items()) {
        known += (known.empty() ? "" : ", ") + key;
    }
    throw UsageError(where + ": no " + what + " '" + name + "' (there are: " + known + ")");
}

}  // namespace

std::string default_tables_file() { return MORANDEL_TABLES_FILE; }

std::vector<Money> table_base_units(const std::string& file, const std::string& casino,
                                    const std::string& table, const std::string& currency) {
    std::ifstream input(file);
    if (!input) {
        throw UsageError("cannot read the table file " + file);
    }
    const nlohmann::json tables = nlohmann::json::parse(input, nullptr, false);
    if (tables.is_discarded()) {
        throw UsageError(file + " is not valid JSON");
    }
    const std::string at_table = file + ", " + casino + " / " + table;
    const nlohmann::json& casino_tables =
        entry(entry(tables, "casinos", "section", file), casino, "casino", file);
    const nlohmann::json& chips =
        entry(entry(entry(casino_tables, table, "table", file + ", " + casino), "chips", "section",
                    at_table),
              currency, "currency", at_table);
    if (!chips.is_array()) {
        throw UsageError(at_table + ": the chips in " + currency + " are not a list");
    }
    std::vector<Money> base_units;
    for (const nlohmann::json& chip : chips) {
        if (chip.is_number_integer() && chip <= std::numeric_limits<std::int64_t>::max()) {
            base_units.push_back(Money::whole(chip.get<std::int64_t>()));
        } else if (chip.is_number()) {
            base_units.push_back(Money::real(chip.get<double>()));
        } else {
            throw UsageError(file + ": the chip " + chip.dump() + " is not a number");
        }
    }
    return base_units;
}

}  // namespace morandel::cli
