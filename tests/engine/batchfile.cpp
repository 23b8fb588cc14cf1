/*
 * Checks that a batch, a list of text lines, survives being written as a rich-text document and
 * read back, and that plain text and word-processor documents load into the same kind of list.
 * batchdocument and batchfilelines work on strings in memory, while savebatchfile and
 * loadbatchfile move the same content to and from disk. Readers hand lines back through an output
 * argument, replaced on success and left alone on failure, so the tests fill it beforehand.
 */
#include "workbench/engine/batchfile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/tempfolder.h"

namespace varno {
namespace {

using Texts = std::vector<std::string>;
using testing::readbytes;
using testing::TempFolder;
using testing::writebytes;

// For content that must be accepted. A reader that appended instead of replacing would return the
// marker as an extra first line.
Texts lines(std::string_view content) {
    Texts out{"untouched"};
    const Status status = batchfilelines(content, out);
    EXPECT_TRUE(status.ok()) << status.message();
    return out;
}

TEST(Batchfile, DocumentRoundTripsItsLines) {
    const Texts cases[] = {
        {"I;0;50;0;F;F;1;S;1-5;", "N;1;R;3;Y;"},
        {"a{b}c\\d", "\\par {\\rtf1 x}", "}{", "\\"},
        {"", "between empty lines", "", ""},
        {"  leading blanks", "tab\there", "ctl\x01x\x7F"},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},   // UTF-8, one character beyond 16 bits
        {"\xE9t\xE9 \xFF"},                              // Latin-1 bytes, no UTF-8
        {"?", "5?x"},                                    // stand-in marks that are text
        {},
    };
    for (const Texts& want : cases) {
        const std::string document = batchdocument(want);
        ASSERT_EQ(document.substr(0, 6), "{\\rtf1");
        for (char c : document) ASSERT_LT(static_cast<unsigned char>(c), 0x80) << "a document is 7-bit text";
        EXPECT_EQ(lines(document), want) << document;
    }
}

TEST(Batchfile, ReadsAWordProcessorDocument) {
    const std::string document =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat\\deflang1033"
        "{\\fonttbl{\\f0\\fnil\\fcharset0 Calibri;}{\\f1\\fswiss\\fprq2 Arial{\\*\\panose 020b0604020202020204};}}\r\n"
        "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\r\n"
        "{\\stylesheet{\\s0\\snext0 Normal;}{\\s1 heading 1;}}\r\n"
        "{\\*\\generator Riched20 10.0.19041}{\\info{\\title Batch}{\\author someone}}\r\n"
        "\\viewkind4\\uc1 \r\n"
        "\\pard\\sa200\\sl276\\slmult1\\f0\\fs22\\lang9 I;0;50;0;F;F;1;S;1-5;\\par\r\n"
        "{\\b\\cf1 N};1;R;3;Y;\\par\r\n"
        "\\pard\\plain\\f1\\fs24 L;0;50;0;F;F;3;F;R;3;Y;\\line C;0;50;0;F;F;0\r\n"
        ".01;0;S;1-5;\\par\r\n"
        "caf\\'e9 \\u8364? \\uc2\\u8364\\'80\\'80 \\{x\\} a\\\\b\\~c\\tab d\\par\r\n"
        "{\\pict\\wmetafile8\\picw100 0123abcd}{\\*\\unknowngroup hidden text}last line without par}\r\n";
    EXPECT_EQ(lines(document), (Texts{"I;0;50;0;F;F;1;S;1-5;", "N;1;R;3;Y;", "L;0;50;0;F;F;3;F;R;3;Y;",
                                      "C;0;50;0;F;F;0.01;0;S;1-5;",
                                      "caf\xE9 \xE2\x82\xAC \xE2\x82\xAC {x} a\\b c\td", "last line without par"}));
}

// A closing line end adds no empty line, so "\r\n" is one empty line and empty content is none. A
// blank before {\rtf1 makes the content plain text.
TEST(Batchfile, ReadsPlainText) {
    struct Case {
        std::string content;
        Texts want;
    };
    const Case cases[] = {
        {"I;0;50;0;F;F;1;S;1-5;\r\nN;1;R;3;Y;\r\n", {"I;0;50;0;F;F;1;S;1-5;", "N;1;R;3;Y;"}},
        {"a\nb\n", {"a", "b"}},
        {"a\rb", {"a", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"\xEF\xBB\xBFN;0;S;1;\r\n", {"N;0;S;1;"}},
        {"\r\n", {""}},
        {"", {}},
        {" {\\rtf1 not at the start}", {" {\\rtf1 not at the start}"}},
    };
    for (const Case& c : cases) EXPECT_EQ(lines(c.content), c.want) << c.content;
}

TEST(Batchfile, RefusesAnUnclosedDocument) {
    // In the third text the last brace is escaped, so it counts as a character and the group stays
    // open.
    for (const char* content : {"{\\rtf1 I;0;S;1;\\par", "{\\rtf1 {\\b x}", "{\\rtf1 \\}"}) {
        Texts out{"untouched"};
        const Status status = batchfilelines(content, out);
        ASSERT_FALSE(status.ok()) << content;
        EXPECT_NE(status.message().find("rich-text"), std::string::npos);
        EXPECT_EQ(out, Texts{"untouched"});
    }
}

TEST(Batchfile, SavesAndLoadsFiles) {
    TempFolder folder;
    const Texts batch{"I;0;50;0;F;F;1;S;1-5;", "N;0;R;2;Y;"};
    const auto file = folder / "runs.the";
    ASSERT_TRUE(savebatchfile(file, batch).ok());
    EXPECT_EQ(readbytes(file), batchdocument(batch));
    Texts loaded;
    ASSERT_TRUE(loadbatchfile(file, loaded).ok());
    EXPECT_EQ(loaded, batch);

    // A command-line batch file of plain text loads the same way.
    writebytes(folder / "job.varno", "N;0;S;1;\r\n");
    ASSERT_TRUE(loadbatchfile(folder / "job.varno", loaded).ok());
    EXPECT_EQ(loaded, Texts{"N;0;S;1;"});

    // The second path is the folder itself, which exists but cannot be read as a file.
    for (const auto& bad : {folder / "missing.the", folder.path()}) {
        Texts kept{"kept"};
        EXPECT_FALSE(loadbatchfile(bad, kept).ok());
        EXPECT_EQ(kept, Texts{"kept"});
    }
    // Saving does not create the missing parent folders; it reports failure.
    EXPECT_FALSE(savebatchfile(folder / "no" / "such" / "folder.the", batch).ok());
}

}  // namespace
}  // namespace varno
