// The stored options: the settings file "Varno.ini" in the profile folder,
// one section per key of the original hive. Reading puts each stored value
// into its control, which runs the control's handler as a user's change
// would; writing stores what the controls and option values hold.
#include <QCheckBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>

#include "core/run/prompter.h"
#include "platform/folders.h"
#include "platform/numbertext.h"
#include "workbench/widgets/combobox.h"
#include "workbench/mainwindow.h"
#include "workbench/widgets/qtext.h"
#include "workbench/widgets/radiogroup.h"
#include "workbench/widgets/spinedit.h"

namespace varno {
namespace {

constexpr const char* kOptions = "OPTIONS";
constexpr const char* kTree = "OPTIONS\\TREE";
constexpr const char* kCart = "OPTIONS\\TREE\\CART";
constexpr const char* kNeural = "OPTIONS\\TREE\\NEURAL";
constexpr const char* kLda = "OPTIONS\\TREE\\LDA";
constexpr const char* kGeneticid3 = "OPTIONS\\TREE\\GENETICID3";
constexpr const char* kMultigenetic = "OPTIONS\\TREE\\MULTIGENETIC";
constexpr const char* kParameters = "PARAMETERS";
constexpr const char* kDirectories = "DIRECTORIES";
constexpr const char* kClientserver = "OPTIONS\\Clientserver";

// A value that is missing is skipped; one that is not of its type is told
// and skipped too, so reading always goes on with the next value.
class Storedvalues {
public:
    explicit Storedvalues(const TIniFile& settings) : settings_(settings) {}

