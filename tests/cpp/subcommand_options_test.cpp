// The parsers of `morandel odds`, `best` and `decide`: each mistake refused
// with its whole message, the first one in the command line's order of
// checks, and what a command line that is right configures. The table files
// are the stand-in host's, found from this program's folder as the command
// finds them from its own.
#include "best/best_options.hpp"
#include "chart_layout.hpp"
#include "command_line.hpp"
#include "decide/decide_options.hpp"
#include "odds/odds_options.hpp"
#include "table_candidates.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace morandel {

// GoogleTest calls this to show an amount in a failed comparison. It finds the function by
// argument-dependent lookup, so it has to stay in the namespace of Money, outside the unnamed
// namespace below; moved there, it would no longer be found.
void PrintTo(Money amount, std::ostream* out) {
    // A double is marked as such because 1 and 1e0 would otherwise print alike, while the tests
    // below tell the two kinds apart.
    if (amount.is_whole()) {
        *out << amount.whole_value();
    } else {
        *out << amount.real_value() << " (a double)";
    }
}

namespace cli {
namespace {

using Arguments = std::vector<std::string>;

// Appends to a copy, as the first parameter is taken by value, so the shared command lines below
// stay unchanged from case to case. The additions come last, which lets them override: a later
// option wins, so adding "--currency", "GBP" to a line that already names USD asks for GBP.
Arguments with(Arguments arguments, const Arguments& more) {
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
}

// The amounts are text, not numbers, so that a malformed one such as "x" or "1e400" reaches the
// parser just as a user would type it.
Arguments odds_amounts(const std::string& base_unit, const std::string& balance,
                       const std::string& goal, const std::string& max_loss) {
    return {"--base-unit", base_unit, "--balance", balance, "--goal", goal, "--max-loss", max_loss};
}

// A command line that parse_odds accepts as it stands (OddsCommandLine checks this), so a refusal
// of it with something appended comes from what was appended.
const Arguments w1 = odds_amounts("1", "100", "20", "50");
// The same amounts without a base unit. Unlike w1 this is not yet a full command line: alone it is
// refused, since the candidates must come from --candidates or from a table.
const Arguments best_amounts = {"--balance", "100", "--goal", "20", "--max-loss", "50"};

// A full command line that parse_decide accepts, as DecideCommandLine checks. The refusals
// override one of its options by appending it again, or add an option to it.
const Arguments demo_decision = {"--casino",   "Demo_Casino", "--table",      "Demo Table",
                                 "--currency", "USD",         "--balance",    "1000",
                                 "--goals",    "50,100",      "--max-losses", "200,400"};

// The end of the message that follows "base unit 1: ", shared by the case far above the bound and
// the case exactly at it.
const std::string outside_cents =
    "the amounts cannot be followed to the cent: the exact odds take finite amounts, balances "
    "below 10995116277.76 (2^40 cents) and at most 63 doublings of the stake";

// One refused command line: the parser to call, what to pass it and the whole message expected.
// The message also supplies the test's name, so rewording it renames the test.
struct Refusal {
    std::string subcommand;  // "odds", "best" or "decide"
    Arguments arguments;
    std::string message;  // "{tables}" stands for the default table file
};

// GoogleTest prints the parameter of a failing case with this. It can live in the unnamed
// namespace because Refusal does too. The expected message is left out, as the failed comparison
// shows it already.
void PrintTo(const Refusal& refusal, std::ostream* out) {
    *out << refusal.subcommand;
    // Arguments are joined without quotes: 'Demo Table' reads as two words here, and an empty
    // argument shows as nothing but an extra space.
    for (const std::string& argument : refusal.arguments) {
        *out << " " << argument;
    }
}

// The parser's message; empty when it accepts the command line.
std::string refusal_of(const std::string& subcommand, const Arguments& arguments) {
    // UsageError is the one exception caught; a different one escapes and GoogleTest reports the
    // test as failed. The parsed configuration is dropped, since what a right command line
    // configures is checked by the tests further down.
    try {
        if (subcommand == "odds") {
            (void)parse_odds(arguments);
        } else if (subcommand == "decide") {
            (void)parse_decide(arguments);
        } else {
            (void)parse_best(arguments);
        }
    } catch (const UsageError& error) {
        // The text is copied into the returned string here, before the exception that owns it is
        // destroyed.
        return error.what();
    }
    // A parser that returns normally ends here, also when it returns an empty optional for --help.
    // Each case in the tables expects some text, so an accepted command line fails its comparison.
    return "";
}

// The test's name: the case's number, then the first words of its message.
std::string case_name(const testing::TestParamInfo<Refusal>& info) {
    // GoogleTest wants parameterized test names to be unique and without punctuation. The leading
    // index makes them unique, as several cases share a message, such as the two for --tables
    // without a table.
    std::string name = std::to_string(info.index);
    bool word_start = true;
    int words = 0;
    for (const char c : info.param.message) {
        // The cast to unsigned char matters here and at toupper: passing these functions a
        // negative char is undefined behaviour.
        const bool letter = std::isalnum(static_cast<unsigned char>(c)) != 0;
        // The count goes up only at the first character of a word, because the conditions before
        // it cut the evaluation short. At the ninth word the loop ends before a character of it is
        // added, so the name holds eight words at most.
        if (letter && word_start && ++words > 8) {
            break;
        }
        if (letter) {
            // Word starts are capitalised and the rest kept, so case 0, with "--base-unit 'x' is
            // not a number", is named 0BaseUnitXIsNotANumber.
            name += word_start ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        }
        // Whatever is not a letter or digit ends a word, apostrophes and decimal points included:
        // "table's" counts as two words and gives TableS, and 0.0001 gives 0 and 0001.
        word_start = !letter;
    }
    return name;
}

// Holds no state; it exists so that both tables below run through one test body. The prefix of
// each table, Odds or Best, keeps their test names apart.
class RefusedCommandLine : public testing::TestWithParam<Refusal> {};

// Compares the whole message, not a part of it, so a change of wording in a parser has to be made
// in these tables too.
TEST_P(RefusedCommandLine, SaysWhatIsWrong) {
    const Refusal& refusal = GetParam();
    // A copy, since the parameter is const and the placeholder is replaced in place.
    std::string expected = refusal.message;
    // The default table file's path depends on where the program lies, so the cases cannot spell
    // it out. The 8 is the length of "{tables}" and must change with it. One replacement is
    // enough, as no message names the file twice.
    if (const auto at = expected.find("{tables}"); at != std::string::npos) {
        expected.replace(at, 8, default_tables_file());
    }
    EXPECT_EQ(refusal_of(refusal.subcommand, refusal.arguments), expected);
}

// With several mistakes on a line, the message names the first one checked: base unit "x" with
// balance "y" reports the base unit alone. The range cases for --seed and --threads also give
// --monte-carlo, which rules out the "goes with" refusal. An unknown option is refused even beside
// --help, although a bad value is not, as OddsCommandLine shows.
INSTANTIATE_TEST_SUITE_P(
    Odds, RefusedCommandLine,
    testing::Values(
        Refusal{"odds", odds_amounts("x", "100", "20", "50"), "--base-unit 'x' is not a number"},
        Refusal{"odds", odds_amounts("nan", "100", "20", "50"),
                "--base-unit 'nan' is not a number"},
        Refusal{"odds", odds_amounts("1", "inf", "20", "50"), "--balance 'inf' is not a number"},
        Refusal{"odds", odds_amounts("99999999999999999999", "100", "20", "50"),
                "--base-unit '99999999999999999999' is too large"},
        Refusal{"odds", odds_amounts("1", "1e400", "20", "50"),
                "--balance '1e400' is out of range"},
        Refusal{"odds", odds_amounts("1", "100", "20", "-5"), "--max-loss must not be negative"},
        Refusal{"odds", odds_amounts("1", "100", "-1", "50"), "--goal must not be negative"},
        Refusal{"odds", odds_amounts("x", "y", "20", "50"), "--base-unit 'x' is not a number"},
        Refusal{"odds", odds_amounts("0", "100", "20", "50"),
                "base unit 0: the first stake round(8 * 0, 2) is not above 0, so the balance "
                "would never move"},
        Refusal{"odds", odds_amounts("0.0001", "100", "20", "50"),
                "base unit 0.0001: the first stake round(8 * 0.0001, 2) is not above 0, so the "
                "balance would never move"},
        Refusal{"odds", odds_amounts("1", "1e12", "20", "50"), "base unit 1: " + outside_cents},
        // The bound is 2^40 cents: the last balance below it has a plan, the bound none.
        Refusal{"odds", odds_amounts("1", "10995116277.76", "0", "50"),
                "base unit 1: " + outside_cents},
        Refusal{"odds",
                {"--base-unit", "1", "--balance", "100", "--goal", "20"},
                "option '--max-loss' is required"},
        Refusal{"odds", with(w1, {"--colour", "red"}), "unknown option '--colour'"},
        Refusal{"odds", {"--help", "--colour"}, "unknown option '--colour'"},
        Refusal{"odds", with(w1, {"stray"}), "unexpected argument 'stray'"},
        Refusal{"odds", with(w1, {"--json=1"}), "unknown option '--json'"},
        Refusal{"odds", with(w1, {"--balance="}), "--balance '' is not a number"},
        Refusal{"odds", with(w1, {"--monte-carlo", "0"}),
                "--monte-carlo '0' is not a whole number from 1 to 1000000000000"},
        Refusal{"odds", with(w1, {"--monte-carlo", "1e6"}),
                "--monte-carlo '1e6' is not a whole number from 1 to 1000000000000"},
        Refusal{"odds", with(w1, {"--seed"}), "option '--seed' needs a value"},
        Refusal{"odds", with(w1, {"--seed", "-1", "--monte-carlo", "5"}),
                "--seed '-1' is not a whole number from 0 to 4294967295"},
        Refusal{"odds", with(w1, {"--threads", "0", "--monte-carlo", "5"}),
                "--threads '0' is not a whole number from 1 to 4096"},
        Refusal{"odds", with(w1, {"--max-memory-mib", "0"}),
                "--max-memory-mib '0' is not a whole number from 1 to 1073741824"},
        // Options that only shape another one, given without it.
        Refusal{"odds", with(w1, {"--seed", "7"}), "--seed goes with --monte-carlo"},
        Refusal{"odds", with(w1, {"--threads", "2"}), "--threads goes with --monte-carlo"},
        Refusal{"odds", with(w1, {"--max-corner", "5", "--tables", "x.json"}),
                "--tables goes with --casino and --table"},
        Refusal{"odds", with(w1, {"--tables", "x.json"}),
                "--tables goes with --casino and --table"},
        Refusal{
            "odds",
            with(w1, {"--max-corner", "5", "--casino", "Stake_us", "--table", "Roulette Classic"}),
            "give either --max-corner or the table's --casino and --table"},
        Refusal{"odds", with(w1, {"--max-corner", "many"}), "--max-corner 'many' is not a number"},
        Refusal{"odds", with(w1, {"--max-corner", "-1"}), "--max-corner must not be negative"},
        Refusal{"odds", with(w1, {"--casino", "Stake_us"}), "option '--table' is required"},
        Refusal{"odds", with(w1, {"--casino", "Stake_us", "--table", "Nowhere"}),
                "{tables}, Stake_us: no table 'Nowhere' (there are: Roulette Classic, Speed "
                "Roulette)"},
        Refusal{"odds",
                with(w1, {"--casino", "Stake_us", "--table", "Roulette Classic", "--tables",
                          "/nonexistent.json"}),
                "cannot read the table file /nonexistent.json"},
        // Mistakes in the order of the checks: the plan before the simulation's options.
        Refusal{"odds", with(odds_amounts("0", "100", "20", "50"), {"--monte-carlo", "0"}),
                "base unit 0: the first stake round(8 * 0, 2) is not above 0, so the balance "
                "would never move"},
        Refusal{"odds", with(w1, {"--max-corner", "5", "--seed", "2"}),
                "--seed goes with --monte-carlo"}),
    case_name);

// Holds the cases of both best and decide. An empty item inside a list ("1,,2") and an empty list
// have messages of their own. The order of checks shows here too: with candidate "x" and a memory
// bound of 0 the bound is reported, and with only a casino given the missing --currency is named
// before --table.
INSTANTIATE_TEST_SUITE_P(
    Best, RefusedCommandLine,
    testing::Values(
        Refusal{"best", best_amounts,
                "give either --candidates or --casino, --table and --currency"},
        Refusal{"best", with(best_amounts, {"--candidates", "1", "--casino", "Stake_us"}),
                "give either --candidates or --casino, --table and --currency"},
        Refusal{"best", with(best_amounts, {"--candidates", "1,,2"}),
                "candidate '' is not a number"},
        Refusal{"best", with(best_amounts, {"--candidates", ""}),
                "there are no candidate base units"},
        Refusal{"best", with(best_amounts, {"--candidates", "1", "--tables", "x.json"}),
                "--tables goes with --casino, --table and --currency"},
        Refusal{"best", with(best_amounts, {"--candidates", "1", "--max-corner", "-0.01"}),
                "--max-corner must not be negative"},
        Refusal{"best", with(best_amounts, {"--candidates", "1", "--monte-carlo", "5"}),
                "unknown option '--monte-carlo'"},
        Refusal{"best",
                {"--balance", "100", "--goal", "20", "--candidates", "1"},
                "option '--max-loss' is required"},
        Refusal{"best", with(best_amounts, {"--candidates", "x", "--max-memory-mib", "0"}),
                "--max-memory-mib '0' is not a whole number from 1 to 1073741824"},
        Refusal{"best", with(best_amounts, {"--casino", "Stake_us"}),
                "option '--currency' is required"},
        Refusal{"best", with(best_amounts, {"--casino", "Stake_us", "--currency", "USD"}),
                "option '--table' is required"},
        Refusal{"best",
                with(best_amounts, {"--casino", "Nowhere", "--table", "T", "--currency", "USD"}),
                "{tables}: no casino 'Nowhere' (there are: Demo_Casino, Stake_us, "
                "Varnholt_Casino)"},
        Refusal{"best",
                with(best_amounts,
                     {"--casino", "Stake_us", "--table", "Speed Roulette", "--currency", "EUR"}),
                "{tables}, Stake_us / Speed Roulette: no currency 'EUR' (there are: SC, USD)"},
        Refusal{"best",
                with(best_amounts, {"--casino", "Stake_us", "--table", "Roulette Classic",
                                    "--currency", "USD", "--max-corner", "5"}),
                "give either --max-corner or the table's --casino and --table"},
        Refusal{"decide", {"--table", "Demo Table"}, "option '--casino' is required"},
        Refusal{"decide", with(demo_decision, {"--currency", "GBP"}),
                "{tables}, Demo_Casino / Demo Table: no currency 'GBP' (there are: EUR, USD)"},
        Refusal{"decide", with(demo_decision, {"--balance", "-1"}),
                "--balance must not be negative"},
        Refusal{"decide", with(demo_decision, {"--goals", "50,-1"}),
                "--goals must not be negative"},
        Refusal{"decide", with(demo_decision, {"--goals", "50,,100"}),
                "--goals '' is not a number"},
        Refusal{"decide", with(demo_decision, {"--max-losses", ""}),
                "--max-losses names no amount"},
        Refusal{"decide", with(demo_decision, {"--max-losses", "x"}),
                "--max-losses 'x' is not a number"},
        Refusal{"decide", with(demo_decision, {"--base-units", "0.005"}),
                "--base-units must be whole cents above 0"},
        Refusal{"decide", with(demo_decision, {"--base-units", "0"}),
                "--base-units must be whole cents above 0"},
        Refusal{"decide", with(demo_decision, {"--base-units", ""}),
                "--base-units names no base unit"},
        Refusal{"decide", with(demo_decision, {"--wait", "1001"}),
                "--wait '1001' is not a whole number from 0 to 1000"},
        Refusal{"decide", with(demo_decision, {"--wait", "-1"}),
                "--wait '-1' is not a whole number from 0 to 1000"},
        Refusal{"decide", with(demo_decision, {"--max-memory-mib", "0"}),
                "--max-memory-mib '0' is not a whole number from 1 to 1073741824"},
        Refusal{"decide", with(demo_decision, {"--max-corner", "5"}),
                "unknown option '--max-corner'"},
        Refusal{"decide", with(demo_decision, {"--all", "--json"}),
                "--all goes with the text: --json gives every cell"},
        Refusal{"decide", with(demo_decision, {"--tables", "/nonexistent.json"}),
                "cannot read the table file /nonexistent.json"}),
    case_name);

// Reads three kinds of command line: the amounts alone, which shows the defaults; nearly every
// option together; and --help.
TEST(OddsCommandLine, ConfiguresTheSessionItNames) {
    const std::optional<OddsConfiguration> plain = parse_odds(w1);
    // Asserted rather than expected, because the lines after it dereference the optional, which is
    // empty when the parser was asked for help.
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->base_unit, Money::whole(1));
    // The kind is checked apart from the amount: "1" has to be read as a whole number, where "1e0"
    // gives a double.
    EXPECT_TRUE(plain->base_unit.is_whole());
    EXPECT_EQ(plain->amounts.initial_balance, Money::whole(100));
    EXPECT_EQ(plain->amounts.goal, Money::whole(20));
    EXPECT_EQ(plain->amounts.max_loss, Money::whole(50));
    // Without --max-memory-mib the limit stays at the library's own default, taken from a fresh
    // ExactOddsLimits so that the test follows a change of it.
    EXPECT_EQ(plain->limits.max_memory_bytes, ExactOddsLimits{}.max_memory_bytes);
    EXPECT_FALSE(plain->table_limits.max_corner);
    EXPECT_FALSE(plain->monte_carlo);
    EXPECT_FALSE(plain->json);
    // The plan counts in cents while the amounts keep the units typed: a balance of 100 is 100 *
    // 100 = 10000.
    EXPECT_EQ(plain->plan.initial_balance, 10000);  // in cents

