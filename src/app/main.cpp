#include "platform/Log.h"

int main() {
    Log::Info("ballchain");
    return 0;
}
