#pragma once
// A prompter for the benchmarks: what a run or a read tells is dropped, a
// question is answered no, and an input keeps its default.
#include <string>

#include "core/run/prompter.h"

namespace varno {

class Silentprompter final : public Prompter {
public:
    void message(const std::string&) override {}
    bool confirm(const std::string&) override { return false; }
    std::string input(const std::string&, const std::string& defaulttext) override { return defaulttext; }
};

}  // namespace varno
