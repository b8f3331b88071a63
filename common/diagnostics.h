#pragma once
// Where generation messages go ("Error 1 (Gas Giant)" ...): the GUI shows a modal box, the
// command line counts them, tests record them. Generation carries on after a message.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class Diagnostics {
public:
    virtual ~Diagnostics() = default;
    virtual void message(std::string_view caption, std::string_view text) = 0;
};

class RecordingDiagnostics final : public Diagnostics {
public:
    void message(std::string_view caption, std::string_view text) override {
        messages.emplace_back(std::string(caption), std::string(text));
    }
    std::vector<std::pair<std::string, std::string>> messages;
};

// Swallows every message (benchmarks, recomputations that only want the value).
class SilentDiagnostics final : public Diagnostics {
public:
    void message(std::string_view, std::string_view) override {}
};
