#pragma once
// How forms show an error that reached them: through the dialog service, so
// that tests answer it; a silent abort shows nothing.
#include <exception>

namespace platform {

void MostrarErro(const std::exception& e);

}  // namespace platform
