// The menu "语言 / Language": Chinese or English, applied at once to every
// caption, menu, list header, tooltip and accessible text of the window (and
// to every message and dialog from then on), and kept in config.ini for the
// next start. Its caption and its items read the same in both languages.
#include "lang/LanguageMenu.h"

#include "app/PelmoraDlg.h"

#include "app/UiSeam.h"
#include "lang/Language.h"
#include "res/StringsLang.h"
#include "res/Templates.h"

#include <QAction>
#include <QActionGroup>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>

void CLanguageMenu::Build() {
  // Before "关于", which stays the last menu.
  QAction* about = m_dlg.MenuAction(ID_APP_ABOUT);
  QAction* before = about && about->parent() ? qobject_cast<QMenu*>(about->parent())->menuAction() : nullptr;
  auto* menu = new QMenu(Str::Name(Str::kLanguageMenu), m_dlg.m_menuBar);
  m_dlg.m_menuBar->insertMenu(before, menu);
  auto* group = new QActionGroup(menu);
  group->setExclusive(true);
  const std::pair<int, const char*> items[] = {{ID_LANGUAGE_CHINESE, Str::kLanguageChinese},
                                               {ID_LANGUAGE_ENGLISH, Str::kLanguageEnglish}};
  for (const auto& [id, name] : items) {
    QAction* a = menu->addAction(Str::Name(name));
    a->setCheckable(true);
    a->setData(id);
    group->addAction(a);
    m_dlg.m_menuActions[id] = a;
  }
  Update();
}

void CLanguageMenu::Update() {
  const bool english = InstalledLanguage() == UiLanguage::English;
  if (QAction* a = m_dlg.MenuAction(ID_LANGUAGE_CHINESE)) a->setChecked(!english);
  if (QAction* a = m_dlg.MenuAction(ID_LANGUAGE_ENGLISH)) a->setChecked(english);
}

void CLanguageMenu::Choose(UiLanguage language) {
  if (language != InstalledLanguage()) {
    InstallLanguage(language);
    // The windows hear of it through a posted LanguageChange; this one's
    // captions change now, before anything else is shown.
    m_dlg.SetCaptions();
  }
  Update();
  // Kept even when it is the language shown already: the operator's choice
  // now outranks the locale.
  const QString why = StoreLanguage(m_dlg.m_strConfigPath, language);
  if (!why.isEmpty())
    Ui().MessageBox(&m_dlg, Str::T(Str::kLanguageNotSaved).arg(why), MsgButtons::Ok, MsgIcon::Warning);
}

void CPelmoraDlg::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange && m_listRecords) SetCaptions();  // once the controls exist
  QDialog::changeEvent(event);
}
