#pragma once
// The "Options" page: directories, tree options, run options, client-server
// mode and view options. Its option controls are made and mirrored by the
// option table; what others read of the page directly is here.
#include <QScrollArea>
#include <string>

class QCheckBox;
class QLineEdit;

namespace varno {

class TRadioGroup;
class TSpinEdit;

// "Active" and "Run Mode" as the Client-Server Mode box shows them.
enum class Clientserverchoice { off, client, server };

class Optionspage final : public QScrollArea {
    Q_OBJECT
public:
    explicit Optionspage(QWidget* parent = nullptr);

    // "Max Threads:", read whenever a run slot is looked for.
    int maxthreads() const;
    Clientserverchoice clientserverchoice() const;
    // The Connect-to field's text with its empty places as blanks.
    QString connecttotext() const;
    // The three directories, as when a dataset's data file was found elsewhere.
    void setdirectories(const std::string& data, const std::string& trees, const std::string& results);

private:
    QLineEdit *Edit10 = nullptr, *Edit11 = nullptr, *Edit12 = nullptr, *Connectto = nullptr;
    TSpinEdit* SE5 = nullptr;
    QCheckBox* Csmode = nullptr;
    TRadioGroup* Clientorserver = nullptr;
};

}  // namespace varno
