// Runs of pixels, one per pixel column, as the zoomed-out lanes draw them:
// each column filled from the row of one end to the row of the other, in
// either order, and nothing beside or beyond it.
#include "timeline/ColumnStrokes.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

class TestColumnStrokes : public QObject {
  Q_OBJECT

 private slots:
  void runsCoverTheirRowsOnly() {
    QImage img(20, 20, QImage::Format_RGB32);
    img.fill(Qt::white);
    const QColor red(0xB7, 0x1C, 0x1C);
    {
      QPainter p(&img);
      FillColumns(p, {QLineF(3.5, 2.0, 3.5, 7.01), QLineF(10.5, 15.3, 10.5, 4.9), QLineF(12.5, 9.0, 12.5, 9.01)}, red);
      FillColumns(p, {}, red);
    }
    auto redRows = [&](int x) {
      QList<int> rows;
      for (int y = 0; y < img.height(); ++y)
        if (img.pixelColor(x, y) == red) rows << y;
      return rows;
    };
    QCOMPARE(redRows(3), (QList<int>{2, 3, 4, 5, 6, 7}));
    QCOMPARE(redRows(10), (QList<int>{4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
    QCOMPARE(redRows(12), (QList<int>{9}));  // a column of one position is one pixel
    for (int x : {2, 4, 9, 11, 13}) QVERIFY2(redRows(x).isEmpty(), qPrintable(QString::number(x)));
  }
};

QTEST_MAIN(TestColumnStrokes)
#include "tst_column_strokes.moc"
