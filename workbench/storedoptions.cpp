// The stored options: the settings file "Varno.ini" in the profile folder,
// one section per key of the original hive, read and written by the option
// table. Reading puts each stored value into its control, which runs the
// control's handler as a user's change would; writing stores what the
// controls show, so the values a batch line or a job left in force are never
// stored as the user's choice.
#include <algorithm>
#include <filesystem>

#include "core/run/prompter.h"
#include "platform/folders.h"
#include "platform/inifile.h"
#include "platform/numbertext.h"
#include "workbench/mainwindow.h"
#include "workbench/optionbinder.h"
#include "workbench/storedoptions.h"
#include "workbench/widgets/qtext.h"

namespace varno {
namespace {

// A value that is not a whole number is told and skipped, so reading always
// goes on with the next value.
std::optional<std::int32_t> storedinteger(const TIniFile& settings, const Optionbinding& b) {
    const std::string text = settings.readstring(b.section, b.key);
    if (auto value = parseint(text)) return value;
    prompter().message(std::string(kSettingsname) + ": the value " + b.section + "\\" + b.key + " \"" + text +
                       "\" is no whole number and is not used");
    return std::nullopt;
}

}  // namespace

void readstoredoptions(const TIniFile& settings, Optionbinder& binder) {
    for (const Optionbinding& b : optionbindings()) {
        if (!settings.haskey(b.section, b.key)) continue;
        Shownvalue value;
        switch (storedtype(b.kind)) {
            case Storedtype::integer: {
                const auto number = storedinteger(settings, b);
                if (!number) continue;
                value.number = *number;
                break;
            }
            case Storedtype::boolean: {
                // Any whole number other than 0 is true.
                const auto number = storedinteger(settings, b);
                if (!number) continue;
                value.flag = *number != 0;
                break;
            }
            case Storedtype::text:
                value.text = qtext(settings.readstring(b.section, b.key));
                break;
        }
        binder.put(b, value);
    }
    binder.sync();
}

// Writing fails only on a name or text the file cannot hold, which the
// fixed names and single-line controls never are.
void writestoredoptions(TIniFile& settings, const Optionbinder& binder) {
    std::vector<const Optionbinding*> order;
    for (const Optionbinding& b : optionbindings()) order.push_back(&b);
    std::sort(order.begin(), order.end(),
              [](const Optionbinding* a, const Optionbinding* b) { return a->writtenat < b->writtenat; });
    for (const Optionbinding* b : order) {
        const Shownvalue value = binder.shown(*b);
        switch (storedtype(b->kind)) {
            case Storedtype::integer:
                (void)settings.writeinteger(b->section, b->writtenkey, value.number);
                break;
            case Storedtype::boolean:
                (void)settings.writebool(b->section, b->writtenkey, value.flag);
                break;
            case Storedtype::text:
                (void)settings.writestring(b->section, b->writtenkey, bytes(value.text));
                break;
        }
    }
}

void TForm1::readfromregistry() {
    TIniFile settings;
    const std::filesystem::path file = profilefolder() / kSettingsname;
    if (const Status loaded = settings.load(file); !loaded)
        prompter().message(loaded.message() + "\nThe options start from their defaults.");
    readstoredoptions(settings, *binder_);
}

void TForm1::writetoregistry() {
    TIniFile settings;
    const std::filesystem::path file = profilefolder() / kSettingsname;
    // Keys written by others stay; a file that cannot be read is replaced.
    if (!settings.load(file)) settings = TIniFile(file);
    writestoredoptions(settings, *binder_);
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (const Status saved = settings.save(); !saved)
        prompter().message("The options could not be stored: " + saved.message());
}

}  // namespace varno
