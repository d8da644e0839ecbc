// Prints what motion from the sound costs: the mouth channel of a 3-minute
// voice (espeak-ng, mp3 at 128 kb/s: decode, analyse, reduce) and the beats of
// a 5-minute song (sox: clicks at 120 BPM over a chord, mp3: decode at
// BeatFinder::kRate, aubio). Targets: the mouth within 2 s, the beats within 3 s.
// The machine is shared: besides wall time each whole is given in CPU time of
// the process (every thread, the media framework's decoding ones included).
// Run: build/bench/bench_sound
#include "BenchSupport.h"
#include "sound/BeatFinder.h"
#include "sound/MouthPass.h"
#include "sound/SoundDecoder.h"
#include "sound/VoiceMouth.h"
#include "support/SoundMedia.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <ctime>

namespace {
double ProcessCpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}
bool Mp3(const QString& wav, const QString& mp3) {
  QProcess p;
  p.start(QStringLiteral("ffmpeg"), {"-loglevel", "error", "-y", "-i", wav, "-c:a", "libmp3lame", "-b:a", "128k", mp3});
  return p.waitForFinished(300000) && p.exitCode() == 0;
}
}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTemporaryDir dir;
  if (!HaveSox() || !HaveEspeak()) {
    std::printf("sox and espeak-ng make the sounds: sudo apt-get install sox espeak-ng ffmpeg\n");
    return 1;
  }
  // A 3-minute voice: a spoken paragraph, repeated.
  const QString phrase = dir.filePath("phrase.wav"), voiceWav = dir.filePath("voice.wav"), voice = dir.filePath("voice.mp3");
  MakeVoice(phrase, QStringLiteral("Good evening, and welcome to the haunted mansion. Please keep your hands inside "
                                   "the car at all times. Mind the step, and do not feed the ghosts."));
  Sox({phrase, voiceWav, "repeat", "30", "trim", "0", "180"});
  // A 5-minute song: clicks at 120 BPM over a chord.
  const QString clicks = dir.filePath("clicks.wav"), chord = dir.filePath("chord.wav"), songWav = dir.filePath("song.wav"),
                song = dir.filePath("song.mp3");
  MakeClicks(clicks, 120, 250, 300000);
  Sox({"-n", "-r", "44100", "-c", "1", "-b", "16", chord, "synth", "300", "sine", "220", "sine", "277", "gain", "-20"});
  Sox({"-m", clicks, chord, songWav});
  if (!Mp3(voiceWav, voice) || !Mp3(songWav, song)) {
    std::printf("the media could not be made\n");
    return 1;
  }

  Figures decodeVoice, analyse, pass, mouth;
  size_t frames = 0, rows = 0;
  double cpu = ProcessCpuMs();
  for (int run = 0; run < 3; ++run) {
    DecodedSound s;
    VoiceMouth::Curve c;
    mouth.Time([&] {
      decodeVoice.Time([&] { s = DecodeMono(voice, VoiceMouth::kSampleRate); });
      analyse.Time([&] { c = VoiceMouth::Analyse(s.samples, s.rate, 0, VoiceMouth::Options()); });
      pass.Time([&] { rows = ReduceMotion(PathOf(PassOf(c, 0))).rows.size(); });
    });
    frames = c.positions.size();
  }
  std::printf("voice: %.1f s, %zu frames of 20 ms, %zu rows\n", frames * 0.02, frames, rows);
  Print("mouth: decode the voice", decodeVoice, 0);
  Print("mouth: analyse", analyse, 0);
  Print("mouth: reduce to rows", pass, 0);
  Print("mouth of a 3-minute voice, in all", mouth, 2000);
  std::printf("%-46s mean   %8.2f ms of CPU\n", "mouth of a 3-minute voice, in all", (ProcessCpuMs() - cpu) / 3);

  Figures decodeSong, track, beats;
  BeatFinder::Result r;
  cpu = ProcessCpuMs();
  for (int run = 0; run < 3; ++run) {
    beats.Time([&] {
      DecodedSound s;
      decodeSong.Time([&] { s = DecodeMono(song, BeatFinder::kRate); });
      track.Time([&] { r = BeatFinder::Find(s.samples); });
    });
  }
  std::printf("song: %s, %.2f BPM, first beat %d ms (made: 120 BPM from 250 ms)\n", r.Steady() ? "steady" : "refused",
              r.bpm, r.firstBeatMs);
  Print("beats: decode the song", decodeSong, 0);
  Print("beats: aubio and the fit", track, 0);
  Print("beats of a 5-minute song, in all", beats, 3000);
  std::printf("%-46s mean   %8.2f ms of CPU\n", "beats of a 5-minute song, in all", (ProcessCpuMs() - cpu) / 3);
  return 0;
}
