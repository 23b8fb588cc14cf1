#pragma once
// Stands in for the user's boxes while it lives: keeps the text of every
// information box. The tests that use it expect no questions, so an OK/Cancel
// or input box fails the test (and takes its default answer).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/run/prompter.h"

namespace varno::testing {

class RecordingPrompter final : public Prompter {
public:
    RecordingPrompter() : previous_(setprompter(this)) {}
    ~RecordingPrompter() override { setprompter(previous_); }
    RecordingPrompter(const RecordingPrompter&) = delete;
    RecordingPrompter& operator=(const RecordingPrompter&) = delete;

    void message(const std::string& text) override { messages.push_back(text); }
    bool confirm(const std::string& text) override {
        ADD_FAILURE() << "unexpected OK/Cancel box: " << text;
        return true;
    }
    std::string input(const std::string& text, const std::string& defaulttext) override {
        ADD_FAILURE() << "unexpected input box: " << text;
        return defaulttext;
    }

    std::vector<std::string> messages;

private:
    Prompter* previous_;
};

}  // namespace varno::testing
