// Every text the program shows has its English: read from the program's own
// sources (every Chinese string literal is a text or a name, every text is in
// res/pelmora_en.ts with a finished translation that the compiled program
// gives back), and seen in the windows themselves (under English, none shows a
// Chinese character but the language menu, which reads the same in both; in
// either language no caption, list line or header is cut short).
#include "app/AboutDlg.h"
#include "config/SetDlg.h"
#include "link/PortPathDlg.h"
#include "sequence/RecordList.h"
#include "timeline/TimelineWindow.h"
#include "lang/Language.h"
#include "res/Strings.h"
#include "sequence/SequenceDb.h"
#include "res/StringsLang.h"
#include "res/Templates.h"
#include "support/CaptionFit.h"
#include "support/ShownTexts.h"
#include "support/Window.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>
#include <QtTest>
#include <map>

namespace {
QString SourceDir() { return qEnvironmentVariable("PELMORA_SOURCE_DIR", QStringLiteral(PELMORA_SOURCE_TREE)); }

// A C++ token of the sources, as far as this check needs one.
struct Token {
  enum Kind { Word, Punct, String } kind;
  QString text;  // a string's value, escapes resolved
  int line;
};

// The tokens of a C++ source: comments, character literals and the
// preprocessor's own lines (#include "...") dropped.
QList<Token> Tokenize(const QString& s) {
  QList<Token> out;
  int line = 1;
  bool lineStart = true;
  for (int i = 0; i < s.size();) {
    const QChar c = s[i];
    if (c == u'\n') {
      ++line;
      lineStart = true;
      ++i;
      continue;
    }
    if (c.isSpace()) {
      ++i;
      continue;
    }
    if (lineStart && c == u'#') {  // a directive, with its continuation lines
      while (i < s.size() && s[i] != u'\n') {
        if (s[i] == u'\\' && i + 1 < s.size() && s[i + 1] == u'\n') ++line, ++i;
        ++i;
      }
      continue;
    }
    lineStart = false;
    if (s.mid(i, 2) == QLatin1String("//")) {
      while (i < s.size() && s[i] != u'\n') ++i;
    } else if (s.mid(i, 2) == QLatin1String("/*")) {
      const int end = s.indexOf(QLatin1String("*/"), i + 2);
      line += s.mid(i, end - i).count(u'\n');
      i = end < 0 ? s.size() : end + 2;
    } else if (c == u'"' || c == u'\'') {
      QString value;
      const int at = line;
      for (++i; i < s.size() && s[i] != c; ++i) {
        if (s[i] == u'\\' && i + 1 < s.size()) {
          const QChar e = s[++i];
          value += e == u'n' ? QChar(u'\n') : e == u't' ? QChar(u'\t') : e == u'r' ? QChar(u'\r') : e;
        } else {
          value += s[i];
        }
      }
      ++i;
      if (c == u'"') out << Token{Token::String, value, at};
    } else if (c.isLetterOrNumber() || c == u'_') {
      const int start = i;
      while (i < s.size() && (s[i].isLetterOrNumber() || s[i] == u'_')) ++i;
      out << Token{Token::Word, s.mid(start, i - start), line};
    } else {
      out << Token{Token::Punct, QString(c), line};
      ++i;
    }
  }
  return out;
}

struct SourceText {
  QString source;
  QString disambiguation;
  QString where;
  bool operator<(const SourceText& o) const {
    return std::tie(source, disambiguation) < std::tie(o.source, o.disambiguation);
  }
};

struct SourceScan {
  std::map<SourceText, QString> texts;  // each once, with where it was first seen
  QStringList names;                    // PELMORA_NAME values
  QStringList notTextNorName;           // Chinese literals outside both macros
  QStringList otherContexts;            // texts declared for a context not the program's
  QStringList untranslatedMessages;     // words in a literal handed to a message box as it is
};

// Calls whose text reaches the operator's message box: a box itself, and the
// engine errors the command dispatch shows in one (Fail throws one).
bool ReachesMessageBox(const QString& word) {
  return word == QLatin1String("MessageBox") || word == QLatin1String("CEngineError") ||
         word == QLatin1String("Fail");
}
bool HasWords(const QString& text) {
  static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
  return word.match(text).hasMatch();
}

// Adjacent literals are one string, as the compiler makes them.
QString Joined(const QList<Token>& t, int& i) {
  QString value;
  while (i < t.size() && t[i].kind == Token::String) value += t[i++].text;
  return value;
}

void Scan(const QString& path, const QString& shown, SourceScan& scan) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return;
  const QList<Token> t = Tokenize(QString::fromUtf8(f.readAll()));
  QSet<int> covered;  // string tokens inside QT_TRANSLATE_NOOP[3] or PELMORA_NAME
  for (int i = 0; i + 1 < t.size(); ++i) {
    if (t[i].kind != Token::Word || t[i + 1].text != QLatin1String("(")) continue;
    const QString macro = t[i].text;
    if (macro != QLatin1String("QT_TRANSLATE_NOOP") && macro != QLatin1String("QT_TRANSLATE_NOOP3") &&
        macro != QLatin1String("PELMORA_NAME"))
      continue;
    const QString where = shown + u':' + QString::number(t[i].line);
    int j = i + 2;
    const int first = j;
    if (macro == QLatin1String("PELMORA_NAME")) {
      scan.names << Joined(t, j);
    } else {
      const QString context = Joined(t, j);
      if (j < t.size() && t[j].text == QLatin1String(",")) ++j;
      SourceText text{Joined(t, j), QString(), where};
      if (macro == QLatin1String("QT_TRANSLATE_NOOP3") && j < t.size() && t[j].text == QLatin1String(",")) {
        ++j;
        text.disambiguation = Joined(t, j);
      }
      if (context != QLatin1String(Str::kContext)) scan.otherContexts << where;
      else scan.texts.emplace(text, where);
    }
    for (int k = first; k < j; ++k) covered << k;
  }
  for (int i = 0; i < t.size(); ++i)
    if (t[i].kind == Token::String && HasChinese(t[i].text) && !covered.contains(i))
      scan.notTextNorName << shown + u':' + QString::number(t[i].line) + u' ' + t[i].text;
  // The virtual board's protocol errors are lines of its log, not messages.
  if (shown.startsWith(QLatin1String("tools/"))) return;
  for (int i = 0; i + 1 < t.size(); ++i) {
    if (t[i].kind != Token::Word || !ReachesMessageBox(t[i].text)) continue;
    const QString open = t[i + 1].text;
    if (open != QLatin1String("(") && open != QLatin1String("{")) continue;
    const QString close = open == QLatin1String("(") ? QStringLiteral(")") : QStringLiteral("}");
    int depth = 0;
    for (int j = i + 1; j < t.size(); ++j) {
      if (t[j].kind == Token::Punct && t[j].text == open) ++depth;
      else if (t[j].kind == Token::Punct && t[j].text == close && --depth == 0) break;
      else if (t[j].kind == Token::String && !covered.contains(j) && HasWords(t[j].text))
        scan.untranslatedMessages << shown + u':' + QString::number(t[j].line) + u' ' + t[j].text;
    }
  }
}

