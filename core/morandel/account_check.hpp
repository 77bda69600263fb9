// The session's account against the table's: the session keeps its own
// from its stakes and payouts, and a host that can tell the table's account
// lets it see at once when the two have parted (a number read late or
// twice, a spin slept through, a click that laid nothing).
#pragma once

#include <morandel/money.hpp>

namespace morandel {

// How far the table's change since the session started (`table_now` less
// `table_start`: the table's account may hold more than the session plays
// with) lies from the session's own (`balance` less `initial_balance`),
// rounded to the cent.
Money account_drift(Money table_start, Money table_now, Money initial_balance, Money balance);

// The two accounts agree while they differ by less than a cent.
bool accounts_agree(Money drift);

}  // namespace morandel
