/*
 * Reads the options for amounts, memory and table limits into the types that the solve takes, and
 * throws UsageError with the option's name when a value is refused. The readers share no state but
 * build on each other: amounts pass through non_negative, and table_limits_given starts from
 * max_corner_given.
 */
#include "session_options.hpp"

#include "table_candidates.hpp"

namespace morandel::cli {

namespace {

// Zero passes. The name comes without its dashes, which are added for the message.
Money non_negative(Money amount, const std::string& name) {
    if (amount < Money::whole(0)) {
        throw UsageError("--" + name + " must not be negative");
    }
    return amount;
}

}  // namespace

Money non_negative_amount(const CommandLine& line, const std::string& name) {
    return non_negative(parse_amount(line.required(name), "--" + name), name);
}

std::vector<Money> non_negative_amounts(const CommandLine& line, const std::string& name) {
    std::vector<Money> amounts;
    for (const Money amount : parse_amounts(line.required(name), "--" + name)) {
        amounts.push_back(non_negative(amount, name));
    }
    // The loop passes over an empty list without complaint, so it is refused here.
    if (amounts.empty()) {
        throw UsageError("--" + name + " names no amount");
    }
    return amounts;
}

GivenAmounts amounts_given(const CommandLine& line) {
    return {non_negative_amount(line, "balance"), non_negative_amount(line, "goal"),
            non_negative_amount(line, "max-loss")};
}

ExactOddsLimits limits_given(const CommandLine& line) {
    ExactOddsLimits limits;
    if (const auto mebibytes = line.value("max-memory-mib")) {
        // The shift turns MiB into bytes: 64 becomes 67,108,864. The upper bound of 2^30 MiB is
        // 2^50 bytes, well within 64 bits. Without the option the default of ExactOddsLimits
        // stands.
        limits.max_memory_bytes = static_cast<std::size_t>(
            parse_count(*mebibytes, "--max-memory-mib", 1, std::int64_t{1} << 30) << 20);
    }
    return limits;
}

std::string tables_file(const CommandLine& line) {
    return line.value("tables").value_or(default_tables_file());
}

std::optional<Money> max_corner_given(const CommandLine& line) {
    if (line.has("max-corner")) {
        if (line.has("casino")) {
            throw UsageError("give either --max-corner or the table's --casino and --table");
        }
        return non_negative_amount(line, "max-corner");
    }
    // Either name is enough to enter, so a lone --casino or --table meets required() for the other
    // instead of passing for no table at all.
    if (line.has("casino") || line.has("table")) {
        return table_corner_limit(tables_file(line), line.required("casino"),
                                  line.required("table"));
    }
    return std::nullopt;
}

TableLimits table_limits_given(const CommandLine& line) {
    TableLimits table{max_corner_given(line)};
    if (line.has("casino") && line.has("table")) {
        table.stops = table_position_stops(tables_file(line), line.required("casino"),
                                           line.required("table"));
    }
    // This runs after the table's stops are read, so an option replaces the file's limit for its
    // own bet and leaves the other one alone.
    for (const TableBet kind : {TableBet::split, TableBet::six_line}) {
        const std::string name = kind == TableBet::split ? "split-limit" : "six-line-limit";
        if (const auto given = line.value(name)) {
            const Money limit = parse_amount(*given, "--" + name);
            // Zero is refused here although non_negative would let it pass, so these two limits
            // have a test of their own.
            if (!(limit > Money::whole(0))) {
                throw UsageError("--" + name + " must be above 0");
            }
            table.stops.at(static_cast<std::size_t>(kind)) = limit;
        }
    }
    return table;
}

}  // namespace morandel::cli
