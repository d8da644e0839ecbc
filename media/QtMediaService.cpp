// The media commands on Qt Multimedia: each Open makes a device with an id of
// its own; a command for an id that is not open (never opened, closed, or a
// file that could not be opened) does nothing and reads 0. The window's
// devices show a picture; the audio-only service's play the sound alone.
#include "media/MediaDevice.h"
#include "media/MediaService.h"
#include "res/StringsRobust.h"

#include <QFileInfo>
#include <map>

namespace {

class CQtMediaService : public CMediaService {
 public:
  explicit CQtMediaService(CMediaDevice::Picture picture) : m_picture(picture) {}
  ~CQtMediaService() override {
    for (auto& [id, device] : m_devices) delete device;
  }

  MCIDEVICEID Open(const QString& path) override {
    if (!QFileInfo(path).isFile()) {
      emit Error(0, Str::T(Str::kMediaNoFile));
      return 0;
    }
    const MCIDEVICEID id = m_nextId++;
    auto* device = new CMediaDevice(path, m_picture, this);
    device->onLength = [this, id](quint32 ms) { emit LengthKnown(id, ms); };
    device->onError = [this, id](const QString& why) { emit Error(id, why); };
    m_devices[id] = device;
    // A player may refuse the file as soon as it is given it.
    const QString early = device->EarlyError();
    if (!early.isEmpty()) emit Error(id, early);
    return id;
  }

  void SetTimeFormatMs(MCIDEVICEID) override {}  // positions are always milliseconds here

  quint32 StatusLength(MCIDEVICEID id) override {
    CMediaDevice* d = Find(id);
    return d ? d->Length() : 0;
  }

  quint32 StatusPosition(MCIDEVICEID id) override {
    CMediaDevice* d = Find(id);
    return d ? d->Position() : 0;
  }

  void Play(MCIDEVICEID id, qint64 fromMs, qint64 toMs) override {
    if (CMediaDevice* d = Find(id)) d->Play(fromMs, toMs);
  }

  void Pause(MCIDEVICEID id) override {
    if (CMediaDevice* d = Find(id)) d->Pause();
  }

  void Resume(MCIDEVICEID id) override {
    if (CMediaDevice* d = Find(id)) d->Resume();
  }

  bool SetMuted(MCIDEVICEID id, bool muted) override {
    CMediaDevice* d = Find(id);
    if (d) d->SetMuted(muted);
    return d != nullptr;
  }

  void Close(MCIDEVICEID id) override {
    auto it = m_devices.find(id);
    if (it == m_devices.end()) return;
    CMediaDevice* d = it->second;
    m_devices.erase(it);
    d->onLength = nullptr;
    d->onError = nullptr;
    d->Shut();
    d->deleteLater();  // the player may still be delivering a signal
  }

 private:
  CMediaDevice* Find(MCIDEVICEID id) const {
    auto it = m_devices.find(id);
    return it == m_devices.end() ? nullptr : it->second;
  }

  const CMediaDevice::Picture m_picture;
  std::map<MCIDEVICEID, CMediaDevice*> m_devices;
  MCIDEVICEID m_nextId = 1;
};

}  // namespace

std::unique_ptr<CMediaService> CreateQtMediaService() {
  return std::make_unique<CQtMediaService>(CMediaDevice::Picture::InAWindow);
}

std::unique_ptr<CMediaService> CreateAudioMediaService() {
  return std::make_unique<CQtMediaService>(CMediaDevice::Picture::None);
}
