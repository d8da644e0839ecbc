// The window's 演出 window: the show's items, each with its play button and
// the key that triggers it; the three stops; what plays, what follows and the
// next scheduled start; what the show said last (an item skipped, a key
// refused). It reaches the show only through its runner.
#pragma once

#include <QDialog>
#include <QStringList>

class CShowRunner;
class QLabel;
class QGridLayout;
class QPlainTextEdit;

class CShowPanel : public QDialog {
  Q_OBJECT
 public:
  CShowPanel(CShowRunner& runner, QWidget* parent = nullptr);

  // The show changed (opened, read again): the items are laid out afresh.
  void ShowItems();
  // The runner's status changed.
  void Refresh();
  void Say(const QString& text);
  // Key triggers refused (as the show file writes them): not shown beside their items.
  void SetRefusedKeys(const QStringList& keys) { m_refusedKeys = keys; }

 private:
  CShowRunner& m_runner;
  QGridLayout* m_items;
  QLabel* m_playing;
  QLabel* m_follows;
  QLabel* m_next;
  QPlainTextEdit* m_said;
  QStringList m_refusedKeys;
};
