// libmdb, which a damaged Jet file can make loop or crash, is in the helper
// pelmora-jetread only: the program as built neither needs it (its dynamic
// section, and everything the loader brings in with it) nor carries the
// reader that calls it. Read from the built files with readelf, ldd and nm.
#include "support/Clients.h"
#include "support/Requirement.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QtTest>

namespace {
QString Built(const QString& program) { return qEnvironmentVariable("PELMORA_TOOLS_DIR") + u'/' + program; }

QStringList Lines(const QByteArray& out) { return QString::fromUtf8(out).split(u'\n', Qt::SkipEmptyParts); }

// The libraries a file names in its dynamic section (NEEDED).
QStringList NeededLibraries(const QString& file) {
  const ClientRun r = RunClient("readelf", {"-d", "-W", file});
  if (r.exitCode != 0) return {QStringLiteral("readelf failed: ") + QString::fromUtf8(r.err)};
  static const QRegularExpression needed(QStringLiteral(R"(\(NEEDED\)\s+Shared library: \[([^\]]+)\])"));
  QStringList libs;
  for (const QString& l : Lines(r.out))
    if (const auto m = needed.match(l); m.hasMatch()) libs << m.captured(1);
  return libs;
}

// libmdb's functions the file leaves for the loader to find (undefined
// dynamic symbols whose names start with mdb_).
QStringList UndefinedMdbSymbols(const QString& file) {
  const ClientRun r = RunClient("nm", {"-D", "--undefined-only", file});
  QStringList names;
  for (const QString& l : Lines(r.out)) {
    const QString name = l.section(u' ', -1);
    if (name.startsWith(QStringLiteral("mdb_"))) names << name;
  }
  return names;
}
}  // namespace

class TestJetLinks : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    REQUIRE_TOOL("readelf", "binutils");
    REQUIRE_TOOL("nm", "binutils");
    REQUIRE_TOOL("ldd", "libc-bin");
    PELMORA_REQUIRE(QFileInfo::exists(Built("pelmora")) && QFileInfo::exists(Built("pelmora-jetread")),
                    QStringLiteral("run through ctest after cmake --build build, or set PELMORA_TOOLS_DIR"));
  }

  void onlyTheHelperLinksLibmdb_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<bool>("links");
    QTest::newRow("the program") << "pelmora" << false;
    QTest::newRow("the helper") << "pelmora-jetread" << true;
  }
  void onlyTheHelperLinksLibmdb() {
    QFETCH(QString, program);
    QFETCH(bool, links);
    const QString file = Built(program);

    const QStringList needed = NeededLibraries(file);
    QVERIFY2(!needed.isEmpty(), qPrintable(file));
    const bool namesLibmdb = !needed.filter(QRegularExpression(QStringLiteral("^libmdb\\."))).isEmpty();
    QVERIFY2(namesLibmdb == links, qPrintable(needed.join(u' ')));

    // Nor through another library: the loader's whole list.
    const ClientRun ldd = RunClient("ldd", {file});
    QCOMPARE(ldd.exitCode, 0);
    QCOMPARE(Lines(ldd.out).filter(QRegularExpression(QStringLiteral("^\\s*libmdb\\."))).isEmpty(), !links);

    const QStringList mdbCalls = UndefinedMdbSymbols(file);
    QVERIFY2(mdbCalls.contains(QStringLiteral("mdb_open")) == links, qPrintable(mdbCalls.join(u' ')));
    if (!links) QCOMPARE(mdbCalls, QStringList{});
  }

  // The reader that calls libmdb in its own process is not in the program,
  // so no call of it can be added by mistake and still link.
  void onlyTheHelperCarriesTheReader_data() { onlyTheHelperLinksLibmdb_data(); }
  void onlyTheHelperCarriesTheReader() {
    QFETCH(QString, program);
    QFETCH(bool, links);
    const ClientRun nm = RunClient("nm", {"-C", Built(program)}, 60000);
    QCOMPARE(nm.exitCode, 0);
    const QStringList symbols = Lines(nm.out);
    QVERIFY2(!symbols.filter(QStringLiteral("SniffJetFile(")).isEmpty(), "the file has no symbol table to read");
    QCOMPARE(!symbols.filter(QStringLiteral("ReadJetSequenceHere(")).isEmpty(), links);
  }
};

QTEST_GUILESS_MAIN(TestJetLinks)
#include "tst_jetlinks.moc"