    // `--name=value`, a later option winning, the table's corner limit.
    const std::optional<OddsConfiguration> at_table = parse_odds({"--base-unit=0.5",
                                                                  "--balance",
                                                                  "1000",
                                                                  "--goal",
                                                                  "100",
                                                                  "--max-loss",
                                                                  "400",
                                                                  "--balance",
                                                                  "900",
                                                                  "--casino",
                                                                  "Varnholt_Casino",
                                                                  "--table",
                                                                  "Penny Roulette",
                                                                  "--max-memory-mib",
                                                                  "3",
                                                                  "--monte-carlo",
                                                                  "100",
                                                                  "--seed",
                                                                  "5",
                                                                  "--threads",
                                                                  "2",
                                                                  "--json"});
    ASSERT_TRUE(at_table);
    EXPECT_EQ(at_table->base_unit, Money::real(0.5));
    // The balance is given twice, 1000 and then 900, and the later one counts.
    EXPECT_EQ(at_table->amounts.initial_balance, Money::whole(900));
    // No option names this 80; it is read from the table file for the casino and table given.
    EXPECT_EQ(at_table->table_limits.max_corner, Money::whole(80));
    // The option counts MiB and the limit bytes: 3 << 20 = 3145728. The braces make the 3 a
    // std::size_t, so the shift is done in the limit's width.
    EXPECT_EQ(at_table->limits.max_memory_bytes, std::size_t{3} << 20);
    ASSERT_TRUE(at_table->monte_carlo);
    EXPECT_EQ(at_table->monte_carlo->sessions, 100);
    EXPECT_EQ(at_table->monte_carlo->seed, 5U);
    EXPECT_EQ(at_table->monte_carlo->threads, 2U);
    EXPECT_TRUE(at_table->json);

