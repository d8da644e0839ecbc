// What a window shows the operator, gathered for a check of its language:
// captions, titles, tooltips, accessible texts, menus and the lines and
// headers of its lists. What an edit holds is the operator's data, not a
// text of the program, and is left out.
#pragma once

#include "lang/Language.h"

#include <QString>
#include <QStringList>

class QWidget;

// A CJK character (ideographs, CJK punctuation, full-width forms).
bool HasChinese(const QString& text);

// Every text `root` and the widgets, menus and actions under it show, each as
// "where: text" (where: the control's id or class).
QStringList ShownTexts(QWidget* root);
// Those of them with a CJK character, leaving out the texts in `bilingual`
// (shown in both languages on purpose).
QStringList ChineseShown(QWidget* root, const QStringList& bilingual = {});

// A language for the length of a scope; Chinese, the program's default,
// after it. Windows hear of either change through posted events: run them
// (QCoreApplication::processEvents) before looking.
struct CLanguageScope {
  explicit CLanguageScope(UiLanguage language) { InstallLanguage(language); }
  ~CLanguageScope() { InstallLanguage(UiLanguage::Chinese); }
  CLanguageScope(const CLanguageScope&) = delete;
  CLanguageScope& operator=(const CLanguageScope&) = delete;
};
