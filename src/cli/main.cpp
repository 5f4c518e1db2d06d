#include <iostream>

#include "cli/CliCommands.h"

int main(int argc, char** argv) {
    return orlith::RunOrlithctl(std::vector<std::string>(argv + 1, argv + argc), std::cin,
                                std::cout, std::cerr);
}
