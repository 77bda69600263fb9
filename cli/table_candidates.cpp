/*
 * Looks up a casino table's chips and bet limits in a JSON file and turns them into Money, with a
 * UsageError that says where in the file a name is missing or a value has the wrong shape. Each
 * step down, from casinos to casino to table and on to chips or max_bets, goes through entry.
 * Every lookup reads and parses the file anew; nothing is cached between calls.
 */
#include "table_candidates.hpp"

#include "command_line.hpp"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <limits>
#include <system_error>
#include <utility>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>
#endif

namespace morandel::cli {

namespace {

// The entry `name` of an object of the file, or a message listing the
// names there are.
const nlohmann::json& entry(const nlohmann::json& object, const std::string& name,
                            const std::string& what, const std::string& where) {
    // A list or a plain value has no names to offer, so it gets a message of its own. The text
    // adds the plural s, so `what` is passed in the singular.
    if (!object.is_object()) {
        throw UsageError(where + ": " + what + "s are not listed as an object");
    }
    const auto found = object.find(name);
    if (found != object.end()) {
        // The reference points into `object`, so the parsed document must outlive its use.
        return *found;
    }
    std::string known;
    for (const auto& [key, value] : object.items()) {
        known += (known.empty() ? "" : ", ") + key;
    }
    throw UsageError(where + ": no " + what + " '" + name + "' (there are: " + known + ")");
}

nlohmann::json read_tables(const std::string& file) {
    std::ifstream input(file);
    if (!input) {
        throw UsageError("cannot read the table file " + file);
    }
    // The arguments mean no callback and no exceptions: a syntax error comes back as a discarded
    // value, which the next test turns into a UsageError.
    nlohmann::json tables = nlohmann::json::parse(input, nullptr, false);
    if (tables.is_discarded()) {
        throw UsageError(file + " is not valid JSON");
    }
    return tables;
}

// A number of the file as the host's json module reads it.
Money amount_of(const nlohmann::json& number, const std::string& what) {
    if (number.is_number_integer() && number <= std::numeric_limits<std::int64_t>::max()) {
        return Money::whole(number.get<std::int64_t>());
    }
    // The parser keeps 5.0 as a floating-point number, so it becomes a real amount, while 5 has
    // already become a whole one above.
    if (number.is_number()) {
        return Money::real(number.get<double>());
    }
    throw UsageError(what + " " + number.dump() + " is not a number");
}

// The path of this program's own file; empty when the system cannot say.
std::filesystem::path running_program() {
#ifdef _WIN32
    std::wstring path(MAX_PATH, L'\0');
    DWORD length = 0;
    // When the path does not fit, the call cuts it short and answers the buffer's size, so the
    // buffer doubles until the answer is smaller: 300 characters fail at 260 and fit at 520. A
    // failed call answers 0, which also ends the loop and leaves the path empty.
    while ((length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()))) ==
           path.size()) {
        path.resize(2 * path.size());
    }
    path.resize(length);
    return path;
#else
    std::error_code unknown;
    // With an error code passed in, a failure gives an empty path instead of an exception.
    return std::filesystem::read_symlink("/proc/self/exe", unknown);
#endif
}

}  // namespace

std::string default_tables_file() {
    // The file is found from the program's own directory, not from the working directory. If the
    // program's path is empty, only the macro's path remains. lexically_normal folds the ".."
    // parts as text, without looking at the disk.
    return (running_program().parent_path() / MORANDEL_TABLES_FROM_PROGRAM)
        .lexically_normal()
        .string();
}

std::vector<Money> table_base_units(const std::string& file, const std::string& casino,
                                    const std::string& table, const std::string& currency) {
    // The document is kept in a named value because the references below point into it until the
    // function returns.
    const nlohmann::json tables = read_tables(file);
    const std::string at_table = file + ", " + casino + " / " + table;
    // The calls work from the inside out, and each is told the place reached so far, so the
    // message names the level that failed.
    const nlohmann::json& casino_tables =
        entry(entry(tables, "casinos", "section", file), casino, "casino", file);
    const nlohmann::json& chips =
        entry(entry(entry(casino_tables, table, "table", file + ", " + casino), "chips", "section",
                    at_table),
              currency, "currency", at_table);
    // An empty list passes and gives no base units. Otherwise the file's order and any duplicates
    // are kept.
    if (!chips.is_array()) {
        throw UsageError(at_table + ": the chips in " + currency + " are not a list");
    }
    std::vector<Money> base_units;
    for (const nlohmann::json& chip : chips) {
        base_units.push_back(amount_of(chip, file + ": the chip"));
    }
    return base_units;
}

namespace {

// The table's max_bets in `file`, at least four limits, and where it is.
std::pair<nlohmann::json, std::string> table_max_bets(const std::string& file,
                                                      const std::string& casino,
                                                      const std::string& table) {
    const nlohmann::json tables = read_tables(file);
    std::string at_table = file + ", " + casino + " / " + table;
    // This is a copy, not a reference: `tables` ends with this function, while the limits are
    // handed to the caller.
    nlohmann::json max_bets = entry(
        entry(entry(entry(tables, "casinos", "section", file), casino, "casino", file), table,
              "table", file + ", " + casino),
        "max_bets", "section", at_table);
    // Four elements are required because table_corner_limit reads index 3 without a test of its
    // own, and a const json array does not check its index.
    if (!max_bets.is_array() || max_bets.size() < 4) {
        throw UsageError(at_table + ": max_bets is not a list of at least four limits");
    }
    return {std::move(max_bets), std::move(at_table)};
}

}  // namespace

Money table_corner_limit(const std::string& file, const std::string& casino,
                         const std::string& table) {
    const auto [max_bets, at_table] = table_max_bets(file, casino, table);
    return amount_of(max_bets[3], at_table + ": the corner-bet limit");
}

PositionLimits table_position_stops(const std::string& file, const std::string& casino,
                                    const std::string& table) {
    const auto [max_bets, at_table] = table_max_bets(file, casino, table);
    PositionLimits stops;
    for (const TableBet kind : {TableBet::split, TableBet::six_line}) {
        const auto element = static_cast<std::size_t>(kind);
        // The value of `kind` is the index both in max_bets and in the stops. Only four elements
        // are certain, so a kind beyond the end of a shorter list is passed over and its stop
        // stays as it was constructed.
        if (element < max_bets.size()) {
            stops.at(element) = amount_of(max_bets[element], at_table + ": the " +
                                                                 table_bet_name(kind) + " limit");
        }
    }
    return stops;
}

}  // namespace morandel::cli
