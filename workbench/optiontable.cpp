/*
 * Builds the option table once and answers from it for the rest of the program. Small builders
 * fill one row each, makebindings lists the rows with their handlers, and a lookup by control name
 * serves the factories that turn a row into a widget. A handler is a lambda that captures nothing
 * and is given the workbench state, so it fits a plain function pointer and the table holds
 * nothing of a window. A row's place in the list and its writtenat are separate orders: moving a
 * row changes only the order of reading.
 */
#include "workbench/optiontable.h"

#include <QLineEdit>
#include <stdexcept>
#include <string>

#include "core/run/options.h"
#include "core/run/prompter.h"
#include "platform/folders.h"
#include "platform/numbertext.h"
#include "workbench/engine/batchline.h"
#include "workbench/engine/workbench.h"
#include "workbench/widgets/combobox.h"
#include "workbench/widgets/named.h"
#include "workbench/widgets/qtext.h"
#include "workbench/widgets/radiogroup.h"
#include "workbench/widgets/spinedit.h"

namespace varno {
namespace {

// Section names of the settings file. The doubled backslash is one character in the name, so kCart
// names the section OPTIONS\TREE\CART.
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

using Mirror = void (*)(Workbench&, const Shownvalue&);

// The base of the other builders. What it does not set keeps the struct's defaults: no limits,
// form default 0 (a check box starts unchecked), the same key for reading and writing, and no
// mirroring on read or sync.
Optionbinding row(const char* control, Optioncontrol kind, const char* section, const char* key, int writtenat,
                  Mirror mirror = nullptr) {
    Optionbinding b;
    b.control = control;
    b.kind = kind;
    b.section = section;
    b.key = key;
    b.writtenkey = key;
    b.writtenat = writtenat;
    b.mirror = mirror;
    return b;
}

// The limits come before the form default in the arguments: 1, 1000, 49 means from 1 to 1000,
// starting at 49.
Optionbinding spin(const char* control, const char* section, const char* key, int writtenat, std::int32_t low,
                   std::int32_t high, std::int32_t value, Emptytext empty, Mirror mirror) {
    Optionbinding b = row(control, Optioncontrol::spin, section, key, writtenat, mirror);
    b.limited = true;
    b.low = low;
    b.high = high;
    b.defaultvalue = value;
    b.empty = empty;
    // Without a mirror there is no option value for the sync to fill, so only a mirrored spin edit
    // asks for it.
    b.synced = mirror != nullptr;
    return b;
}

// A category threshold: no limits but for "Dominance", no option value.
Optionbinding threshold(const char* control, const char* key, int writtenat, std::int32_t value) {
    // With limited left false, the row's low and high stay 0 and mean nothing; makespinedit then
    // passes no limits on.
    Optionbinding b = row(control, Optioncontrol::spin, kParameters, key, writtenat);
    b.defaultvalue = value;
    return b;
}

// For controls that offer a list: index is the place in items, from 0, of the item chosen at
// first. The order of items matters, since the mirrors receive that index.
Optionbinding choice(const char* control, Optioncontrol kind, const char* section, const char* key,
                     const char* writtenkey, int writtenat, QStringList items, std::int32_t index, Mirror mirror) {
    Optionbinding b = row(control, kind, section, key, writtenat, mirror);
    b.writtenkey = writtenkey;
    b.items = std::move(items);
    b.defaultvalue = index;
    return b;
}

// Reading chooses the item of the stored text and then sets the option
// value from the item index itself, as the combos' handlers tell only the
// user's choice.
Optionbinding combo(const char* control, const char* section, const char* key, const char* writtenkey,
                    int writtenat, QStringList items, Emptytext unmatched, Mirror mirror) {
    // The form default -1 chooses no item, so a combo shows none of them until a stored text or
    // the user picks one.
    Optionbinding b = choice(control, Optioncontrol::combo, section, key, writtenkey, writtenat, std::move(items), -1,
                             mirror);
    b.empty = unmatched;
    b.mirroredonread = true;
    return b;
}

// Shared by both class selection combos, which append a fifth item of their own at index 4. The
// index goes into the option value and the text into the settings file, so a new order changes
// what the runs get, and a renamed item no longer matches texts stored earlier.
const QStringList kClassselections = {"Exchange", "Meanexchange", "Meanselection", "Selection"};

// The order of the push_back calls is the reading order. The writtenat numbers run from 0 to 37,
// each used once, so a new row needs a place of its own among them, with the later ones moved up.
std::vector<Optionbinding> makebindings() {
    std::vector<Optionbinding> rows;
    rows.push_back(row("PageControl1", Optioncontrol::tabs, kOptions, "Activepage", 3));
    rows.push_back(spin("SE", kOptions, "Maxelements", 0, 0, 32767, 1, Emptytext::showszero,
                        [](Workbench& w, const Shownvalue& v) { w.maxelements = v.number; }));
    {
        // The run table is fitted to "Max Threads" as soon as it is read.
        Optionbinding threads = spin("SE5", kOptions, "Maxthreads", 1, 0, 16, 0, Emptytext::reads,
                                     [](Workbench& w, const Shownvalue& v) { w.driver.fit(v.number); });
        // The number is handed over at reading, so the sync after it leaves this row out and does
        // not fit the run table again.
        threads.synced = false;
        threads.mirroredonread = true;
        rows.push_back(threads);
    }
    rows.push_back(row("CB1", Optioncontrol::check, kOptions, "Autoexpand", 2));
    rows.push_back(choice("PopupMenu6", Optioncontrol::menu, kOptions, "Viewwhat", "Viewwhat", 4,
                          {"&Trainset", "T&estset", "&Pruneset"}, 0,
                          [](Workbench& w, const Shownvalue& v) { w.viewwhat = v.number; }));
    rows.push_back(row("CheckBox3", Optioncontrol::check, kOptions, "Changedirectory", 5));

    // The field counts thousandths: the form default 49 becomes 0.049, and the limits 1 and 1000
    // become 0.001 and 1.0. An emptied field reads as 1 and so gives 0.001.
    rows.push_back(spin("SE2", kTree, "OverfittingCriteria", 10, 1, 1000, 49, Emptytext::reads,
                        [](Workbench& w, const Shownvalue& v) { w.options.overfitting = v.number / 1000.0; }));
    rows.push_back(spin("SE18", kTree, "Prunepercentage", 11, 1, 50, 1, Emptytext::showslow,
                        [](Workbench& w, const Shownvalue& v) { w.options.prunepercentage = v.number; }));
    {
        Optionbinding pruning =
            choice("RG2", Optioncontrol::flagradio, kTree, "Withpruning", "Withpruning", 12,
                   {"Pre-Pruning", "Post-Pruning"}, 0,
                   [](Workbench& w, const Shownvalue& v) { w.options.postpruning = v.number == 1; });
        // A stored false chooses the first item, which the group already shows, so no change would
        // run the handler. Mirroring on read sets postpruning in that case too.
        pruning.mirroredonread = true;
        rows.push_back(pruning);
    }
    rows.push_back(spin("SE6", kTree, "Splitindex", 14, 1, 5, 5, Emptytext::keeps,
                        [](Workbench& w, const Shownvalue& v) { w.options.splitno = v.number; }));
    rows.push_back(choice("RG3", Optioncontrol::radio, kTree, "Partitionmerit", "Partitionmerit", 13,
                          {"Information Gain", "Gini Index", "Square Root"}, 0,
                          [](Workbench& w, const Shownvalue& v) { w.options.partitionmerit = v.number; }));
    rows.push_back(row("Checkbox1", Optioncontrol::check, kTree, "Withratio", 15,
                       [](Workbench& w, const Shownvalue& v) { w.options.withratio = v.flag; }));

    {
        // A negative tolerance is refused as a batch line's or a job's is.
        Optionbinding epsilon = row("Edit3", Optioncontrol::realtext, kCart, "Epsilon", 16,
                                    [](Workbench& w, const Shownvalue& v) {
                                        // A refused number only brings up the message: -0.5 leaves
                                        // epsilon at the value it had before.
                                        if (istolerance(v.real))
                                            w.options.epsilon = v.real;
                                        else
                                            prompter().message("'" + bytes(v.text) +
                                                               "' is not a valid Epsilon: it is a number from 0 up");
                                    });
        // An emptied field is reported as an error and not ignored. No defaultreal is set, so the
        // field also starts empty.
        epsilon.empty = Emptytext::reads;
        rows.push_back(epsilon);
    }
    rows.push_back(combo("ComboBox7", kCart, "FeatureSelection", "FeatureSelection", 17, {"None", "Cart"},
                         Emptytext::keeps,
                         [](Workbench& w, const Shownvalue& v) { w.options.featureselection = v.number; }));

    {
        // The form default is taken from a fresh TOptions, so the field starts with the rate the
        // options themselves start with and the two cannot drift apart.
        Optionbinding rate = row("Edit13", Optioncontrol::realtext, kNeural, "Learningrate", 18,
                                 [](Workbench& w, const Shownvalue& v) { w.options.learningrate = v.real; });
        rate.empty = Emptytext::keeps;
        // Left empty, the field would leave the option at no rate a run
        // can learn with, so a first run of the page would be refused.
        rate.defaultreal = TOptions{}.learningrate;
        rows.push_back(rate);
    }
    // A stored text that names none of the items puts -1 into neurallayered.
    rows.push_back(combo("ComboBox18", kNeural, "Layered", "Layered", 19, {"Uni", "Multi", "Uni+Multi(f)", "Uni+Multi(t)"},
                         Emptytext::reads,
                         [](Workbench& w, const Shownvalue& v) { w.options.neurallayered = v.number; }));
    rows.push_back(combo("ComboBox17", kNeural, "Classselection2", "classselection2", 20,
                         kClassselections + QStringList{"With All"}, Emptytext::reads,
                         [](Workbench& w, const Shownvalue& v) { w.options.neuralclassselection = v.number; }));
    rows.push_back(spin("SE10", kNeural, "Runsize2", 21, 10, 500, 100, Emptytext::keeps,
                        [](Workbench& w, const Shownvalue& v) { w.options.neuralrunsize = v.number; }));

    // Only index 0, "Always", gives true. "When Required" gives false, and so does the -1 of a
    // stored text that matches neither item.
    rows.push_back(combo("ComboBox6", kLda, "PCA", "pca", 23, {"Always", "When Required"}, Emptytext::reads,
                         [](Workbench& w, const Shownvalue& v) { w.options.pcaalways = v.number == 0; }));
    rows.push_back(combo("ComboBox14", kLda, "Classselection1", "classselection1", 22,
                         kClassselections + QStringList{"With all"}, Emptytext::reads,
                         [](Workbench& w, const Shownvalue& v) { w.options.ldaclassselection = v.number; }));

    // An emptied field is set to 0, which the limits raise to 4; the handler then runs again and
    // mirrors 4. "Runsize" below ends at 1 in the same way.
    rows.push_back(spin("SE3", kGeneticid3, "Populationsize", 24, 4, 120, 4, Emptytext::showszero,
                        [](Workbench& w, const Shownvalue& v) { w.options.geneticpopulation = v.number; }));
    rows.push_back(spin("SE4", kGeneticid3, "Runsize", 25, 1, 500, 1, Emptytext::showszero,
                        [](Workbench& w, const Shownvalue& v) { w.options.geneticrunsize = v.number; }));
    rows.push_back(spin("SE9", kGeneticid3, "Forestsize", 26, 0, 10, 0, Emptytext::keeps,
                        [](Workbench& w, const Shownvalue& v) { w.options.forestsize = v.number; }));
    rows.push_back(spin("SE7", kMultigenetic, "Multipopulationsize", 27, 4, 120, 4, Emptytext::keeps,
                        [](Workbench& w, const Shownvalue& v) { w.options.multigeneticpopulation = v.number; }));
    rows.push_back(spin("SE8", kMultigenetic, "Multirunsize", 28, 1, 500, 1, Emptytext::keeps,
                        [](Workbench& w, const Shownvalue& v) { w.options.multigeneticrunsize = v.number; }));

    rows.push_back(threshold("SE11", "Instancesize1", 29, 199));
    rows.push_back(threshold("SE12", "Instancesize2", 30, 399));
    rows.push_back(threshold("SE13", "Featuresize1", 31, 1));
    rows.push_back(threshold("SE14", "Featuresize2", 32, 2));
    rows.push_back(threshold("SE15", "Classno1", 33, 1));
    {
        Optionbinding dominance = threshold("SE16", "Dominance", 34, 1);
        // Only the upper limit needs setting, as low is already 0: the range is 0 to 100, with 1
        // as form default.
        dominance.limited = true;
        dominance.high = 100;
        rows.push_back(dominance);
    }

    rows.push_back(row("Edit10", Optioncontrol::text, kDirectories, "Data", 35,
                       [](Workbench& w, const Shownvalue& v) { w.datadir = storedpath(bytes(v.text)); }));
    rows.push_back(row("Edit11", Optioncontrol::text, kDirectories, "Trees", 36,
                       [](Workbench& w, const Shownvalue& v) { w.options.treedir = storedpath(bytes(v.text)); }));
    rows.push_back(row("Edit12", Optioncontrol::text, kDirectories, "Results", 37,
                       [](Workbench& w, const Shownvalue& v) { w.resultsdir = bytes(v.text); }));

    rows.push_back(row("Csmode", Optioncontrol::check, kClientserver, "Clientservermode", 6));
    // No mirror is given, so a change here sets no option value. The row is read before
    // "Connectto" but written after it, at place 8 against 7.
    rows.push_back(
        choice("Clientorserver", Optioncontrol::radio, kClientserver, "Clientorserver", "Clientorserver", 8,
               {"Client", "Server"}, 0, nullptr));
    rows.push_back(row("Connectto", Optioncontrol::address, kClientserver, "Connectto", 7));
    // The interval is kept as a thousand times the number shown: 10 gives 10000 and 999 gives
    // 999000.
    rows.push_back(spin("SE19", kClientserver, "Reconnectin", 9, 10, 999, 999, Emptytext::keeps,
                        [](Workbench& w, const Shownvalue& v) { w.reconnectinterval = v.number * 1000; }));
    return rows;
}

}  // namespace

// Radio groups and the menu store an index, so reordering their items changes what an existing
// settings file means. Combos store the text, which still finds its item after a reordering. The
// switch has no default case, so a compiler can warn when a new kind is not handled; the return
// after it serves only a value outside the enumeration.
Storedtype storedtype(Optioncontrol kind) {
    switch (kind) {
        case Optioncontrol::spin:
        case Optioncontrol::radio:
        case Optioncontrol::tabs:
        case Optioncontrol::menu:
            return Storedtype::integer;
        case Optioncontrol::check:
        case Optioncontrol::flagradio:
            return Storedtype::boolean;
        case Optioncontrol::combo:
        case Optioncontrol::text:
        case Optioncontrol::realtext:
        case Optioncontrol::address:
            return Storedtype::text;
    }
    return Storedtype::text;
}

// The table is built on the first call, and the language makes that safe when threads call at
// once. It is never changed afterwards, so references to its rows stay valid until the program
// exits.
const std::vector<Optionbinding>& optionbindings() {
    static const std::vector<Optionbinding> rows = makebindings();
    return rows;
}

// Compares the characters exactly, case included: "Checkbox1" and "CheckBox3" are both spelt as
// their rows have them. The exception makes a misspelt name fail as soon as a page asks for its
// control.
const Optionbinding& optionbinding(std::string_view control) {
    for (const Optionbinding& b : optionbindings())
        if (control == b.control) return b;
    throw std::out_of_range("no option control " + std::string(control));
}

// Like the other factories, sets the form default before the object name. The binder finds
// controls by that name, so no handler of its own is connected yet and showing the default changes
// no option value.
TSpinEdit* makespinedit(const char* control, QWidget* parent) {
    const Optionbinding& b = optionbinding(control);
    auto* spin = b.limited ? new TSpinEdit(b.low, b.high, b.defaultvalue, parent) : new TSpinEdit(parent);
    // The constructor without limits takes no value, so a threshold gets its form default here:
    // 199 for "SE11".
    if (!b.limited) spin->setValue(b.defaultvalue);
    spin->setObjectName(QString::fromLatin1(control));
    return spin;
}

TComboBox* makecombobox(const char* control, QWidget* parent) {
    const Optionbinding& b = optionbinding(control);
    auto* combo = new TComboBox(b.items, parent);
    combo->setItemIndex(b.defaultvalue);
    combo->setObjectName(QString::fromLatin1(control));
    return combo;
}

QLineEdit* makerealedit(const char* control, QWidget* parent) {
    const Optionbinding& b = optionbinding(control);
    auto* edit = new QLineEdit(parent);
    // "Edit13" is the row with such a number; "Edit3" has none and stays empty.
    if (b.defaultreal) edit->setText(qtext(formatgeneral(*b.defaultreal, 15)));
    edit->setObjectName(QString::fromLatin1(control));
    return edit;
}

// The title and columns come from the caller because the table does not hold them; the items and
// the chosen index come from the row.
TRadioGroup* makeradiogroup(const char* control, const QString& title, int columns, QWidget* parent) {
    const Optionbinding& b = optionbinding(control);
    auto* group = new TRadioGroup(title, b.items, columns, parent);
    group->setItemIndex(b.defaultvalue);
    group->setObjectName(QString::fromLatin1(control));
    return group;
}

}  // namespace varno
