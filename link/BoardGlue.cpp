#include "link/BoardGlue.h"

#include "app/PelmoraDlg.h"
#include "link/BoardWriter.h"

namespace {

class CDialogBoardHost : public CBoardHost {
 public:
  explicit CDialogBoardHost(CPelmoraDlg& dlg) : m_dlg(dlg) {}

  QWidget* Window() override { return &m_dlg; }
  void MarkNotSent(const QList<int>& channels) override { m_dlg.m_writer->MarkNotSent(channels); }
  void MarkAllNotSent() override { m_dlg.m_writer->MarkAllNotSent(); }
  QString ConfigPath() override { return m_dlg.m_strConfigPath; }
  void RunMenuCommand(const std::function<void()>& command) override {
    m_dlg.Dispatch(command, CPelmoraDlg::CmdSource::Menu);
  }

 private:
  CPelmoraDlg& m_dlg;
};

}  // namespace

std::unique_ptr<CBoardHost> MakeBoardHost(CPelmoraDlg& dlg) { return std::make_unique<CDialogBoardHost>(dlg); }
