// Captions that follow the language. A caption is set from its source text
// (Chinese, declared with QT_TRANSLATE_NOOP("Pelmora", "…")) and the widget
// or action keeps that source; RetranslateCaptions puts every kept source
// under a window into the language installed now. So a language chosen while
// the program runs reaches every caption, whatever state set it (a button that
// says "停止" while playback runs says "Stop" after the switch, not "Auto
// play").
//
// Data is set with the plain setters (setText, SetDlgItemText), which keep no
// source: channel names from config.ini, paths, values. A plain setter on a
// widget that had a caption replaces it for good: SetDlgItemText forgets the
// source (ForgetCaption) so that a later switch cannot bring the caption back.
#pragma once

#include <QString>
#include <QStringList>

class QObject;

enum class CaptionRole {
  Text,                   // a label's or a button's text, a frame's title, a menu's title, an action's text
  WindowTitle,            // a window's title
  ToolTip,                // a widget's or an action's tooltip
  AccessibleName,         // a widget's accessible name
  AccessibleDescription,  // a widget's accessible description
};

// Sets `role` of `target` to the language's text of `source`, each of `args`
// put in with QString::arg in turn, and keeps the source for later switches.
void SetCaption(QObject* target, const char* source, CaptionRole role = CaptionRole::Text,
                const QStringList& args = {});
void ForgetCaption(QObject* target, CaptionRole role = CaptionRole::Text);
// The source kept for `role` of `target`, empty when none.
QByteArray CaptionSource(const QObject* target, CaptionRole role = CaptionRole::Text);

// Sets every caption kept by `root` and the objects under it again, in the
// language installed now.
void RetranslateCaptions(QObject* root);
