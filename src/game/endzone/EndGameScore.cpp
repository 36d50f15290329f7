/*
 * Passes hole scores to the screen manager, which holds the total; the trace reads it back after
 * the amount has gone in.
 */
#include "endzone/EndGameScore.h"

#include "flow/EventTrace.h"
#include "ui/UIManager.h"

void EndGameScore::Add(int amount) {
    UIManager& screen = UIManager::instance.Require();
    screen.SetEndGameScore(amount);
    if (EventTrace::Active())
        EventTrace::Report("SetEndGameScore", {{"amount", amount}, {"total", screen.endGameScore}});
}

int EndGameScore::Total() { return UIManager::instance.Require().endGameScore; }
