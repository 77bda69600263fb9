// The table's account beside the session's, at a host that can tell it
// (Tessivar.table_balance): read before the first bet and after each spin
// is settled, while none of the session's chips are on the layout; and
// after a pass that settled nothing (possible only when can_I_bet or
// bet_time_closed did not wait for the table), before the next pass or the
// end, so that the session stakes and reports nothing on an account the
// table does not hold. Chips on the layout are then taken off both accounts.
#pragma once

#include "live_session.hpp"

namespace morandel {

// The table's account before the session's first bet, where the host tells it.
void note_table_account(LiveSession& session);

// After a spin is settled: the table's change since the start against the
// session's. RuntimeError naming Tessivar.table_balance, the spin, both
// changes and both balances when they differ by a cent or more, so that
// nothing more is staked on an account the table does not hold.
void compare_table_account(LiveSession& session);

// At the end, after a pass that settled nothing, where the host tells the
// table's account: the accounts agree only while that pass's chips lie on
// the layout, off both, and its spin may still pay them. RuntimeError
// naming can_I_bet and bet_time_closed, so that no outcome is stored or
// reported on a balance the table has not settled.
void refuse_unsettled_end(const LiveSession& session);

}  // namespace morandel
