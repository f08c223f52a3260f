#pragma once

namespace app {

// The password generator's choices in config.ini, section "generator", kept
// apart from the section the settings window owns.
bool readLeaveOutLookAlikes();  // false when missing
void writeLeaveOutLookAlikes(bool leaveOut);  // throws std::runtime_error when it cannot be written

}  // namespace app
