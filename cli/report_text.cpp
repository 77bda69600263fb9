/*
 * Turns amounts, probabilities and chain figures into the strings and JSON values of the reports.
 * Amounts branch on whether they are whole, so a whole one stays an integer in text and in JSON
 * alike. The functions keep no state and can be called in any order.
 */
#include "report_text.hpp"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>

namespace morandel::cli {

std::string amount_text(Money amount) {
    if (amount.is_whole()) {
        return std::to_string(amount.whole_value());
    }
    // Without an exponent where the interpreter's repr has none.
    const double value = amount.real_value();
    const double size = std::fabs(value);
    // to_chars without a precision writes the shortest digits that read back as the same double,
    // so this test only picks the notation: 0.0001 and 1234.5 stay plain, 0.00005 becomes 5e-05
    // and 1e16 becomes 1e+16. Zero needs its own test because it lies below the lower bound.
    const bool plain = size == 0 || (size >= 1e-4 && size < 1e16);
    char buffer[64];
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, value,
                      plain ? std::chars_format::fixed : std::chars_format::scientific);
    return std::string(buffer, written.ptr);
}

nlohmann::json amount_json(Money amount) {
    return amount.is_whole() ? nlohmann::json(amount.whole_value())
                             : nlohmann::json(amount.real_value());
}

std::string per_cent_cell(double probability) {
    const double percent = 100 * probability;
    // 0.00005 is 0.005 per cent and takes the words; 0.25 takes the figure 25.0000, padded to ten
    // characters. Both forms are twelve characters wide, so the column stays aligned.
    return percent > 0 && percent < 0.01 ? "below 0.01 %" : format("%10.4f %%", percent);
}

std::string cents_text(double cents, int decimals) { return format("%.*f", decimals, cents / 100); }

std::string chain_size_text(const ChainSize& size) {
    if (size.highs == 0) {
        return "the session ends before its first spin";
    }
    const double kib = static_cast<double>(size.memory_bytes) / 1024;
    // 1,572,864 bytes are 1536 KiB and so read as 1.5 MiB.
    const std::string memory =
        kib < 1024 ? format("%.1f KiB", kib) : format("%.1f MiB", kib / 1024);
    return format("%lld states (%lld highs %s apart, %lld per progression), %s",
                  static_cast<long long>(size.states), static_cast<long long>(size.highs),
                  cents_text(static_cast<double>(size.high_step), 2).c_str(),
                  static_cast<long long>(size.progression_states), memory.c_str());
}

std::string outcome_names_text() {
    std::string names;
    for (const Outcome outcome : outcomes) {
        // The separator goes before each name but the first, so none trails.
        names += (names.empty() ? "" : ", ") + std::string(outcome_name(outcome));
    }
    return names;
}

const char* probability_key(Outcome outcome) {
    switch (outcome) {
    case Outcome::won:
        return "goal_probability";
    case Outcome::lost:
        return "lost_probability";
    case Outcome::table_limit:
        return "table_limit_probability";
    case Outcome::tied:
        return "tied_probability";
    }
    return "";
}

}  // namespace morandel::cli
