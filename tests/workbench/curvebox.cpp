// The accuracy and error curves: their points, their axes' labels, and a box
// drawn at small and large sizes.
#include <QImage>
#include <QPainter>
#include <QProgressBar>
#include <QtTest>

#include "workbench/widgets/curvebox.h"

using namespace varno;

namespace {

// The box drawn on an image of its own size.
QImage drawn(Curvebox& box, QSize size) {
    box.resize(size);
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    box.render(&image);
    return image;
}

// Pixels strongly red: the accuracy curve and its scale.
int redpixels(const QImage& image, const QRect& area) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 180 && c.green() < 120 && c.blue() < 120) ++count;
        }
    return count;
}

}  // namespace

class Curveboxtest : public QObject {
    Q_OBJECT
private slots:
    void anaccuracylineskipsunrecordedpoints() {
        Tcurve curve;
        QVERIFY(!accuracyline(curve, QRect(0, 0, 300, 100)));
        curve.set(1, 50);
        curve.set(3, 60);
        // No segment from the corner: the line starts at the first point.
        QCOMPARE(*accuracyline(curve, QRect(0, 0, 300, 100)), (std::vector<QPoint>{{100, 50}, {300, 40}}));
        QCOMPARE(*accuracyline(curve, QRect(30, 10, 300, 100)), (std::vector<QPoint>{{130, 60}, {330, 50}}));
        Curvebox box;
        QProgressBar gauge;
        box.showaccuracy(curve, &gauge);
        QCOMPARE(gauge.value(), 60);
        curve.set(500, 1);
        QCOMPARE(accuracyline(curve, QRect(0, 0, 500, 100))->back(), QPoint(500, 99));
        QCOMPARE(accuracyline(curve, QRect(0, 0, 500, 100))->size(), std::size_t{3});
    }

    void anallzerocurveleavesthegaugeanddrawsnothing() {
        Curvebox box;
        QProgressBar gauge;
        gauge.setValue(33);
        box.showaccuracy(Tcurve{}, &gauge);
        QCOMPARE(gauge.value(), 33);
        const QImage image = drawn(box, QSize(240, 160));
        QCOMPARE(redpixels(image, image.rect()), 0);
    }

    void anerrorlinetouchesthetopwithitslargestvalue() {
        const std::vector<double> errors = {0.0, 0.5, 1.0, 0.25};
        QCOMPARE(*errorline(errors, 3, QRect(0, 0, 300, 100)), (std::vector<QPoint>{{100, 50}, {200, 0}, {300, 75}}));
        QVERIFY(!errorline(errors, 4, QRect(0, 0, 300, 100)));
        QVERIFY(!errorline({0.0, 0.0, 0.0}, 2, QRect(0, 0, 300, 100)));
    }

    void axislabelsarespacedbytheroomtheyhave() {
        QCOMPARE(sizeticks(5, 500, 30), (std::vector<int>{1, 2, 3, 4, 5}));
        QCOMPARE(sizeticks(40, 200, 30), (std::vector<int>{10, 20, 30, 40}));
        QCOMPARE(sizeticks(500, 300, 30), (std::vector<int>{50, 100, 150, 200, 250, 300, 350, 400, 450, 500}));
        QCOMPARE(sizeticks(3, 10, 30), (std::vector<int>{}));
        QCOMPARE(percentticks(200, 15), (std::vector<int>{10, 20, 30, 40, 50, 60, 70, 80, 90}));
        QCOMPARE(percentticks(100, 15), (std::vector<int>{20, 40, 60, 80}));
        QCOMPARE(percentticks(40, 15), (std::vector<int>{50}));
        QCOMPARE(percentticks(20, 15), (std::vector<int>{}));
    }

    // The scale's labels and ticks lie left of the curve's area and the size
    // labels below it, at every size the box is given; a small box shows the
    // curve alone.
    void labelsstayclearofthecurve() {
        Tcurve curve;
        for (int i = 1; i <= 40; ++i) curve.set(i, 100 - i);
        Curvebox box;
        box.showaccuracy(curve, nullptr);
        for (const QSize size : {QSize(200, 110), QSize(240, 160), QSize(420, 300), QSize(900, 600)}) {
            const QImage image = drawn(box, size);
            const Curveframe frame = curveframe(box.contentsRect(), box.fontMetrics(),
                                                box.fontMetrics().horizontalAdvance(QStringLiteral("90")));
            QVERIFY2(frame.labels, qPrintable(QStringLiteral("%1x%2").arg(size.width()).arg(size.height())));
            const QRect scale(0, 0, frame.plot.left(), size.height());
            QVERIFY(redpixels(image, scale) > 0);
            const QRect curvearea = frame.plot.adjusted(1, 1, 0, 0);
            QVERIFY(redpixels(image, curvearea) > 0);
            // Nothing of the curve reaches the scale's column beside the area.
            const std::vector<QPoint> line = *accuracyline(curve, frame.plot);
            for (const QPoint& p : line) QVERIFY(frame.plot.adjusted(0, 0, 1, 1).contains(p));
        }
        const Curveframe tiny = curveframe(QRect(0, 0, 60, 30), box.fontMetrics(), 14);
        QVERIFY(!tiny.labels);
        QVERIFY(tiny.plot.width() > 40 && tiny.plot.height() > 15);
    }
};

QTEST_MAIN(Curveboxtest)
#include "curvebox.moc"
