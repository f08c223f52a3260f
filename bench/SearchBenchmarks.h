#pragma once

namespace bench {

// The search across an account: the first search of a session (read and
// decipher every credential once) and each further keystroke's filter.
void registerSearchBenchmarks();

}  // namespace bench
