/*
 * Translates between OSC datagrams and the remote control's own types with liblo, keeping nothing
 * between calls. DecodeOscCommand has liblo take the datagram apart, then matches path and type
 * tags together; whatever matches no branch stays Kind::None. EncodeOscStatus goes the other way,
 * adding the arguments in the fixed order a receiver reads them by.
 */
#include "remote/OscCommand.h"

#include <lo/lo.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace {

// Frees the message on every way out, the early returns of DecodeOscCommand included.
struct MessageFree {
  void operator()(lo_message m) const { lo_message_free(m); }
};
using Message = std::unique_ptr<std::remove_pointer_t<lo_message>, MessageFree>;

bool WholeNumber(double v, int* out) {
  // The range is checked before the cast, as converting a double an int cannot hold is undefined;
  // 3.0 gives 3, 2.5 gives false and leaves *out alone.
  if (!std::isfinite(v) || v != std::floor(v) || v < std::numeric_limits<int>::min() ||
      v > std::numeric_limits<int>::max())
    return false;
  *out = int(v);
  return true;
}

}  // namespace

OscCommand DecodeOscCommand(const QByteArray& datagram) {
  // liblo reads from a buffer of its own; a message is a multiple of 4 bytes.
  if (datagram.isEmpty() || datagram.size() % 4 != 0 || datagram.startsWith('#')) return {};
  QByteArray bytes = datagram;
  int result = 0;
  Message message(lo_message_deserialise(bytes.data(), size_t(bytes.size()), &result));
  if (!message || result != 0) return {};
  // The path is read from the raw bytes; the message object gives the type tags and arguments.
  const QByteArray path(lo_get_path(bytes.data(), bytes.size()));
  const char* types = lo_message_get_types(message.get());
  const QByteArray typeTags(types ? types : "");
  // Points into the message, and is read only in branches whose type tags show that a first
  // argument is there.
  lo_arg** argv = lo_message_get_argv(message.get());
  OscCommand command;
  if (path == "/pelmora/play" && typeTags.isEmpty()) {
    command.kind = OscCommand::Kind::Play;
  } else if (path == "/pelmora/stop" && typeTags.isEmpty()) {
    command.kind = OscCommand::Kind::Stop;
  } else if (path == "/pelmora/home" && typeTags.isEmpty()) {
    command.kind = OscCommand::Kind::Home;
  } else if (path == "/pelmora/estop" && typeTags.isEmpty()) {
    command.kind = OscCommand::Kind::EmergencyStop;
  } else if (path == "/pelmora/status" && typeTags.isEmpty()) {
    command.kind = OscCommand::Kind::Status;
  } else if (path == "/pelmora/show/stop" && typeTags == "s") {
    command.kind = OscCommand::Kind::ShowStop;
    command.text = QString::fromUtf8(&argv[0]->s);
  } else if (path == "/pelmora/show/status" && typeTags.isEmpty()) {
    command.kind = OscCommand::Kind::ShowStatus;
  } else if (typeTags.isEmpty() && path.startsWith('/') && path != "/pelmora/line" &&
             !path.startsWith("/pelmora/show/")) {
    // A bare /cue/1 ends here with its path as text. /pelmora/line without a number and unknown
    // /pelmora/show/ paths are kept out, so a faulty command is no trigger.
    command.kind = OscCommand::Kind::Address;
    command.text = QString::fromUtf8(path);
  } else if (path == "/pelmora/line" && typeTags.size() == 1) {
    int line = 0;
    const char t = typeTags[0];
    const bool ok = t == 'i'   ? (line = argv[0]->i, true)
                    : t == 'f' ? WholeNumber(argv[0]->f, &line)
                    : t == 'd' ? WholeNumber(argv[0]->d, &line)
                               : false;
    if (ok) {
      // Zero and negative numbers pass too; the range is left to SelectLine.
      command.kind = OscCommand::Kind::Line;
      command.line = line;
    }
  }
  return command;
}

QByteArray EncodeOscStatus(const RemoteStatus& status) {
  Message message(lo_message_new());
  lo_message_add_int32(message.get(), status.playing ? 1 : 0);
  lo_message_add_int32(message.get(), status.line);
  lo_message_add_int32(message.get(), status.rows);
  // OSC's i is 32 bits: 3000000000 ms is sent as 2147483647 instead of wrapping.
  lo_message_add_int32(message.get(), int32_t(std::clamp<qint64>(status.mediaMs, 0, INT32_MAX)));
  if (status.sync) {
    // Following a master: as /api/status's sync object has it.
    const RemoteStatus::Sync& sync = *status.sync;
    lo_message_add_string(message.get(), sync.following.toUtf8().constData());
    // The lower bound is -1 here, so a -1 goes out as it is, distinct from 0.
    lo_message_add_int32(message.get(), int32_t(std::clamp<qint64>(sync.lastPacketAgeMs, -1, INT32_MAX)));
    lo_message_add_float(message.get(), float(sync.offsetMs));
    lo_message_add_string(message.get(), sync.slewing ? "slewing" : "in step");
    lo_message_add_int32(message.get(), int32_t(std::clamp<qint64>(sync.taken, 0, INT32_MAX)));
    lo_message_add_int32(message.get(), int32_t(std::clamp<qint64>(sync.dropped, 0, INT32_MAX)));
  }
  static const char kPath[] = "/pelmora/status";
  QByteArray out(qsizetype(lo_message_length(message.get(), kPath)), '\0');
  size_t size = size_t(out.size());
  lo_message_serialise(message.get(), kPath, out.data(), &size);
  out.resize(qsizetype(size));
  return out;
}
