#include "platform/SystemError.h"

#include <cstring>

namespace orlith {

std::string SystemErrorText(int errorNumber) {
    char buffer[256];
    // GNU strerror_r may return a static text instead of filling the buffer.
    return strerror_r(errorNumber, buffer, sizeof buffer);
}

}  // namespace orlith
