#pragma once

#include "generators/NpcGenerator.h"

#include <deque>
#include <stdexcept>
#include <vector>

// Answers Rnd from a list, and records every range asked for, so a test can state each drawn value.
// When the list runs out it answers n - 1 (the top of the range).
class ScriptedRandom : public RandomSource {
public:
    explicit ScriptedRandom(std::deque<int> answers = {}) : answers_(std::move(answers)) {}
    int Rnd(int n) override
    {
        ranges.push_back(n);
        if (answers_.empty())
            return n - 1;
        const int a = answers_.front();
        answers_.pop_front();
        if (a < 0 || a >= n)
            throw std::out_of_range("scripted answer outside the range asked for");
        return a;
    }
    std::vector<int> ranges;

private:
    std::deque<int> answers_;
};
