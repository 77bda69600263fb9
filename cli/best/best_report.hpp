// The forms `morandel best` writes its choice in: text and JSON on
// standard output, and the chart.
#pragma once

#include "best_options.hpp"

#include <morandel/odds/base_unit_choice.hpp>

#include <string>

namespace morandel::cli {

void print_best_text(const BestConfiguration& configuration, const BaseUnitChoice& choice);
void print_best_json(const BestConfiguration& configuration, const BaseUnitChoice& choice);
// UsageError when the file cannot be written.
void write_best_chart(const std::string& file, const BestConfiguration& configuration,
                      const BaseUnitChoice& choice);

}  // namespace morandel::cli
