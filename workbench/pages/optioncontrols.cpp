// The option controls' handlers: each control mirrors its value into its
// option value whenever it changes, by the user or by start-up, so that the
// runs copy the values from there and never read a control.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>

#include "core/run/prompter.h"
#include "platform/folders.h"
#include "platform/numbertext.h"
#include "workbench/widgets/combobox.h"
#include "workbench/mainwindow.h"
#include "workbench/widgets/qtext.h"
#include "workbench/widgets/radiogroup.h"
#include "workbench/widgets/spinedit.h"
#include "workbench/widgets/stringgrid.h"

namespace varno {

void TForm1::connectoptioncontrols() {
    connect(SE, &TSpinEdit::changed, this, &TForm1::SEChange);
    connect(SE2, &TSpinEdit::changed, this, &TForm1::SE2Change);
    connect(SE18, &TSpinEdit::changed, this, &TForm1::SE18Change);
    connect(SE6, &TSpinEdit::changed, this, &TForm1::SE6Change);
    connect(RG2, &TRadioGroup::clicked, this, &TForm1::RG2Click);
    connect(RG3, &TRadioGroup::clicked, this, &TForm1::RG3Click);
    connect(Checkbox1, &QCheckBox::toggled, this, &TForm1::Checkbox1Click);
    connect(Edit10, &QLineEdit::textChanged, this, &TForm1::Edit10Change);
    connect(Edit11, &QLineEdit::textChanged, this, &TForm1::Edit11Change);
    connect(Edit12, &QLineEdit::textChanged, this, &TForm1::Edit12Change);
    connect(Edit3, &QLineEdit::textChanged, this, &TForm1::Edit3Change);
    connect(ComboBox7, &TComboBox::changed, this, &TForm1::ComboBox7Change);
    connect(SE3, &TSpinEdit::changed, this, &TForm1::SE3Change);
    connect(SE4, &TSpinEdit::changed, this, &TForm1::SE4Change);
    connect(SE9, &TSpinEdit::changed, this, &TForm1::SE9Change);
    connect(SE7, &TSpinEdit::changed, this, &TForm1::SE7Change);
    connect(SE8, &TSpinEdit::changed, this, &TForm1::SE8Change);
    connect(ComboBox14, &TComboBox::changed, this, &TForm1::ComboBox14Change);
    connect(ComboBox6, &TComboBox::changed, this, &TForm1::ComboBox6Change);
    connect(Edit13, &QLineEdit::textChanged, this, &TForm1::Edit13Change);
    connect(ComboBox17, &TComboBox::changed, this, &TForm1::ComboBox17Change);
    connect(ComboBox18, &TComboBox::changed, this, &TForm1::ComboBox18Change);
    connect(SE10, &TSpinEdit::changed, this, &TForm1::SE10Change);
    connect(SE5, &TSpinEdit::changed, this, &TForm1::SE5Change);
    connect(Csmode, &QCheckBox::toggled, this, &TForm1::CsmodeClick);
    connect(Clientorserver, &TRadioGroup::clicked, this, &TForm1::CsmodeClick);
    connect(SE19, &TSpinEdit::changed, this, &TForm1::SE19Change);
}

std::optional<double> TForm1::realtext(const QString& text) {
    if (auto value = parsereal(bytes(text))) return value;
    prompter().message("'" + bytes(text) + "' is not a valid floating point value");
    return std::nullopt;
}

// An emptied field shows 0 at once, which runs the handler again.
void TForm1::SEChange() {
    if (SE->isempty())
        SE->setValue(0);
    else
        maxelements = SE->value();
}

// Any text: an emptied field reads as its lower limit.
void TForm1::SE2Change() { options.overfitting = SE2->value() / 1000.0; }

// The runs take the percentage from here; an emptied field shows its lower limit.
void TForm1::SE18Change() {
    if (SE18->isempty())
        SE18->setValue(SE18->minValue());
    else
        options.prunepercentage = SE18->value();
}

void TForm1::SE6Change() {
    if (!SE6->isempty()) options.splitno = SE6->value();
}

void TForm1::RG2Click() { options.postpruning = RG2->itemIndex() == 1; }

void TForm1::RG3Click() { options.partitionmerit = RG3->itemIndex(); }

void TForm1::Checkbox1Click() { options.withratio = Checkbox1->isChecked(); }

void TForm1::Edit10Change() { datadir = storedpath(bytes(Edit10->text())); }

void TForm1::Edit11Change() { options.treedir = storedpath(bytes(Edit11->text())); }

void TForm1::Edit12Change() { resultsdir = bytes(Edit12->text()); }

// Every text is converted, the empty one too; a text that is no number keeps
// the value.
void TForm1::Edit3Change() {
    if (const auto value = realtext(Edit3->text())) options.epsilon = *value;
}

void TForm1::ComboBox7Change() { options.featureselection = ComboBox7->itemIndex(); }

// An emptied field is set to 0, which the field raises to its lower limit.
void TForm1::SE3Change() {
    if (SE3->isempty())
        SE3->setValue(0);
    else
        options.geneticpopulation = SE3->value();
}

void TForm1::SE4Change() {
    if (SE4->isempty())
        SE4->setValue(0);
    else
        options.geneticrunsize = SE4->value();
}

void TForm1::SE9Change() {
    if (!SE9->isempty()) options.forestsize = SE9->value();
}

void TForm1::SE7Change() {
    if (!SE7->isempty()) options.multigeneticpopulation = SE7->value();
}

void TForm1::SE8Change() {
    if (!SE8->isempty()) options.multigeneticrunsize = SE8->value();
}

void TForm1::ComboBox14Change() { options.ldaclassselection = ComboBox14->itemIndex(); }

void TForm1::ComboBox6Change() { options.pcaalways = ComboBox6->itemIndex() == 0; }

// An empty text leaves the value; any other text is converted.
void TForm1::Edit13Change() {
    if (Edit13->text().isEmpty()) return;
    if (const auto value = realtext(Edit13->text())) options.learningrate = *value;
}

void TForm1::ComboBox17Change() { options.neuralclassselection = ComboBox17->itemIndex(); }

void TForm1::ComboBox18Change() { options.neurallayered = ComboBox18->itemIndex(); }

void TForm1::SE10Change() {
    if (!SE10->isempty()) options.neuralrunsize = SE10->value();
}

// The slots grow with "Max Threads", so a raised value gives its slots at once.
void TForm1::SE5Change() { driver->fit(SE5->value()); }

// The client grid and the server log belong to a server; the sockets follow
// the mode only at the next start.
void TForm1::CsmodeClick() {
    const bool server = Csmode->isChecked() && Clientorserver->itemIndex() == 1;
    SG3->setVisible(server);
    Memo2->setVisible(server);
    Edit5->setVisible(server);
    if (auto* heading = findChild<QLabel*>(QStringLiteral("Clientsheading"))) heading->setVisible(server);
}

void TForm1::SE19Change() {
    if (SE19->isempty()) return;
    reconnectinterval = SE19->value() * 1000;
    Timer1->setInterval(reconnectinterval);
}

}  // namespace varno
