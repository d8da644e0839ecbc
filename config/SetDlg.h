// The channel settings dialog "通道设置": the operator picks one of the 16
// channels in the list and edits its name, lower limit, upper limit and
// centre, its mirror twin and the channel it follows (config/ChannelPairs.h;
// empty: none). Picking a channel reads it from config.ini; "修改" (or Enter)
// writes it back at once, or, when the twin or the link would make the pairs
// unusable, says why naming the channel and writes nothing. The dialog changes only the file, never the main
// window, and always ends with the cancel result ("关闭", Esc, close box).
#pragma once

#include "config/IniFile.h"

#include <QDialog>
#include <QString>
#include <map>

class QListWidget;
class QShowEvent;

class CSetDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CSetDlg(QWidget* parent = nullptr);

  // Points the dialog's own store at config.ini; call before the dialog shows.
  void SetConfigPath(const QString& path);

  // Runs once, when the dialog is first shown: fills the list with "通道1"
  // to "通道16", selects channel 1 and shows its settings.
  void OnInitDialog();
  // The list's selection changed: shows the selected channel's settings.
  void OnSelchangeChannelList();
  // "修改" or Enter: the form into the members (integer checks, no range
  // checks), then the four keys into the selected channel's section and its
  // twin and link into [镜像] and [联动], in one write.
  void OnModify();

  // true: controls to members, stopping at the first field that is not an
  // integer (message, focus and selection on it); false: members to controls.
  bool UpdateData(bool bSaveAndValidate = true);

  QWidget* GetDlgItem(int id) const;

  // Exchanged with the controls, in this order.
  QListWidget* m_listChannels = nullptr;  // list box 1034
  QString m_strName;                      // edit 1013
  int m_nMin = 0;                         // edit 1014
  int m_nMax = 0;                         // edit 1015
  int m_nCentre = 0;                      // edit 1016
  int m_nMirror = 0;                      // edit 1017, empty for 0 (none)
  int m_nLink = 0;                        // edit 1018, ±channel, empty for 0 (none)
  CIniFile m_iniFile;                     // the dialog's own store

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ReadChannel(const QString& section);
  void ReadPairs(int k);  // channel k's twin and link

  std::map<int, QWidget*> m_controls;
  bool m_bInitialised = false;
  int m_nShownRow = -1;  // the list row whose channel the form shows (and the list selects)
};
