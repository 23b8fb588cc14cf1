#pragma once
// A script of the numbers a genetic search draws, for tests of its operators:
// the answers are given in order, and each draw keeps how many values it was
// over, so a test sees the draws the operators made in the order they made
// them.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "learners/draw.h"

namespace varno::testing {

class Script {
public:
    explicit Script(std::vector<std::int32_t> answers) : answers_(std::move(answers)) {}

    std::vector<std::int32_t> asked;

    Tdraw draw() {
        return [this](std::int32_t n) -> std::int32_t {
            asked.push_back(n);
            if (next_ >= answers_.size()) {
                ADD_FAILURE() << "a draw over " << n << " beyond the script";
                return 0;
            }
            return answers_[next_++];
        };
    }
    bool done() const { return next_ == answers_.size(); }

private:
    std::vector<std::int32_t> answers_;
    std::size_t next_ = 0;
};

}  // namespace varno::testing