    std::optional<std::int32_t> integer(const char* section, const char* key) const {
        if (!settings_.haskey(section, key)) return std::nullopt;
        const std::string text = settings_.readstring(section, key);
        if (auto value = parseint(text)) return value;
        prompter().message(std::string(kSettingsname) + ": the value " + section + "\\" + key + " \"" + text +
                           "\" is no whole number and is not used");
        return std::nullopt;
    }
    // Any whole number other than 0 is true.
    std::optional<bool> boolean(const char* section, const char* key) const {
        const auto value = integer(section, key);
        if (!value) return std::nullopt;
        return *value != 0;
    }
    std::optional<QString> text(const char* section, const char* key) const {
        if (!settings_.haskey(section, key)) return std::nullopt;
        return qtext(settings_.readstring(section, key));
    }
    // An index within 0..count-1; any other is ignored.
    std::optional<std::int32_t> index(const char* section, const char* key, int count) const {
        const auto value = integer(section, key);
        if (value && *value >= 0 && *value < count) return value;
        return std::nullopt;
    }

private:
    const TIniFile& settings_;
};

// Every item whose text equals the stored one exactly is chosen in turn, so
// the last of equal items stays chosen; a text equal to none chooses nothing.
// Returns whether an item was chosen.
bool chooseitem(TComboBox& combo, const QString& text) {
    bool chosen = false;
    for (int i = 0; i < combo.count(); ++i) {
        if (combo.itemText(i) == text) {
            combo.setItemIndex(i);
            chosen = true;
        }
    }
    return chosen;
}

// Writing fails only on a name or text the file cannot hold, which the
// fixed names and single-line controls never are.
void put(TIniFile& settings, const char* section, const char* key, const QString& value) {
    (void)settings.writestring(section, key, bytes(value));
}
void put(TIniFile& settings, const char* section, const char* key, std::int32_t value) {
    (void)settings.writeinteger(section, key, value);
}
void putbool(TIniFile& settings, const char* section, const char* key, bool value) {
    (void)settings.writebool(section, key, value);
}

}  // namespace

void TForm1::readfromregistry() {
    TIniFile settings;
    const std::filesystem::path file = profilefolder() / kSettingsname;
    if (const Status loaded = settings.load(file); !loaded)
        prompter().message(loaded.message() + "\nThe options start from their defaults.");
    readoptions(settings);
}

void TForm1::readoptions(const TIniFile& settings) {
    const Storedvalues stored(settings);

    if (const auto page = stored.index(kOptions, "Activepage", PageControl1->count()))
        PageControl1->setCurrentIndex(*page);
    if (const auto v = stored.integer(kOptions, "Maxelements")) SE->setValue(*v);
    if (const auto v = stored.integer(kOptions, "Maxthreads")) SE5->setValue(*v);
    driver->fit(SE5->value());
    if (const auto v = stored.boolean(kOptions, "Autoexpand")) CB1->setChecked(*v);
    if (const auto v = stored.index(kOptions, "Viewwhat", 3)) Trainset1Click(*v);
    if (const auto v = stored.boolean(kOptions, "Changedirectory")) CheckBox3->setChecked(*v);

    if (const auto v = stored.integer(kTree, "OverfittingCriteria")) SE2->setValue(*v);
    if (const auto v = stored.integer(kTree, "Prunepercentage")) SE18->setValue(*v);
    if (const auto v = stored.boolean(kTree, "Withpruning")) {
        options.postpruning = *v;
        RG2->setItemIndex(*v ? 1 : 0);
    }
    if (const auto v = stored.integer(kTree, "Splitindex")) SE6->setValue(*v);
    if (const auto v = stored.index(kTree, "Partitionmerit", RG3->count())) RG3->setItemIndex(*v);
    if (const auto v = stored.boolean(kTree, "Withratio")) Checkbox1->setChecked(*v);

    if (const auto v = stored.text(kCart, "Epsilon")) Edit3->setText(*v);
    if (const auto v = stored.text(kCart, "FeatureSelection"); v && chooseitem(*ComboBox7, *v))
        options.featureselection = ComboBox7->itemIndex();

    if (const auto v = stored.text(kNeural, "Learningrate")) Edit13->setText(*v);
    if (const auto v = stored.text(kNeural, "Layered")) {
        chooseitem(*ComboBox18, *v);
        options.neurallayered = ComboBox18->itemIndex();
    }
    if (const auto v = stored.text(kNeural, "Classselection2")) {
        chooseitem(*ComboBox17, *v);
        options.neuralclassselection = ComboBox17->itemIndex();
    }
    if (const auto v = stored.integer(kNeural, "Runsize2")) SE10->setValue(*v);

    if (const auto v = stored.text(kLda, "PCA")) {
        chooseitem(*ComboBox6, *v);
        options.pcaalways = ComboBox6->itemIndex() == 0;
    }
    if (const auto v = stored.text(kLda, "Classselection1")) {
        chooseitem(*ComboBox14, *v);
        options.ldaclassselection = ComboBox14->itemIndex();
    }

    if (const auto v = stored.integer(kGeneticid3, "Populationsize")) SE3->setValue(*v);
    if (const auto v = stored.integer(kGeneticid3, "Runsize")) SE4->setValue(*v);
    if (const auto v = stored.integer(kGeneticid3, "Forestsize")) SE9->setValue(*v);
    if (const auto v = stored.integer(kMultigenetic, "Multipopulationsize")) SE7->setValue(*v);
    if (const auto v = stored.integer(kMultigenetic, "Multirunsize")) SE8->setValue(*v);

    if (const auto v = stored.integer(kParameters, "Instancesize1")) SE11->setValue(*v);
    if (const auto v = stored.integer(kParameters, "Instancesize2")) SE12->setValue(*v);
    if (const auto v = stored.integer(kParameters, "Featuresize1")) SE13->setValue(*v);
    if (const auto v = stored.integer(kParameters, "Featuresize2")) SE14->setValue(*v);
    if (const auto v = stored.integer(kParameters, "Classno1")) SE15->setValue(*v);
    if (const auto v = stored.integer(kParameters, "Dominance")) SE16->setValue(*v);

    if (const auto v = stored.text(kDirectories, "Data")) Edit10->setText(*v);
    if (const auto v = stored.text(kDirectories, "Trees")) Edit11->setText(*v);
    if (const auto v = stored.text(kDirectories, "Results")) Edit12->setText(*v);

    if (const auto v = stored.boolean(kClientserver, "Clientservermode")) Csmode->setChecked(*v);
    if (const auto v = stored.index(kClientserver, "Clientorserver", Clientorserver->count())) {
        Clientorserver->setItemIndex(*v);
        CsmodeClick();
    }
    if (const auto v = stored.text(kClientserver, "Connectto")) Connectto->setText(*v);
    if (const auto v = stored.integer(kClientserver, "Reconnectin")) SE19->setValue(*v);

    syncspinoptions();
}

// A stored value equal to what a spin edit showed changed nothing, so these
// option values are taken from the controls once all values are read.
void TForm1::syncspinoptions() {
    maxelements = SE->value();
    options.overfitting = SE2->value() / 1000.0;
    options.prunepercentage = SE18->value();
    options.splitno = SE6->value();
    options.neuralrunsize = SE10->value();
    options.geneticpopulation = SE3->value();
    options.geneticrunsize = SE4->value();
    options.forestsize = SE9->value();
    options.multigeneticpopulation = SE7->value();
    options.multigeneticrunsize = SE8->value();
    reconnectinterval = SE19->value() * 1000;
    Timer1->setInterval(reconnectinterval);
}

void TForm1::writetoregistry() {
    TIniFile settings;
    const std::filesystem::path file = profilefolder() / kSettingsname;
    // Keys written by others stay; a file that cannot be read is replaced.
    if (!settings.load(file)) settings = TIniFile(file);
    writeoptions(settings);
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (const Status saved = settings.save(); !saved)
        prompter().message("The options could not be stored: " + saved.message());
}

void TForm1::writeoptions(TIniFile& settings) const {
    put(settings, kOptions, "Maxelements", SE->value());
    put(settings, kOptions, "Maxthreads", SE5->value());
    putbool(settings, kOptions, "Autoexpand", CB1->isChecked());
    put(settings, kOptions, "Activepage", PageControl1->currentIndex());
    put(settings, kOptions, "Viewwhat", viewwhat);
    putbool(settings, kOptions, "Changedirectory", CheckBox3->isChecked());

    putbool(settings, kClientserver, "Clientservermode", Csmode->isChecked());
    put(settings, kClientserver, "Connectto", connecttotext());
    put(settings, kClientserver, "Clientorserver", Clientorserver->itemIndex());
    put(settings, kClientserver, "Reconnectin", SE19->value());

    put(settings, kTree, "OverfittingCriteria", SE2->value());
    put(settings, kTree, "Prunepercentage", SE18->value());
    putbool(settings, kTree, "Withpruning", options.postpruning);
    put(settings, kTree, "Partitionmerit", options.partitionmerit);
    put(settings, kTree, "Splitindex", SE6->value());
    putbool(settings, kTree, "Withratio", options.withratio);

    put(settings, kCart, "Epsilon", Edit3->text());
    put(settings, kCart, "FeatureSelection", ComboBox7->currentText());

    put(settings, kNeural, "Learningrate", Edit13->text());
    put(settings, kNeural, "Layered", ComboBox18->currentText());
    put(settings, kNeural, "classselection2", ComboBox17->currentText());
    put(settings, kNeural, "Runsize2", SE10->value());

    put(settings, kLda, "classselection1", ComboBox14->currentText());
    put(settings, kLda, "pca", ComboBox6->currentText());

    put(settings, kGeneticid3, "Populationsize", SE3->value());
    put(settings, kGeneticid3, "Runsize", SE4->value());
    put(settings, kGeneticid3, "Forestsize", SE9->value());

    put(settings, kMultigenetic, "Multipopulationsize", SE7->value());
    put(settings, kMultigenetic, "Multirunsize", SE8->value());

    put(settings, kParameters, "Instancesize1", SE11->value());
    put(settings, kParameters, "Instancesize2", SE12->value());
    put(settings, kParameters, "Featuresize1", SE13->value());
    put(settings, kParameters, "Featuresize2", SE14->value());
    put(settings, kParameters, "Classno1", SE15->value());
    put(settings, kParameters, "Dominance", SE16->value());

    put(settings, kDirectories, "Data", Edit10->text());
    put(settings, kDirectories, "Trees", Edit11->text());
    put(settings, kDirectories, "Results", Edit12->text());
}

}  // namespace varno
