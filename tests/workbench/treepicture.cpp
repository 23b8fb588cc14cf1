// A tree drawn as a page of boxes, checked by its pixels on an image, and the
// tree page printed to a PDF file.
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QtTest>

#include "core/tree/treelayout.h"
#include "tests/support/smalltree.h"
#include "tests/support/tempfolder.h"
#include "workbench/qtprompter.h"
#include "workbench/widgets/printtreeform.h"
#include "workbench/widgets/treepicture.h"

using namespace varno;
using namespace varno::testing;

namespace {

bool dark(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) < 100; }
bool white(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) > 245; }

// The root with two leaves whose labels are wider than a box.
Pnode twoleaves() {
    Pnode root = newset();
    addchild(*root, "colour = a rather long value", '=', "a rather long value", 1, 1);
    addchild(*root, "colour = b", '=', "b", 1, 2);
    return root;
}

}  // namespace

class Treepicturetest : public QObject {
    Q_OBJECT
private slots:
    void aboxisanellipsefilledwhite() {
        QImage image(200, 100, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        {
            QPainter painter(&image);
            drawnode(painter, 10, 20, QString());
        }
        // Inside the ellipse white, its outline black, outside untouched.
        QVERIFY(white(image, 50, 40));
        QVERIFY(white(image, 20, 40));
        QVERIFY(dark(image, 10, 40) || dark(image, 11, 40));
        QCOMPARE(image.pixelColor(12, 22), QColor(Qt::darkGreen));
        QCOMPARE(image.pixelColor(150, 40), QColor(Qt::darkGreen));
    }

    // Lines join the root's centre to its children's and stop at the boxes'
    // borders; the inside of every box stays white round its label, wide or not.
    void atreeisdrawnbyitsrows() {
        Pnode root = twoleaves();
        QImage image(400, 300, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            QFont small = painter.font();
            small.setPixelSize(9);
            painter.setFont(small);
            drawtree(painter, outlinetree(*root), 400, 300);
        }
        // Boxes at (160, 55), (60, 205) and (260, 205).
        QVERIFY(dark(image, 160, 75) || dark(image, 161, 75));
        QVERIFY(dark(image, 60, 225) || dark(image, 61, 225));
        QVERIFY(dark(image, 339, 225) || dark(image, 340, 225));
        // The line from (200, 75) to (300, 225), halfway at (250, 150), and
        // to (100, 225), halfway at (150, 150).
        QVERIFY(dark(image, 250, 150) || dark(image, 251, 150) || dark(image, 249, 150));
        QVERIFY(dark(image, 150, 150) || dark(image, 151, 150) || dark(image, 149, 150));
        // Inside the root's box, below its label and off the lines' start: white.
        QVERIFY(white(image, 200, 90));
        QVERIFY(white(image, 175, 88));
        // The line does not cross the children's insides above their labels.
        QVERIFY(white(image, 300, 210));
        QVERIFY(white(image, 100, 210));
        // A page between the rows is untouched away from the lines.
        QVERIFY(white(image, 200, 160));
    }

    void thetreepageredrawsafterthetreeisgone() {
        TPrinttreeform page;
        {
            Pnode root = twoleaves();
            page.showtree(*root);
        }
        QCOMPARE(page.Paint1->outline().nodes.size(), std::size_t{3});
        page.resize(300, 200);
        const QImage image = page.Paint1->grab().toImage();
        QVERIFY(!image.isNull());
        QCOMPARE(page.PopupMenu1->actions().size(), 1);
        QCOMPARE(page.PopupMenu1->actions().front()->text(), QStringLiteral("&Print"));
        QCOMPARE(page.PopupMenu1->actions().front()->objectName(), QStringLiteral("Print1"));
    }

    // A tree wider than the page keeps its boxes apart: the paint box grows
    // and the page scrolls.
    void awidetreekeepsitsboxesapart() {
        Pnode root = newset();
        for (int i = 0; i < 12; ++i) addchild(*root, "size < " + std::to_string(i), '<', std::to_string(i), 2, 1);
        TPrinttreeform page;
        page.showtree(*root);
        const QSize room = page.Paint1->roomneeded();
        QVERIFY(room.width() >= 12 * 88);
        QVERIFY(page.Paint1->width() >= room.width());
        const std::vector<Boxplace> places =
            layouttree(page.Paint1->outline(), page.Paint1->width(), page.Paint1->height());
        for (std::size_t i = 2; i < places.size(); ++i) QVERIFY(places[i].x >= places[i - 1].x + kBoxwidth);
    }

    void printingwritesaonepagepdf() {
        TempFolder folder;
        const QString file = QString::fromStdString((folder / "tree.pdf").string());
        Pnode root = twoleaves();
        TPrinttreeform page;
        page.showtree(*root);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        page.print(printer);
        QFile pdf(file);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        const QByteArray bytes = pdf.readAll();
        QVERIFY(bytes.startsWith("%PDF-"));
        QVERIFY(bytes.trimmed().endsWith("%%EOF"));
        const auto pages = QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]")).globalMatch(QString::fromLatin1(bytes));
        int count = 0;
        for (auto it = pages; it.hasNext(); it.next()) ++count;
        QCOMPARE(count, 1);
    }

    void printingunattendedshowsnodialog() {
        QVERIFY(Qtprompter::unattended());
        TPrinttreeform page;
        page.Print1Click();
        QVERIFY(page.isHidden());
    }
};

QTEST_MAIN(Treepicturetest)
#include "treepicture.moc"
