// "从声音生成…": a mouth channel from a voice. The operator chooses the
// channel and its closed and open positions (default: its 中位 and 最大极限),
// the sound (the open medium, a separate voice file placed at a media time,
// or a lip-sync file), the span (the whole or the timeline's selected block),
// the sensitivity, the noise floor, the hold and the lead. 预览 shows the
// curve, and the path it would give the channel on the timeline, before
// anything is written; from then on every change of a setting shows it
// anew. 应用 hands it to the host as one pass; closing takes the proposal
// off the timeline. A sound is decoded, and a lip-sync file read and made
// into the curve, in the background, with its progress and a button that
// stops it; the dialog answers meanwhile. A sound that cannot be decoded or a
// file that is refused is said once, when its end comes; 预览 and 应用 try
// it again.
#pragma once

#include "sound/CuesReading.h"
#include "sound/MouthPass.h"
#include "sound/SoundDecoder.h"

#include <QDialog>

class CMediaLength;
class CMouthPreview;
class CSoundHost;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTimer;
class QSpinBox;

class CSoundDialog : public QDialog {
  Q_OBJECT
 public:
  CSoundDialog(CSoundHost& host, QWidget* parent);
  ~CSoundDialog() override;

  // The curve of the options as they stand, shown here and on the timeline;
  // false (and a message) when it cannot be made, false with no message
  // while the sound decodes (the result follows, ResultShown tells).
  bool Preview();
  // Preview, then the host's merge; closes on success. While the sound
  // decodes (or the lip-sync file is read), false: it applies when it is done.
  bool Apply();
  // A result is shown for the settings as they stand.
  bool ResultShown() const { return m_shown; }
  // A sound decodes or a lip-sync file is read.
  bool Decoding() const;
  // Stops decoding or reading: no result, nothing applied.
  void StopDecoding();
  void done(int r) override;  // the proposal leaves the timeline

  QComboBox* ChannelBox() const { return m_channel; }
  QSpinBox* ClosedBox() const { return m_closed; }
  QSpinBox* OpenBox() const { return m_open; }
  QRadioButton* VoiceFileChoice() const { return m_fromVoice; }
  QRadioButton* CuesFileChoice() const { return m_fromCues; }
  QLineEdit* FileEdit() const { return m_file; }
  QSpinBox* OffsetBox() const { return m_offset; }
  QRadioButton* SelectionChoice() const { return m_selection; }
  QSpinBox* LeadBox() const { return m_lead; }
  QSpinBox* HoldBox() const { return m_hold; }
  CMouthPreview* PreviewView() const { return m_preview; }
  QProgressBar* ProgressBar() const { return m_progress; }
  QPushButton* StopDecodingButton() const { return m_stopDecoding; }
  QLabel* Note() const { return m_note; }

 private:
  void ChannelChosen();
  void SourceChosen();
  void ChooseFile();
  enum class Outcome { Ready, Decoding, Reading, Failed };
  VoiceMouth::Options Options() const;
  Outcome Compute(MouthPass* pass, QString* why, bool retry);
  Outcome FromSound(const QString& path, int offset, bool retry, VoiceMouth::Curve* curve, QString* why);
  Outcome FromCues(const QString& path, int offset, bool retry, VoiceMouth::Curve* curve, QString* why);
  // The decoded sound of `path`, or nullptr while it decodes; `retry`: a
  // sound that failed is decoded again.
  const DecodedSound* Decoded(const QString& path, bool retry);
  void ShowWorking(bool reading);
  void Settled();  // the decoding or the reading ended
  void ShowProgress();  // the progress and the stop shown while anything works
  // Computes and shows the result; `loud`: a message when it fails.
  Outcome Refresh(bool loud, bool retry);
  bool ApplyNow(bool retry);
  void SettingChanged();
  void ShowNothing(const QString& note);

  CSoundHost& m_host;
  QComboBox* m_channel = nullptr;
  QSpinBox* m_closed = nullptr;
  QSpinBox* m_open = nullptr;
  QRadioButton* m_fromMedium = nullptr;
  QRadioButton* m_fromVoice = nullptr;
  QRadioButton* m_fromCues = nullptr;
  QLineEdit* m_file = nullptr;
  QPushButton* m_browse = nullptr;
  QSpinBox* m_offset = nullptr;
  QDoubleSpinBox* m_fps = nullptr;
  QRadioButton* m_whole = nullptr;
  QRadioButton* m_selection = nullptr;
  QSpinBox* m_sensitivity = nullptr;
  QSpinBox* m_floor = nullptr;
  QSpinBox* m_hold = nullptr;
  QSpinBox* m_lead = nullptr;
  CMouthPreview* m_preview = nullptr;
  QLabel* m_note = nullptr;
  QProgressBar* m_progress = nullptr;
  QPushButton* m_stopDecoding = nullptr;
  QTimer* m_refresh = nullptr;        // a setting changed: the result anew, shortly
  CSoundDecoding* m_decoding = nullptr;
  DecodedSound m_decoded;  // the last sound decoded, kept for the next preview
  QString m_decodedPath;
  CMediaLength* m_length = nullptr;  // of the medium, which bounds a lip-sync file
  CCuesReading* m_reading = nullptr;
  CuesCurve m_read;  // the last lip-sync file's curve, for m_readJob
  CuesJob m_readJob;
  bool m_haveRead = false;
  bool m_live = false;          // 预览 pressed: changes show at once
  bool m_shown = false;         // a result is shown, here and on the timeline
  bool m_applyWhenDecoded = false;
};