// The program's sources: every folder but the tests, the benchmarks and
// build folders (the same folders the translation update reads).
SourceScan ScanProgram() {
  SourceScan scan;
  const QDir root(SourceDir());
  for (const QString& d : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    if (d == QLatin1String("tests") || d == QLatin1String("bench") || d.startsWith(QLatin1String("build")))
      continue;
    QDirIterator it(root.filePath(d), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      Scan(path, root.relativeFilePath(path), scan);
    }
  }
  return scan;
}

struct TsEntry {
  QString translation;
  QString type;  // "unfinished", "vanished", "obsolete", or empty when finished
};

std::map<std::pair<QString, QString>, TsEntry> ReadTs(QString* error) {
  std::map<std::pair<QString, QString>, TsEntry> entries;
  QFile f(SourceDir() + QStringLiteral("/res/pelmora_en.ts"));
  if (!f.open(QIODevice::ReadOnly)) {
    *error = f.errorString();
    return entries;
  }
  QXmlStreamReader xml(&f);
  QString context, source, comment;
  TsEntry entry;
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement()) {
      const auto name = xml.name();
      if (name == QLatin1String("name")) context = xml.readElementText();
      else if (name == QLatin1String("message")) source.clear(), comment.clear(), entry = {};
      else if (name == QLatin1String("source")) source = xml.readElementText();
      else if (name == QLatin1String("comment")) comment = xml.readElementText();
      else if (name == QLatin1String("translation")) {
        entry.type = xml.attributes().value(QLatin1String("type")).toString();
        entry.translation = xml.readElementText();
      }
    } else if (xml.isEndElement() && xml.name() == QLatin1String("message")) {
      if (context == QLatin1String(Str::kContext)) entries[{source, comment}] = entry;
      else *error += QStringLiteral("a context not the program's: ") + context + u'\n';
    }
  }
  if (xml.hasError()) *error += xml.errorString();
  return entries;
}

