#pragma once

/// Where the end zone's holes send their scores: the screen manager's end-of-level total
/// (UIManager.SetEndGameScore), which must be published.
namespace EndGameScore {
/// Adds `amount` to the end-of-level score and shows it.
void Add(int amount);
/// The end-of-level score so far.
int Total();
}  // namespace EndGameScore
