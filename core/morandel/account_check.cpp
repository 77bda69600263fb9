/*
 * Compares two running accounts by their changes since the session began, so differing opening
 * balances cancel out.
 */
#include <morandel/account_check.hpp>

namespace morandel {

Money account_drift(Money table_start, Money table_now, Money initial_balance, Money balance) {
    return round2((table_now - table_start) - (balance - initial_balance));
}

bool accounts_agree(Money drift) { return drift == Money::whole(0); }

}  // namespace morandel