// `text` without the program's names in it ("通道%1" stands for "通道1" to
// "通道16"): a message that names a section or a key of config.ini, or a
// column of the sequence file, quotes it as the file holds it.
QString WithoutNames(QString text, const QStringList& names) {
  for (const QString& n : names) {
    if (!HasChinese(n)) continue;
    QStringList parts = n.split(QStringLiteral("%1"));
    for (QString& p : parts) p = QRegularExpression::escape(p);
    text.remove(QRegularExpression(parts.join(QStringLiteral("\\d+"))));
  }
  return text;
}

// The "%1" ... "%99" a text fills in, in order of number.
QStringList Placeholders(const QString& text) {
  static const QRegularExpression re(QStringLiteral("%(\\d{1,2})"));
  QStringList found;
  for (auto it = re.globalMatch(text); it.hasNext();) found << it.next().captured(0);
  found.sort();
  return found;
}

// Fails the running test with the list, readable, when it is not empty.
#define ExpectNone(list)                                                        \
  do {                                                                          \
    const QStringList found_ = (list);                                          \
    QVERIFY2(found_.isEmpty(), ("\n" + found_.join(u'\n')).toUtf8().constData()); \
  } while (false)

// The language menu and its items read the same in both languages.
const QStringList kBilingual = {Str::Name(Str::kLanguageMenu), Str::Name(Str::kLanguageChinese)};
}  // namespace

class TestTranslations : public QObject {
  Q_OBJECT

 private slots:
  void cleanup() { InstallLanguage(UiLanguage::Chinese); }

  // A Chinese literal outside QT_TRANSLATE_NOOP and PELMORA_NAME is a text
  // that no language change reaches (or a name nobody marked as one).
  void everyChineseLiteralIsATextOrAName() {
    const SourceScan scan = ScanProgram();
    QVERIFY2(scan.texts.size() > 100, "the sources were not found");
    ExpectNone(scan.notTextNorName);
    ExpectNone(scan.otherContexts);
  }

  // A message box speaks the window's language: no literal with words in it
  // is handed to one (or thrown to the dispatch's stop box) untranslated.
  void noMessageIsWrittenInOneLanguageOnly() {
    const SourceScan scan = ScanProgram();
    QVERIFY2(scan.texts.size() > 100, "the sources were not found");
    ExpectNone(scan.untranslatedMessages);
  }

  // The database layer's messages, as the dispatch shows them: in the
  // language of the run.
  void databaseMessagesFollowTheLanguage() {
    CTestWindow w;
    QVERIFY(w.Start());
    for (const bool english : {false, true}) {
      CLanguageScope language(english ? UiLanguage::English : UiLanguage::Chinese);
      QString told;
      try {
        ReadRecord();  // the new sequence is empty: no current record
      } catch (const CEngineError& e) {
        told = e.description;
      }
      QCOMPARE(told, english ? QStringLiteral("No current record.") : QString::fromUtf8("没有当前记录。"));
    }
  }

  // Every text is in res/pelmora_en.ts, finished; the compiled program gives
  // the same English back; it holds no Chinese and fills in the same numbered
  // arguments; a text with a keyboard mnemonic keeps one.
  void everyTextHasItsEnglish() {
    const SourceScan scan = ScanProgram();
    QString error;
    const auto ts = ReadTs(&error);
    QCOMPARE(error, QString());
    CLanguageScope english(UiLanguage::English);
    QStringList missing, unfinished, wrong;
    for (const auto& [text, where] : scan.texts) {
      const auto it = ts.find({text.source, text.disambiguation});
      if (it == ts.end()) {
        missing << where + u' ' + text.source;
        continue;
      }
      const TsEntry& e = it->second;
      if (!e.type.isEmpty() || e.translation.isEmpty()) {
        unfinished << where + u' ' + text.source;
        continue;
      }
      const QByteArray source = text.source.toUtf8(), note = text.disambiguation.toUtf8();
      const QString shown = Str::T(Str::NotedText{source.constData(), note.isEmpty() ? nullptr : note.constData()});
      QString why;
      if (shown != e.translation) why = QStringLiteral("the program shows \"%1\"").arg(shown);
      else if (HasChinese(WithoutNames(shown, scan.names))) why = QStringLiteral("Chinese in the English");
      else if (Placeholders(shown) != Placeholders(text.source)) why = QStringLiteral("other arguments");
      else if (text.source.contains(QLatin1String("(&")) && !shown.contains(u'&'))
        why = QStringLiteral("no mnemonic");
      if (!why.isEmpty()) wrong << where + u' ' + text.source + QStringLiteral(": ") + why;
    }
    ExpectNone(missing);
    ExpectNone(unfinished);
    ExpectNone(wrong);
  }

