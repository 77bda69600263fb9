// The chip values of a table of the stand-in host, read from its table
// configuration (casinos, their tables, each table's chips per currency),
// as the host's get_base_units lists them, and the table's corner-bet
// limit, element 3 of its max_bets as the live session reads it.
#pragma once

#include <morandel/money.hpp>
#include <morandel/odds/position_limit.hpp>

#include <string>
#include <vector>

namespace morandel::cli {

// The copy of the stand-in host's table file that the command finds from
// its own folder, in the build tree as in an installed prefix.
std::string default_tables_file();

// The chips in the file's order; UsageError naming what is missing.
std::vector<Money> table_base_units(const std::string& file, const std::string& casino,
                                    const std::string& table, const std::string& currency);

// max_bets[3] of the table; UsageError naming what is missing.
Money table_corner_limit(const std::string& file, const std::string& casino,
                         const std::string& table);

// Its split and six-line limits (max_bets[1] and [4]), at which the
// session stops as the stand-in host reports them; none where absent.
PositionLimits table_position_stops(const std::string& file, const std::string& casino,
                                    const std::string& table);

}  // namespace morandel::cli
