// The main window's face: template 102 converted from dialog units with the
// dialog font's metrics, and menu 137 above it; and the one place that sets
// every caption again in the language installed now.
#include "app/PelmoraDlg.h"
#include "app/BoardSelector.h"

#include "app/Captions.h"
#include "app/DialogUnits.h"
#include "app/FitArea.h"
#include "lang/Language.h"
#include "lang/LanguageMenu.h"
#include "res/Strings.h"
#include "res/StringsFit.h"
#include "res/Templates.h"
#include "sequence/RecordList.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

void CPelmoraDlg::BuildControls() {
  const DialogTemplate& t = MainDialogTemplate();
  // Replaced at start-up by the sequence file's path.
  SetCaption(this, t.caption, CaptionRole::WindowTitle);
  // A dialog with caption, system menu and minimise box; not resizable.
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  setFont(DialogFont(t));
  const DialogBaseUnits base = BaseUnitsFor(font());

  m_menuBar = new QMenuBar(this);
  m_client = new QWidget(this);
  m_client->setFixedSize(DluToPixels(base, 0, 0, t.cx, t.cy).size());
  m_controls = BuildTemplateControls(m_client, t, base);
  // The client scrolls only on a screen too small for it; the window's size
  // is set by the area once the menu is built (BuildMenu) and again when shown.
  auto* area = new CFitArea(this, m_menuBar, m_client);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->setMenuBar(m_menuBar);
  layout->addWidget(area);

  for (int k = 1; k <= 16; ++k) m_sliderCh[size_t(k - 1)] = qobject_cast<QSlider*>(GetDlgItem(ChannelSliderId(k)));
  m_sliderInterval = qobject_cast<QSlider*>(GetDlgItem(1059));
  m_sliderMedia = qobject_cast<QSlider*>(GetDlgItem(1060));
  m_btnPlay = qobject_cast<QPushButton*>(GetDlgItem(1112));
  m_listRecords = qobject_cast<CRecordList*>(GetDlgItem(1034));
  // The channel sliders start at 0..0 until the settings give their ranges;
  // the interval slider's range is set at the end of start-up.
  for (QSlider* s : m_sliderCh) s->setRange(0, 0);
  m_sliderInterval->setRange(0, 100);
  m_sliderMedia->setRange(0, 0);
  // Labels that show a value are named by that value (a QLabel's accessible
  // name is its text while none is set); what the value means is their
  // description.
  for (int i = 0; i < 13; ++i)
    SetCaption(GetDlgItem(kAngleDiffIds[i]), Str::kAngleDiffMeaning, CaptionRole::AccessibleDescription,
               {QString::number(i + 1)});
  SetCaption(GetDlgItem(1115), Str::kMediaTimeMeaning, CaptionRole::AccessibleDescription);
  SetCaption(GetDlgItem(1118), Str::kMediaFileMeaning, CaptionRole::AccessibleDescription);
}

void CPelmoraDlg::BuildMenu() {
  for (const MenuTemplate& m : MainMenuTemplate()) {
    QMenu* menu = m_menuBar->addMenu(QString());
    SetCaption(menu, m.caption);
    for (const MenuItemTemplate& item : m.items) {
      if (!item.caption) {
        menu->addSeparator();
        continue;
      }
      QAction* a = menu->addAction(QString());
      SetCaption(a, item.caption);
      a->setData(item.id);
      m_menuActions[item.id] = a;
    }
  }
  m_language->Build();
  // The menu bar's height is known now: the window takes its size.
  if (auto* area = findChild<CFitArea*>()) area->Fit();
}

void CPelmoraDlg::SetCaptions() {
  // Every caption that keeps its source: the controls' captions, tooltips and
  // accessible texts, the menus, and those of any window of the program's
  // own under this one.
  RetranslateCaptions(this);
  // Plain labels take their new captions' widths.
  FitTemplateLabels(m_client);
  // The record list's own columns; the channels' are named in config.ini.
  m_listRecords->SetColumnTitle(0, Str::T(Str::kColumnNumber));
  m_listRecords->SetColumnTitle(1, Str::T(Str::kColumnTime));
  // Default channel names, above the sliders and over the columns.
  for (int k = 1; k <= 16; ++k) {
    const size_t i = size_t(k - 1);
    m_listRecords->SetColumnTitle(k + 1, ShownChannelName(k, m_strColumnNames[i]));
    m_strNameCh[i] = ShownChannelName(k, m_strLabelNames[i]);
    SetDlgItemText(ChannelLabelId(k), m_strNameCh[i]);
  }
  if (m_otherBoards) ShowBoardCaptions(*this);  // another board shown: its names; the menu names it
  // A value label that shows a text of the program, not data.
  if (!m_bMediaOpened) {
    m_strMediaName = Str::T(Str::kNoMedia);
    SetDlgItemText(1118, m_strMediaName);
  }
  m_language->Update();
}
