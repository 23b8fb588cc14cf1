#pragma once
// A main window on a profile folder of its own, with the boxes it shows
// recorded instead of shown.
#include <QObject>
#include <QString>
#include <QtTest>
#include <deque>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/run/prompter.h"
#include "platform/mainthread.h"
#include "platform/numbertext.h"
#include "tests/support/tempfolder.h"
#include "workbench/mainwindow.h"
#include "workbench/qtprompter.h"

namespace varno::testing {

class RecordingPrompter final : public Prompter {
public:
    std::vector<std::string> messages;
    std::vector<std::string> confirms;
    std::vector<std::string> inputs;
    // What the next OK/Cancel boxes answer; the next input boxes take the
    // answers in order, then their default texts.
    bool confirmanswer = true;
    std::deque<std::string> answers;

    void message(const std::string& text) override { messages.push_back(text); }
    bool confirm(const std::string& text) override {
        confirms.push_back(text);
        return confirmanswer;
    }
    std::string input(const std::string& text, const std::string& defaulttext) override {
        inputs.push_back(text);
        if (answers.empty()) return defaulttext;
        std::string answer = answers.front();
        answers.pop_front();
        return answer;
    }

    bool told(const std::string& part) const {
        for (const std::string& m : messages)
            if (m.find(part) != std::string::npos) return true;
        return false;
    }
};

// The profile folder: VARNO_CONFIG_DIR names it while the object lives.
class Profile {
public:
    Profile() { qputenv("VARNO_CONFIG_DIR", QByteArray::fromStdString(folder.path().string())); }
    ~Profile() { qunsetenv("VARNO_CONFIG_DIR"); }
    Profile(const Profile&) = delete;
    Profile& operator=(const Profile&) = delete;

    std::filesystem::path settingsfile() const { return folder / kSettingsname; }
    void writesettings(std::string_view text) const { writebytes(settingsfile(), text); }
    void writecatalogue(std::string_view text) const { writebytes(folder / "Idtree.ini", text); }

    TempFolder folder;
};

// A profile with the demo catalogue, its datasets under the data directory
// and the given number of run slots; returns the data directory.
inline std::filesystem::path writedemo(const Profile& profile, int maxthreads) {
    const std::filesystem::path demo = std::filesystem::path(VARNO_SOURCE_DIR) / "demo";
    std::filesystem::copy_file(demo / "Idtree.ini", profile.folder / "Idtree.ini");
    const std::filesystem::path data = profile.folder / "Data";
    std::filesystem::create_directories(data);
    for (const auto& entry : std::filesystem::directory_iterator(demo))
        if (entry.is_directory())
            std::filesystem::copy(entry.path(), data / entry.path().filename(), std::filesystem::copy_options::recursive);
    profile.writesettings("[OPTIONS]\r\nMaxthreads=" + std::to_string(maxthreads) + "\r\n[DIRECTORIES]\r\nData=" +
                          data.string() + "\r\nTrees=" + (profile.folder / "TREES").string() + "\r\n");
    return data;
}

class Window {
public:
    Window() : installed_(prompter), form(bridge) {}

    // Start-up with an optional command-line argument.
    void start(const std::optional<std::string>& argument = std::nullopt) { form.FormCreate(argument); }

    template <class Control>
    Control& control(const char* name) {
        auto* found = form.findChild<Control*>(QString::fromLatin1(name));
        if (!found) throw std::runtime_error(std::string("no control ") + name);
        return *found;
    }

    RecordingPrompter prompter;
    Mainbridge bridge;

private:
    Prompterscope installed_;

public:
    TForm1 form;
};

}  // namespace varno::testing
