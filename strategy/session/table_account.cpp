/*
 * Holds the session's balance against the table's account by their changes since the start, not by
 * their levels. note_table_account has to run first: without its reading the two checks return at
 * once. A check that fails raises RuntimeError with the amounts in its message.
 */
#include "table_account.hpp"

#include "../host_contract.hpp"
#include "../money_arguments.hpp"

#include <morandel/account_check.hpp>

#include <pyapi/values.hpp>

namespace morandel {

namespace {

// With "+,.2f", 1234.5 reads +1,234.50.
pyapi::object cents_text(Money value, const char* spec) {
    return pyapi::formatted(pyapi::real(value.as_double()), spec);
}

}  // namespace

void note_table_account(LiveSession& session) {
    session.table_start = reported_table_balance(session.host);
}

void compare_table_account(LiveSession& session) {
    // Cleared ahead of the early returns, so the flag goes down even where the host tells no
    // account.
    session.paid_since_compared = false;
    if (!session.table_start) {
        return;
    }
    const std::optional<Money> answer = reported_table_balance(session.host);
    if (!answer) {
        return;  // the host no longer offers it
    }
    const Money table_now = *answer;
    const Money balance = session.betting.balance;
    // A table going from 500 to 520 agrees with a session going from 100 to 120: both changed by
    // 20.
    if (accounts_agree(
            account_drift(*session.table_start, table_now, session.initial_balance, balance))) {
        return;
    }
    pyapi::raise_format(
        PyExc_RuntimeError,
        "Tessivar.table_balance answered %R after spin %lld: the table's account changed by "
        "%U since the session started (from %U to %U), the session's by %U (from %U to %U); "
        "the session stops before staking anything further",
        to_python(table_now), static_cast<long long>(session.spin - 1),
        cents_text(table_now - *session.table_start, "+,.2f"),
        cents_text(*session.table_start, ",.2f"), cents_text(table_now, ",.2f"),
        cents_text(balance - session.initial_balance, "+,.2f"),
        cents_text(session.initial_balance, ",.2f"), cents_text(balance, ",.2f"));
}

// Compares nothing: the caller has found the end unsettled, and a known starting account is enough
// to raise.
void refuse_unsettled_end(const LiveSession& session) {
    if (!session.table_start) {
        return;
    }
    pyapi::raise_format(
        PyExc_RuntimeError,
        "the session's last pass paid its stake but no spin settled it (Tessivar.can_I_bet "
        "or Tessivar.bet_time_closed answered without waiting for the table): its balance of "
        "%U is not the table's settled account, so the session ends without an outcome",
        cents_text(session.betting.balance, ",.2f"));
}

}  // namespace morandel
