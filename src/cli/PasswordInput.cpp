#include "cli/PasswordInput.h"

#include <termios.h>
#include <unistd.h>

#include <iostream>

#include "cli/CliArguments.h"
#include "core/FieldRules.h"

namespace orlith {
namespace {

// The longest password the field takes, in UTF-8's widest characters, and its line end.
constexpr std::size_t kInputBound = kFieldMaxLength * 4 + 2;

// Echo stays off while it lives; the terminal is put back as it was, also on a refusal.
class TEchoOff {
public:
    explicit TEchoOff(int fd) : Fd(fd), Saved(), Changed(::tcgetattr(fd, &Saved) == 0) {
        if (!Changed) return;
        termios quiet = Saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        Changed = ::tcsetattr(Fd, TCSANOW, &quiet) == 0;
    }
    ~TEchoOff() {
        if (Changed) ::tcsetattr(Fd, TCSANOW, &Saved);
    }
    TEchoOff(const TEchoOff&) = delete;
    TEchoOff& operator=(const TEchoOff&) = delete;

private:
    int Fd;
    termios Saved;
    bool Changed;
};

// Up to kInputBound bytes + 1, ending after the first line end when oneLine.
std::string ReadBounded(std::istream& in, bool oneLine) {
    std::string text;
    while (text.size() <= kInputBound) {
        const int c = in.get();
        if (c == std::char_traits<char>::eof()) break;
        text += static_cast<char>(c);
        if (oneLine && c == '\n') break;
    }
    return text;
}

}  // namespace

std::string ReadPassword(std::istream& in, std::ostream& err) {
    const bool terminal = &in == &std::cin && ::isatty(STDIN_FILENO) == 1;
    std::string password;
    if (terminal) {
        // Off before the prompt, so nothing typed after it shows.
        const TEchoOff echoOff(STDIN_FILENO);
        err << "Password: " << std::flush;
        password = ReadBounded(in, true);
        err << '\n';
    } else {
        password = ReadBounded(in, false);
    }
    if (password.size() > kInputBound)
        throw TRefused{std::string(FieldRule(TTextField::FTPPassword).Label) + " is longer than " +
                       std::to_string(kFieldMaxLength) + " characters."};
    if (!password.empty() && password.back() == '\n') password.pop_back();
    if (!password.empty() && password.back() == '\r') password.pop_back();
    // ChangePassword takes any text; the password's edit would not.
    if (std::string refusal = RefuseFieldText(TTextField::FTPPassword, password); !refusal.empty())
        throw TRefused{std::move(refusal)};
    return password;
}

}  // namespace orlith
