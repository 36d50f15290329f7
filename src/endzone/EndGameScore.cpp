/*
 * Keeps one process-wide running total and, while a trace file is open, records each addition.
 */
#include "endzone/EndGameScore.h"

#include "platform/app/TraceFile.h"

namespace {
int total = 0;
}

void EndGameScore::Add(int amount) {
    total += amount;
    if (TraceFile::IsOpen()) TraceFile::Write({{"type", "score"}, {"amount", amount}, {"total", total}});
}

int EndGameScore::Total() { return total; }
