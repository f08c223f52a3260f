#pragma once

namespace bench {

// The password-health report over N credentials with N/5 distinct
// passwords, beside zxcvbn run once per distinct password plus grouping.
void registerHealthBenchmarks();

}  // namespace bench
