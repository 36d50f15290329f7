#pragma once

/// The engine log in the browser's console, by level: information to console.info, warnings
/// to console.warn, errors to console.error (instead of every line on stderr, which the page
/// shows as a warning).
namespace WebLog {
/// Sends the log there from now on; call first thing in main().
void Install();
}  // namespace WebLog
