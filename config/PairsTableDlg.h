// "镜像与联动表": every channel's mirror twin and link in one table, a row per
// channel (the centre-line channels marked "中线" in the twin column), written
// to config.ini once, after one confirmation. A twin chosen on one row shows
// on its twin's row at once. A set that would be unusable (a channel in two
// pairs, a link to a linked channel) is refused whole at 写入, naming the
// first fault, and nothing is written.
#pragma once

#include "config/ChannelPairs.h"
#include "config/IniFile.h"

#include <QDialog>
#include <QString>

class QComboBox;
class QTableWidget;

class CPairsTableDlg : public QDialog {
  Q_OBJECT
 public:
  CPairsTableDlg(const QString& configPath, QWidget* parent = nullptr);

  QTableWidget* Table() const { return m_table; }
  QComboBox* MirrorBox(int k) const;  // k = 1..16
  QComboBox* LinkBox(int k) const;
  // 写入: asks once, then writes every changed key in one replacement of
  // the file. True when the file holds the table.
  bool Write();
  const ChannelPairs& Pairs() const { return m_pairs; }

 private:
  void Fill();  // the table from m_pairs
  void MirrorChosen(int k);
  void LinkChosen(int k);

  CIniFile m_ini;
  ChannelPairs m_pairs;
  QTableWidget* m_table = nullptr;
  bool m_filling = false;
};
