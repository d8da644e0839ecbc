// "从声音生成…": a mouth channel from a voice. The operator chooses the
// channel and its closed and open positions (default: its 中位 and 最大极限),
// the sound (the open medium, a separate voice file placed at a media time,
// or a lip-sync file), the span (the whole or the timeline's selected block),
// the sensitivity, the noise floor, the hold and the lead. 预览 shows the
// curve before anything is written; 应用 hands it to the host as one pass.
#pragma once

#include "sound/MouthPass.h"
#include "sound/SoundDecoder.h"

#include <QDialog>

class CMouthPreview;
class CSoundHost;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

class CSoundDialog : public QDialog {
  Q_OBJECT
 public:
  CSoundDialog(CSoundHost& host, QWidget* parent);

  // The curve of the options as they stand; false (and a message) when it
  // cannot be made.
  bool Preview();
  // Preview, then the host's merge; closes on success.
  bool Apply();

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

 private:
  void ChannelChosen();
  void SourceChosen();
  void ChooseFile();
  bool Compute(MouthPass* pass, QString* why);
  const DecodedSound& Decoded(const QString& path);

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
  DecodedSound m_decoded;  // the last sound decoded, kept for the next preview
  QString m_decodedPath;
};
