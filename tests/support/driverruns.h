#pragma once
// Runs set up by the run driver on the demo catalogue, for the tests of a
// learner's paths: a prompter that answers nobody, a host that records what
// runs show and publish, and a fixture with a selected pair of files of one
// dataset (every second line to train on, the others to test on).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/data/catalogue.h"
#include "core/run/prompter.h"
#include "platform/inifile.h"
#include "platform/numbertext.h"
#include "platform/random.h"
#include "tests/support/recording_view.h"
#include "tests/support/tempfolder.h"
#include "workbench/engine/learnertable.h"
#include "workbench/engine/rundriver.h"

namespace varno::testing {

inline const std::filesystem::path kDemo = std::filesystem::path(VARNO_SOURCE_DIR) / "demo";

class Quietprompter : public Prompter {
public:
    Quietprompter() : previous_(setprompter(this)) {}
    ~Quietprompter() override { setprompter(previous_); }
    std::vector<std::string> messages;
    void message(const std::string& text) override { messages.push_back(text); }
    bool confirm(const std::string&) override { return false; }
    std::string input(const std::string&, const std::string& defaulttext) override { return defaulttext; }

private:
    Prompter* previous_;
};

// Every run draws from the host's own generator unless it is told to use
// the one the program shares.
class Driverhost : public Rundriverhost {
public:
    explicit Driverhost(Mainbridge& bridge) : bridge_(bridge) {}
    bool clientmode = false;
    bool sharedgenerator = false;
    RecordingRunview view;
    RecordingPublisher publisher;
    TRandom random;
    Runlinks runlinks(int) override {
        if (sharedgenerator) return Runlinks{bridge_, view, publisher, clientmode};
        return Runlinks{bridge_, view, publisher, clientmode, random};
    }
    int maxthreads() override { return 1; }
    void forgetrun(int, const TRuntype&) override {}
    void setviewcolumns(const std::vector<std::string>&) override {}

private:
    Mainbridge& bridge_;
};

// The file's lines without their line ends, empty lines left out.
inline std::vector<std::string> filelines(const std::filesystem::path& file) {
    std::istringstream in(readbytes(file));
    std::vector<std::string> result;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) result.push_back(line);
    }
    return result;
}

// Run is the learner's run class, learner its page index.
template <class Run, int learner, class Base = ::testing::Test>
class Driverruntest : public Base {
protected:
    Driverruntest() : host(bridge) {
        setdecimalseparator('.');
        EXPECT_TRUE(catalogue.load(kDemo / kCataloguename));
        for (const std::string& name : datasetnames(catalogue)) {
            std::filesystem::path dir = kDemo;
            datasets.push_back(TData::Create(catalogue, name, dir, {kDemo}));
        }
        options.treedir = temp / "trees";
        driver = std::make_unique<Rundriver>(
            Rundriverlinks{host, catalogue, datasets, datadir, options, random, learnertable(), {kDemo}});
    }

    void select(const std::string& name) {
        const std::vector<std::string> names = datasetnames(catalogue);
        driver->datasetindex = static_cast<int>(std::find(names.begin(), names.end(), name) - names.begin());
        const TData& data = datasets[static_cast<std::size_t>(driver->datasetindex)];
        const std::vector<std::string> all = filelines(data.datafile);
        std::string train, test;
        for (std::size_t i = 0; i < all.size(); ++i) (i % 2 ? test : train) += all[i] + "\r\n";
        writebytes(trainpath, train);
        writebytes(testpath, test);
        driver->trainfile = trainpath;
        driver->testfile = testpath;
    }

    Run& runended() {
        auto* r = dynamic_cast<Run*>(driver->pagerun(learner));
        if (!r) throw std::logic_error("no run of the learner");
        r->waitfor();
        EXPECT_TRUE(r->finished);
        EXPECT_FALSE(r->failed) << r->failure;
        return *r;
    }

    TempFolder temp;
    Quietprompter prompter;
    Mainbridge bridge;
    Driverhost host;
    TIniFile catalogue;
    std::vector<TData> datasets;
    std::filesystem::path datadir = kDemo;
    TOptions options;
    TRandom random;
    const std::filesystem::path trainpath = temp / "sel" / "train.data";
    const std::filesystem::path testpath = temp / "sel" / "test.data";
    std::unique_ptr<Rundriver> driver;
};

}  // namespace varno::testing
