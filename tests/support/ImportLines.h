#pragma once

#include <map>
#include <string>

namespace orlith::test {

// A line of the connection configuration file that imports as it is: host
// ftp.example.org, user, password, directory /pub, no list files. overrides replace
// fields by their number (1 to 23).
std::string ImportLine(const std::string& name, const std::map<int, std::string>& overrides = {});

}  // namespace orlith::test
