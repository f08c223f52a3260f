#pragma once

namespace bench {

// Filling the real tree view and credential list of the main window (the
// windows must exist: createForms()), each beside a bare view filled with
// the same rows from the raw floor read.
void registerWidgetBenchmarks();

}  // namespace bench
