#pragma once
// The desktop side of the program, handed to the runner.
void RegistrarDesktop();
