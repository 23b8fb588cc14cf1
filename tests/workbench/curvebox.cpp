// The lines of the accuracy and error curves.
#include <QProgressBar>
#include <QtTest>

#include "workbench/widgets/curvebox.h"

using namespace varno;

class Curveboxtest : public QObject {
    Q_OBJECT
private slots:
    void anaccuracylineskipsunrecordedpoints() {
        Tcurve curve;
        QVERIFY(!accuracyline(curve, 300, 100));
        curve.set(1, 50);
        curve.set(3, 60);
        QCOMPARE(*accuracyline(curve, 300, 100), (std::vector<QPoint>{{0, 100}, {100, 50}, {300, 40}}));
        Curvebox box;
        QProgressBar gauge;
        box.showaccuracy(curve, &gauge);
        QCOMPARE(gauge.value(), 60);
        curve.set(500, 1);
        QCOMPARE(accuracyline(curve, 500, 100)->back(), QPoint(500, 99));
    }

    void anerrorlinetouchesthetopwithitslargestvalue() {
        const std::vector<double> errors = {0.0, 0.5, 1.0, 0.25};
        QCOMPARE(*errorline(errors, 3, 300, 100), (std::vector<QPoint>{{0, 100}, {100, 50}, {200, 0}, {300, 75}}));
        QVERIFY(!errorline(errors, 4, 300, 100));
        QVERIFY(!errorline({0.0, 0.0, 0.0}, 2, 300, 100));
    }
};

QTEST_MAIN(Curveboxtest)
#include "curvebox.moc"
