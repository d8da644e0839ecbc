// STUB: replaced by the media player.
#include "app/PelmoraDlg.h"
#include "media/MediaService.h"
// Lets the dialog link without a player: the factory hands back null, the status query reads 0 and
// the other media commands do nothing.
std::unique_ptr<CMediaService> CreateQtMediaService() { return nullptr; }
void CPelmoraDlg::OpenAndPlayMedia() {}
quint32 CPelmoraDlg::QueryMediaStatus(int) { return 0; }
void CPelmoraDlg::OnMediaPlayPause() {}
void CPelmoraDlg::OnMediaOpen() {}
void CPelmoraDlg::OnMediaStop() {}
void CPelmoraDlg::OnMediaJump() {}
void CPelmoraDlg::OnMediaTick() {}
void CPelmoraDlg::OnMediaLengthKnown(MCIDEVICEID, quint32) {}
