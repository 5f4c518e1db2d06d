#pragma once

#include <cstddef>

namespace orlith {

// Fills buffer from the operating system's cryptographic random source.
bool FillSecureRandom(void* buffer, std::size_t length);

}  // namespace orlith
