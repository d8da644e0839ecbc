/*
 * Connects the board connection's host interface to the dialog: marks for unsent channels go to a
 * board's writer, menu commands to the dialog's dispatcher.
 */
#include "link/BoardGlue.h"

#include "app/PelmoraDlg.h"
#include "link/BoardWriter.h"

namespace {

class CDialogBoardHost : public CBoardHost {
 public:
  // Keeps only a reference to the dialog, which must outlive this host.
  CDialogBoardHost(CPelmoraDlg& dlg, CBoardWriter* writer) : m_dlg(dlg), m_writer(writer) {}

  QWidget* Window() override { return &m_dlg; }
  void MarkNotSent(const QList<int>& channels) override { Writer()->MarkNotSent(channels); }
  void MarkAllNotSent() override { Writer()->MarkAllNotSent(); }
  QString ConfigPath() override { return m_dlg.m_strConfigPath; }
  void RunMenuCommand(const std::function<void()>& command) override {
    m_dlg.Dispatch(command, CPelmoraDlg::CmdSource::Menu);
  }

 private:
  // Resolved at each call, so a null writer follows the dialog's current one.
  CBoardWriter* Writer() const { return m_writer ? m_writer : m_dlg.m_writer; }
  CPelmoraDlg& m_dlg;
  CBoardWriter* m_writer;  // null: board 1's, the window's
};

}  // namespace

std::unique_ptr<CBoardHost> MakeBoardHost(CPelmoraDlg& dlg, CBoardWriter* writer) {
  return std::make_unique<CDialogBoardHost>(dlg, writer);
}
