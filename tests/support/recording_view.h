#pragma once
// Recording stand-ins for a learner page, its tree view and the publishing
// side: each call is kept with whether it came on the thread that made the
// recorder (the test's main thread).
#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/run/runview.h"

namespace varno::testing {

class Recorder {
public:
    // Every call so far, as "name(arguments)" texts, in order.
    std::vector<std::string> calls;
    // All calls came on the thread that made the recorder.
    bool allonmain() const { return offmain_ == 0; }

protected:
    void record(std::string call) {
        if (std::this_thread::get_id() != main_) ++offmain_;
        calls.push_back(std::move(call));
    }

private:
    std::thread::id main_ = std::this_thread::get_id();
    int offmain_ = 0;
};

class RecordingTreeview : public Treeview, public Recorder {
public:
    struct Item {
        Treeitem parent;
        std::string text;
        const Tnode* node;
    };
    std::vector<Item> items;   // by item number

    void clear() override {
        record("clear()");
        items.clear();
    }
    Treeitem additem(Treeitem parent, const std::string& text, const Tnode* node) override {
        record("additem(" + std::to_string(parent) + "," + text + ")");
        items.push_back({parent, text, node});
        return static_cast<Treeitem>(items.size()) - 1;
    }
};

class RecordingRunview : public Runview, public Recorder {
public:
    std::map<int, std::string> status;   // by panel
    bool progressvisible = false;
    int progress = 0;
    std::vector<int> progresses;         // every position set, in order
    Tcurve train, test;                  // copies made when the curves were last shown
    int curveshows = 0;
    std::optional<std::pair<int, int>> treeaccuracy;   // the gauges of the tree shown, train and test
    std::vector<double> mse;
    std::vector<std::string> columns;
    bool listpopup = false;
    std::vector<std::string> classlist;
    RecordingTreeview tree;

    void setstatus(int panel, const std::string& text) override {
        record("setstatus(" + std::to_string(panel) + "," + text + ")");
        status[panel] = text;
    }
    void setprogressvisible(bool visible) override {
        record(visible ? "setprogressvisible(1)" : "setprogressvisible(0)");
        progressvisible = visible;
    }
    void setprogress(int percent) override {
        record("setprogress(" + std::to_string(percent) + ")");
        progress = percent;
        progresses.push_back(percent);
    }
    void showcurves(const Tcurve& trainacc, const Tcurve& testacc) override {
        record("showcurves()");
        train = trainacc;
        test = testacc;
        ++curveshows;
    }
    void showtreeaccuracy(int trainpercent, int testpercent) override {
        record("showtreeaccuracy(" + std::to_string(trainpercent) + "," + std::to_string(testpercent) + ")");
        treeaccuracy = {trainpercent, testpercent};
    }
    void showmsecurve(const std::vector<double>& curve) override {
        record("showmsecurve()");
        mse = curve;
    }
    Treeview& treeview() override { return tree; }
    void setcolumns(const std::vector<std::string>& titles) override {
        record("setcolumns(" + std::to_string(titles.size()) + ")");
        columns = titles;
    }
    void offerlistpopup() override {
        record("offerlistpopup()");
        listpopup = true;
    }
    void setclasslist(const std::vector<std::string>& names) override {
        record("setclasslist(" + std::to_string(names.size()) + ")");
        classlist = names;
    }
};

class RecordingPublisher : public Publisher, public Recorder {
public:
    std::map<int, std::string> batchstatus;            // by panel
    // By row: the grid's cells as the calls left them; a cell a call leaves
    // untouched keeps its text.
    std::map<int, std::vector<std::string>> batchrows;
    std::vector<std::string> sent;
    std::vector<std::string> failures;   // run;split;reason of each failure sent
    std::vector<std::filesystem::path> saved;

    void setbatchstatus(int panel, const std::string& text) override {
        record("setbatchstatus(" + std::to_string(panel) + "," + text + ")");
        batchstatus[panel] = text;
    }
    void setbatchrow(int row, const std::vector<Batchcell>& cells) override {
        record("setbatchrow(" + std::to_string(row) + ")");
        std::vector<std::string>& grid = batchrows[row];
        if (grid.size() < cells.size()) grid.resize(cells.size());
        for (std::size_t column = 0; column < cells.size(); ++column)
            if (cells[column]) grid[column] = *cells[column];
    }
    void sendresult(const std::string& message) override {
        record("sendresult(" + message + ")");
        sent.push_back(message);
    }
    void sendfailure(std::int32_t runno, std::int32_t split, const std::string& reason) override {
        record("sendfailure(" + std::to_string(runno) + ", " + std::to_string(split) + ", " + reason + ")");
        failures.push_back(std::to_string(runno) + ";" + std::to_string(split) + ";" + reason);
    }
    void treesaved(const std::filesystem::path& file) override {
        record("treesaved(" + file.string() + ")");
        saved.push_back(file);
    }
};

}  // namespace varno::testing
