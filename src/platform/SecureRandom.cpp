/*
 * Fills a buffer with getrandom, looping because a call may return fewer bytes than asked.
 */
#include "platform/SecureRandom.h"

#include <sys/random.h>

#include <cerrno>

namespace orlith {

bool FillSecureRandom(void* buffer, std::size_t length) {
    auto* bytes = static_cast<unsigned char*>(buffer);
    std::size_t filled = 0;
    while (filled < length) {
        const ssize_t got = getrandom(bytes + filled, length - filled, 0);
        if (got < 0) {
            // An interrupted call is retried; any other error returns false with the buffer partly
            // filled.
            if (errno == EINTR) continue;
            return false;
        }
        filled += static_cast<std::size_t>(got);
    }
    return true;
}

}  // namespace orlith
