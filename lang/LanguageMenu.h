// The menu "语言 / Language" of the main window: Chinese or English, applied
// at once and kept in config.ini for the next start (lang/LanguageMenu.cpp).
#pragma once

class CPelmoraDlg;
enum class UiLanguage;  // lang/Language.h

class CLanguageMenu {
 public:
  explicit CLanguageMenu(CPelmoraDlg& dlg) : m_dlg(dlg) {}
  void Build();  // before "关于", which stays the last menu
  void Update();  // the installed language checked
  void Choose(UiLanguage language);

 private:
  CPelmoraDlg& m_dlg;
};
