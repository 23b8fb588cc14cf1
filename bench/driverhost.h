#pragma once
// A run driver's host for the benchmarks that run learners through the
// driver: its runs show nothing (each learner has a view of its own, so runs
// in several slots share none), publish to a publisher of the benchmark's
// choice, and may take up to `threads` run slots.
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/run/runview.h"
#include "platform/mainthread.h"
#include "workbench/engine/learnertable.h"
#include "workbench/engine/rundriver.h"

namespace varno {

// Takes what runs publish and keeps none of it.
class Silentpublisher : public Publisher {
public:
    void setbatchstatus(int, const std::string&) override {}
    void setbatchrow(int, const std::vector<Batchcell>&) override {}
    void sendresult(const std::string&) override {}
    void sendfailure(std::int32_t, std::int32_t, const std::string&) override {}
    void treesaved(const std::filesystem::path&) override {}
};

template <class Runpublisher = Silentpublisher>
class Benchhost : public Rundriverhost {
public:
    explicit Benchhost(Mainbridge& bridge) : bridge_(bridge) {}
    int threads = 1;
    Runpublisher publisher;
    Runlinks runlinks(int learner) override {
        return Runlinks{bridge_, views_.at(static_cast<std::size_t>(learner)), publisher, false};
    }
    int maxthreads() override { return threads; }
    void forgetrun(int, const TRuntype&) override {}
    void setviewcolumns(const std::vector<std::string>&) override {}

private:
    Mainbridge& bridge_;
    std::array<Unshownview, kLearnercount> views_;
};

}  // namespace varno
