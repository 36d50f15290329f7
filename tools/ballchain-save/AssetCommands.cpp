// list and show: stored files seen as the assets they belong to.
#include <cstdio>

#include "Commands.h"

namespace SaveTool {
int List(const std::vector<std::string>&) {
    std::fputs("list: not available yet\n", stderr);
    return 2;
}

int Show(const std::vector<std::string>&) {
    std::fputs("show: not available yet\n", stderr);
    return 2;
}
}  // namespace SaveTool
