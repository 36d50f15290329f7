/*
 * Passes each engine log line to the browser console call that fits its level, once Install has
 * registered the writer.
 */
#include "platform/web/WebLog.h"

#include <emscripten.h>

#include "platform/Log.h"

namespace {
// level: 0 information, 1 warning, 2 error.
// clang-format off
EM_JS(void, ballchain_console, (int level, const char* text, int length), {
    const line = UTF8ToString(text, length);
    if (level >= 2) console.error(line);
    else if (level == 1) console.warn(line);
    else console.info(line);
});
// clang-format on

void ToConsole(LogLevel level, std::string_view message) {
    const int severity = level == LogLevel::Error ? 2 : level == LogLevel::Warning ? 1 : 0;
    // The length goes along because a string_view need not end in a zero byte.
    ballchain_console(severity, message.data(), static_cast<int>(message.size()));
}
}  // namespace

void WebLog::Install() { Log::SetEchoWriter(ToConsole); }
