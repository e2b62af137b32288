#pragma once

#include <QString>

// The texts of the countdown and chain code that come from the string table.
[[nodiscard]] QString defaultTimerName(int number);
[[nodiscard]] QString timerCompleteTitle();