    // --help asks for the usage, whatever else is given.
    EXPECT_FALSE(parse_odds({"--help"}));
    // The base unit is no number and the other amounts are missing, yet nothing is thrown: --help
    // has to be handled before the values are read and the required options looked for.
    EXPECT_FALSE(parse_odds({"--base-unit", "x", "--help"}));
}

TEST(BestCommandLine, ConfiguresTheCandidatesItNames) {
    // The list covers the ways to write a number: "1" and "+2" are whole, "0.5" and "1e0" doubles.
    // The comma at the end adds no candidate, unlike an empty item in the middle, which is
    // refused.
    const std::optional<BestConfiguration> listed =
        parse_best(with(best_amounts, {"--candidates", "1,0.5,+2,1e0,", "--max-corner", "2.5",
                                       "--svg", "odds.svg"}));
    ASSERT_TRUE(listed);
    // The order typed is kept and equal amounts are not merged: 1 and 1e0 both stay, which makes
    // four candidates.
    const std::vector<Money> expected = {Money::whole(1), Money::real(0.5), Money::whole(2),
                                         Money::real(1)};
    // The sizes must agree before the loop, which indexes both lists by the expected one's length.
    ASSERT_EQ(listed->candidates.size(), expected.size());
    for (std::size_t index = 0; index < expected.size(); ++index) {
        EXPECT_EQ(listed->candidates[index], expected[index]) << index;
        EXPECT_EQ(listed->candidates[index].is_whole(), expected[index].is_whole()) << index;
    }
    // Candidates listed by hand leave the table empty; the corner limit then comes from
    // --max-corner.
    EXPECT_FALSE(listed->table);
    EXPECT_EQ(listed->table_limits.max_corner, Money::real(2.5));
    EXPECT_EQ(listed->svg, "odds.svg");
    EXPECT_FALSE(listed->json);

    const std::optional<BestConfiguration> at_table =
        parse_best(with(best_amounts, {"--casino", "Stake_us", "--table", "Speed Roulette",
                                       "--currency", "SC", "--json"}));
    ASSERT_TRUE(at_table);
    // The expected units come from the same table file through table_base_units, so this checks
    // that the casino, table and currency typed select the candidates, not which units the file
    // holds.
    EXPECT_EQ(at_table->candidates,
              table_base_units(default_tables_file(), "Stake_us", "Speed Roulette", "SC"));
    ASSERT_TRUE(at_table->table);
    EXPECT_EQ(at_table->table->casino, "Stake_us");
    EXPECT_EQ(at_table->table->table, "Speed Roulette");
    EXPECT_EQ(at_table->table->currency, "SC");
    // Taken from the table file: giving --max-corner beside a table is refused.
    EXPECT_EQ(at_table->table_limits.max_corner, Money::whole(1000));
    EXPECT_FALSE(at_table->svg);
    EXPECT_TRUE(at_table->json);

    // The amounts, otherwise required, may be missing when help is asked for.
    EXPECT_FALSE(parse_best({"--help"}));
}

// Three command lines: the table's defaults, the chart together with --json, and the options that
// replace the defaults.
TEST(DecideCommandLine, ConfiguresTheDecisionItNames) {
    const std::optional<DecideConfiguration> at_table = parse_decide(demo_decision);
    ASSERT_TRUE(at_table);
    EXPECT_EQ(at_table->table.casino, "Demo_Casino");
    EXPECT_EQ(at_table->initial_balance, Money::whole(1000));
    // The list is split at the commas and keeps its order. The extra parentheses are needed
    // because the preprocessor would otherwise take the comma between the braces for one between
    // the macro's arguments.
    EXPECT_EQ(at_table->goals, (std::vector{Money::whole(50), Money::whole(100)}));
    EXPECT_EQ(at_table->max_losses, (std::vector{Money::whole(200), Money::whole(400)}));
    // Without --base-units the candidates are the table's own for the currency. As for best, this
    // checks the selection, not the file's contents.
    EXPECT_EQ(at_table->base_units,
              table_base_units(default_tables_file(), "Demo_Casino", "Demo Table", "USD"));
    EXPECT_EQ(at_table->table_limits.max_corner, Money::whole(200));
    // The stops are read with the casino and table alone; unlike the base units they take no
    // currency.
    EXPECT_EQ(at_table->table_limits.stops,
              table_position_stops(default_tables_file(), "Demo_Casino", "Demo Table"));
    // The command line has no --wait, so this is the value used in its absence; the last command
    // line below sets it to 0.
    EXPECT_EQ(at_table->time.wait_count, 2);
    EXPECT_EQ(at_table->time.history, HistoryRead::latest_run);
    EXPECT_EQ(at_table->limits.max_memory_bytes, ExactOddsLimits{}.max_memory_bytes);
    // One check serves for both flags, as each must be off; given together they are refused.
    EXPECT_FALSE(at_table->all || at_table->json);
    EXPECT_FALSE(at_table->svg);

    // The picture goes with either report.
    const std::optional<DecideConfiguration> drawn =
        parse_decide(with(demo_decision, {"--svg", "decision.svg", "--json"}));
    ASSERT_TRUE(drawn);
    EXPECT_EQ(drawn->svg, "decision.svg");
    EXPECT_TRUE(drawn->json);

    // Base units beyond the chips; a casino whose wait reads only a changed history.
    const std::optional<DecideConfiguration> chosen =
        parse_decide({"--casino", "Stake_us", "--table", "Roulette Classic", "--currency", "USD",
                      "--balance", "500", "--goals", "20", "--max-losses", "100", "--base-units",
                      "0.03,1.5", "--wait", "0", "--max-memory-mib", "64", "--all"});
    ASSERT_TRUE(chosen);
    // The units given replace the table's instead of adding to them. Both are whole cents, 3 and
    // 150, as the parser demands; 0.005 is among the refusals.
    EXPECT_EQ(chosen->base_units, (std::vector{Money::real(0.03), Money::real(1.5)}));
    // 0 is the lowest wait accepted and must be kept as given, not taken for an option left out.
    EXPECT_EQ(chosen->time.wait_count, 0);
    EXPECT_EQ(chosen->time.history, HistoryRead::latest_result);
    // 64 MiB in bytes: 64 << 20 = 67108864.
    EXPECT_EQ(chosen->limits.max_memory_bytes, std::size_t{64} << 20);
    EXPECT_TRUE(chosen->all);

    EXPECT_FALSE(parse_decide({"--help"}));
}

// A chart's file is refused only when it is written, after the solve: the
// same message from every subcommand's --svg.
TEST(ChartFile, OneThatCannotBeWrittenIsRefused) {
    // The folder does not exist, so opening the file for writing fails.
    const std::string file = "/nonexistent/decision.svg";
    try {
        write_svg(file, "<svg/>");
        // Reached when write_svg returns without throwing; without this line the test would then
        // pass having checked nothing.
        ADD_FAILURE() << "written";
    } catch (const UsageError& error) {
        // The message ends with the path as it was given, so the user sees which file failed.
        EXPECT_EQ(std::string(error.what()), "cannot write the chart to " + file);
    }
}

}  // namespace
}  // namespace cli
}  // namespace morandel
