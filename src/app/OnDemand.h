#pragma once

#include <functional>
#include <memory>
#include <utility>

namespace orlith {

// A part made the first time it is used: what the start does not show is not built
// (nor its memory held) before a person asks for it.
template <typename T>
class TOnDemand {
public:
    explicit TOnDemand(std::function<std::unique_ptr<T>()> make) : Make(std::move(make)) {}

    T& operator*() {
        if (!Made) Made = Make();
        return *Made;
    }
    T* operator->() { return &**this; }

private:
    std::function<std::unique_ptr<T>()> Make;
    std::unique_ptr<T> Made;
};

}  // namespace orlith