  // Nothing in res/pelmora_en.ts that the program no longer has.
  void theTranslationsHoldNoTextsGone() {
    const SourceScan scan = ScanProgram();
    QString error;
    QStringList gone;
    for (const auto& [key, entry] : ReadTs(&error))
      if (!scan.texts.count(SourceText{key.first, key.second, {}})) gone << key.first;
    QCOMPARE(error, QString());
    ExpectNone(gone);
  }

  // The windows themselves, in the states that change their captions: under
  // English every caption, title, tooltip, accessible text, menu and list
  // header is English; in either language none is cut short.
  void windowsSpeakOneLanguageWhole_data() {
    QTest::addColumn<bool>("english");
    QTest::addColumn<bool>("switched");  // chosen while the window runs, or before it starts
    QTest::newRow("Chinese") << false << false;
    QTest::newRow("English from the start") << true << false;
    QTest::newRow("English chosen in the menu") << true << true;
  }
  void windowsSpeakOneLanguageWhole() {
    QFETCH(bool, english);
    QFETCH(bool, switched);
    if (english && !switched) InstallLanguage(UiLanguage::English);
    CTestWindow w;
    QVERIFY(w.Start());
    CPelmoraDlg& d = *w.dlg;
    if (switched) {
      QVERIFY(ChineseShown(&d, kBilingual).size() > 50);  // the walk sees the captions
      d.OnCommand(ID_LANGUAGE_ENGLISH);
      QCoreApplication::processEvents();
    }
    QCOMPARE(InstalledLanguage(), english ? UiLanguage::English : UiLanguage::Chinese);
    // Chinese where that is the language; English (nothing Chinese) where not.
    auto speaks = [&](QWidget* window) {
      if (english) ExpectNone(ChineseShown(window, kBilingual));
      ExpectNone(CaptionsCutShort(window));
    };
    // The port menu as it opens: the devices present, or a line saying there are none.
    emit qobject_cast<QMenu*>(d.MenuAction(ID_PORT_OTHER)->parent())->aboutToShow();
    speaks(&d);
    QCOMPARE(d.GetDlgItemText(1003), english ? QStringLiteral("Enable sliders") : Str::T(Str::kEnableSliders));
    // Live control on: the button's other caption.
    d.OnCommand(1003);
    QCOMPARE(d.GetDlgItemText(1003), english ? QStringLiteral("Lock sliders") : Str::T(Str::kLockSliders));
    speaks(&d);
    d.OnCommand(1003);

    CSetDlg set(&d);
    set.SetConfigPath(w.Path("config.ini"));
    set.show();
    QVERIFY(QTest::qWaitForWindowExposed(&set));
    QCOMPARE(set.m_listChannels->count(), 16);
    speaks(&set);
    set.close();
    CAboutDlg about(&d);
    speaks(&about);
    CPortPathDlg port(QStringLiteral("/dev/ttyUSB0"), &d);
    port.show();
    QVERIFY(QTest::qWaitForWindowExposed(&port));
    speaks(&port);
    port.close();

    // The timeline, with a line selected (its line under the lanes).
    d.OnCommand(1036);
    d.m_listRecords->SetSelectionMark(0);
    d.OnCommand(ID_TIMELINE);
    QVERIFY(d.m_timeline);
    QVERIFY(QTest::qWaitForWindowExposed(d.m_timeline));
    d.m_timeline->Poll();
    QVERIFY(!d.m_timeline->InfoLabel()->text().isEmpty());
    speaks(d.m_timeline);
  }
};

QTEST_MAIN(TestTranslations)
#include "tst_translations.moc"
