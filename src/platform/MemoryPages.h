#pragma once

#include <cstddef>
#include <string>

namespace orlith {

// Gives the whole memory pages inside [begin, end) back to the system at once, for a large
// block whose start is read once and then only waits to be freed. They read as zero bytes
// afterwards.
void ReleasePages(char* begin, char* end);

// Grows text's capacity to at least capacity without ever holding it twice: the old pages
// go back as they are copied.
void GrowHeldOnce(std::string& text, std::size_t capacity);

}  // namespace orlith
