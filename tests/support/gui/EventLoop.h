#pragma once

#include <functional>

// Runs `action` on the next turn of the event loop: drives modal windows,
// which block the caller until they close.
void whenIdle(std::function<void()> action, int delayMs = 0);

// Serves events until `condition` holds or the time runs out.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 5000);
