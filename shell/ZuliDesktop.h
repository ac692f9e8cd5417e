#pragma once
// The desktop side of the program, handed to the runner.
#include <functional>

// `aoAbrir` runs once the runner has opened the database and the desktop starts.
void RegistrarDesktop(std::function<void()> aoAbrir = {});
