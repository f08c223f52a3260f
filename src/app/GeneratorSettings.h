#pragma once

#include "core/PasswordGenerator.h"

namespace app {

// The password generator's choices in config.ini, section "generator", kept
// apart from the section the settings window owns. A value that is missing,
// unreadable or out of range reads as its default.
core::GeneratorChoices readGeneratorChoices();
void writeGeneratorChoices(const core::GeneratorChoices& choices);  // throws std::runtime_error when it cannot be written

}  // namespace app
