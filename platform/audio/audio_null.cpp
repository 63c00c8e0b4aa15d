// The null backend: no device, no mixing. Voices play until a stop, an end, or a test says they
// played out; streams keep a position that only seeks move. Everything asked is logged.
#include "platform/audio/audio_null.h"

#include <vector>

#include "platform/audio/audio_internal.h"

namespace {

// Stands in for a sound device by keeping a few flags per voice and stream, so status questions
// can be answered without audio. AudioNull_Install stores the options and selects this backend,
// which AIL_startup then creates. The finish calls set a flag that the front end sees the next
// time it asks for a status. Options and log are globals outside the backend object, so they
// outlast a shutdown.
AudioNullOptions g_Options;
std::vector<std::string> g_Log;

struct NullVoice {
  bool finished = false;
};
struct NullStream {
  bool started = false;
  bool paused = false;
  bool finished = false;
};

class NullBackend final : public AudioBackend {
 public:
  bool OpenDevice(const AudioWaveFormat& format, int kind, std::string* description) override {
    // An empty function refuses nothing. The description is written on success only.
    if (g_Options.refuseOutput && g_Options.refuseOutput(format, kind)) return false;
    *description = (kind == 0 && !g_Options.firstKindDescription.empty())
                       ? g_Options.firstKindDescription
                       : g_Options.description;
    return true;
  }
  void CloseDevice() override {}
  bool Open3D(const AudioProvider&) override { return !g_Options.refuse3D; }
  void Close3D() override {}

  void CreateVoice(AudioSample* s) override { s->backend = new NullVoice; }
  void DestroyVoice(AudioSample* s) override {
    delete static_cast<NullVoice*>(s->backend);
    s->backend = nullptr;
  }
  // Clearing the flag here, in Start and in End keeps an earlier finish from ending the next
  // playback at once.
  void Attach(AudioSample* s) override { Voice(s)->finished = false; }
  void Start(AudioSample* s) override { Voice(s)->finished = false; }
  void Pause(AudioSample*) override {}
  void Resume(AudioSample*) override {}
  void End(AudioSample* s) override { Voice(s)->finished = false; }
  void Update(AudioSample*) override {}
  // Reading the flag also clears it, so one AudioNull_FinishSample ends one playback. Refresh
  // stores the result as kAudioDone.
  bool Finished(AudioSample* s) override {
    const bool f = Voice(s)->finished;
    Voice(s)->finished = false;
    return f;
  }
  void UpdateListener(const Audio3DObject&) override {}

  bool OpenStream(AudioStream* st) override {
    st->backend = new NullStream;
    st->lengthMs = 0;
    return true;
  }
  void CloseStream(AudioStream* st) override {
    delete static_cast<NullStream*>(st->backend);
    st->backend = nullptr;
  }
  // The position is left alone, so a start after a seek still reports the place that was sought.
  void StartStream(AudioStream* st) override {
    NullStream* n = Stream(st);
    n->started = true;
    n->paused = false;
    n->finished = false;
  }
  void PauseStream(AudioStream* st, bool pause) override { Stream(st)->paused = pause; }
  void SeekStream(AudioStream* st, int32_t ms) override { st->positionMs = ms; }
  void UpdateStream(AudioStream*) override {}
  int32_t StreamPosition(AudioStream* st) override { return st->positionMs; }
  int StreamStatus(AudioStream* st) override {
    const NullStream* n = Stream(st);
    // Finished and not yet started both count as done, and this comes before the pause test:
    // pausing a stream that was not started still reports kAudioDone.
    if (n->finished || !n->started) return kAudioDone;
    return n->paused ? kAudioStopped : kAudioPlaying;
  }

  static NullVoice* Voice(AudioSample* s) { return static_cast<NullVoice*>(s->backend); }
  static NullStream* Stream(AudioStream* st) { return static_cast<NullStream*>(st->backend); }
};

}  // namespace

std::unique_ptr<AudioBackend> Audio_MakeNullBackend() { return std::make_unique<NullBackend>(); }

void AudioNull_Record(const std::string& line) { g_Log.push_back(line); }

// Call it before AIL_startup, which reads the backend choice only when it starts the layer.
void AudioNull_Install(const AudioNullOptions& options) {
  g_Options = options;
  g_Log.clear();
  Audio_UseBackend(AudioBackendKind::kNull);
}

AudioNullOptions& AudioNull_Options() { return g_Options; }
const std::vector<std::string>& AudioNull_Log() { return g_Log; }
void AudioNull_ClearLog() { g_Log.clear(); }

int AudioNull_Count(const std::string& prefix) {
  int n = 0;
  for (const std::string& line : g_Log) {
    // A plain text prefix: "AIL_start_sample 1" also counts the line "AIL_start_sample 12".
    if (line.compare(0, prefix.size(), prefix) == 0) ++n;
  }
  return n;
}

void AudioNull_FinishSample(AudioSample* s) {
  // The Audio_IsNull test protects the cast, since under OpenAL the same pointer leads to a
  // different structure.
  if (s != nullptr && s->backend != nullptr && Audio_IsNull()) {
    static_cast<NullVoice*>(s->backend)->finished = true;
  }
}

void AudioNull_FinishStream(AudioStream* st) {
  if (st != nullptr && st->backend != nullptr && Audio_IsNull()) {
    static_cast<NullStream*>(st->backend)->finished = true;
  }
}
