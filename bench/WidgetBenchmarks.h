#pragma once

namespace bench {

// Filling the real tree panel and credential list panel of the main window,
// each beside a bare view filled with the same rows from the raw floor read.
void registerWidgetBenchmarks();

}  // namespace bench
