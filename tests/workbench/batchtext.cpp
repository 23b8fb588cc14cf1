// Batch files read as plain text or as rich text.
#include <QtTest>

#include "tests/support/tempfolder.h"
#include "workbench/batchtext.h"

using namespace varno;

// Checks that batch text comes out as one string per line, from plain text or from rich text with
// its markup removed, and that reading a file hands back a status beside the lines. The first test
// feeds strings straight to the splitter; the second goes through real files in a temporary
// folder.
class Batchtext : public QObject {
    Q_OBJECT
private slots:
    void linesofplainandrichtext() {
        using Lines = std::vector<std::string>;
        const std::vector<std::pair<std::string, Lines>> cases = {
            {"", {}},
            {"I;0;R;1;N;", {"I;0;R;1;N;"}},
            {"a\r\nb\r\n", {"a", "b"}},
            {"a\nb", {"a", "b"}},
            {"a\n\nb\n", {"a", "", "b"}},
            {"{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil Courier New;}}{\\colortbl ;\\red0\\green0\\blue0;}\r\n"
             "\\viewkind4\\uc1\\pard\\f0\\fs20 I;0;50;0;F;F;1;S;1-5;\\par\r\nC;1;50;0;F;F;0.01;0;R;3;Y;\\par\r\n}",
             {"I;0;50;0;F;F;1;S;1-5;", "C;1;50;0;F;F;0.01;0;R;3;Y;"}},
            {"{\\rtf1 a\\{b\\}\\\\c\\'e9\\line d{\\*\\generator x;}}", {"a{b}\\c\xe9", "d"}},
            {"{\\rtf1 x\\u8364?y\\par}", {"x\xe2\x82\xacy"}},
        };
        for (const auto& [content, lines] : cases) QCOMPARE(batchtextlines(content), lines);
    }

    void amissingfileleavesthelines() {
        testing::TempFolder folder;
        std::vector<std::string> lines = {"kept"};
        const Status read = readbatchfile(folder / "none.varno", lines);
        QVERIFY(!read.ok());
        QVERIFY(read.message().find("none.varno") != std::string::npos);
        QCOMPARE(lines, std::vector<std::string>{"kept"});
        testing::writebytes(folder / "b.varno", "N;0;R;2;N;\r\n");
        QVERIFY(readbatchfile(folder / "b.varno", lines).ok());
        QCOMPARE(lines, std::vector<std::string>{"N;0;R;2;N;"});
    }
};

QTEST_MAIN(Batchtext)
#include "batchtext.moc"
