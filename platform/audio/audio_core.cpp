// The layer's calls: they keep each voice's and stream's settings and hand them to the backend
// in force.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <list>
#include <string>

#include "platform/archive/path_resolver.h"
#include "platform/audio/audio_internal.h"
#include "platform/audio/audio_null.h"

namespace {

// Turns the AIL_ calls into settings on voice and stream records plus calls to the backend chosen
// at startup. AIL_startup creates that backend, AIL_waveOutOpen opens the one output, and voices,
// the 3D provider and streams follow, since their calls check for those earlier objects. 2D and 3D
// voices share one record type and one set of helpers, which move the status, tell the backend and
// log the change through Record. The state is global, and AIL_shutdown frees the voices, streams
// and driver that were handed out.
struct Layer {
  AudioBackendKind wanted = AudioBackendKind::kFromEnvironment;
  std::unique_ptr<AudioBackend> backend;
  bool nullBackend = false;
  bool started = false;
  int preferences[32] = {};
  AudioDriver* driver = nullptr;
  std::list<AudioSample> voices;  // stable addresses
  Audio3DObject listener;
  bool listenerOpen = false;
  bool provider3DOpen = false;
  std::list<AudioStream> streams;
  // The number the next voice of each kind gets. The two count separately, so the first 2D voice
  // and the first 3D voice are both number 0.
  int voices2D = 0;
  int voices3D = 0;
};

Layer g_Layer;

// Callers receive the addresses of these entries. The order matters: hiding a provider shortens
// the enumeration by one, which drops the second entry.
AudioProvider g_Providers[2] = {{"Stereo Panning", false},
                                {"Miles Fast 2D Positional Audio", false}};

std::string Fmt(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Text past 255 characters is cut, since vsnprintf stops at the buffer's size and still ends the
// string.
std::string Fmt(const char* format, ...) {
  char text[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}

// Lines are kept only while the null backend is in force; with OpenAL the calls leave no log.
void Record(const std::string& line) {
  if (g_Layer.nullBackend) AudioNull_Record(line);
}

int VoiceNumber(const AudioSample* s) { return s->index; }

// Guard for the voice calls: with a null handle, or while no backend exists, they do nothing or
// return 0.
bool Alive(AudioSample* s) { return s != nullptr && g_Layer.backend != nullptr; }

// Brings a playing voice's status up to date with what the backend played.
void Refresh(AudioSample* s) {
  // A backend does not report the end of a sound by itself, so the status is corrected when
  // somebody asks. Stopped voices are not checked, and a voice already marked done is not asked
  // again.
  if (s->status == kAudioPlaying && g_Layer.backend->Finished(s)) s->status = kAudioDone;
}

// Streams and voices go before the device, because the OpenAL backend can delete its sources and
// buffers only while the device is open. Each record is still in its list when the backend
// releases its own data. Every voice, stream and driver pointer handed out earlier is invalid
// afterwards.
void ReleaseEverything() {
  if (g_Layer.backend == nullptr) return;
  for (AudioStream& st : g_Layer.streams) g_Layer.backend->CloseStream(&st);
  g_Layer.streams.clear();
  for (AudioSample& s : g_Layer.voices) g_Layer.backend->DestroyVoice(&s);
  g_Layer.voices.clear();
  if (g_Layer.provider3DOpen) g_Layer.backend->Close3D();
  g_Layer.provider3DOpen = false;
  g_Layer.listenerOpen = false;
  if (g_Layer.driver != nullptr) {
    g_Layer.backend->CloseDevice();
    delete g_Layer.driver;
    g_Layer.driver = nullptr;
  }
  for (AudioProvider& p : g_Providers) p.open = false;
  g_Layer.voices2D = g_Layer.voices3D = 0;
}

}  // namespace

// Takes effect at the next AIL_startup that really starts the layer; a backend already running is
// not exchanged.
void Audio_UseBackend(AudioBackendKind kind) { g_Layer.wanted = kind; }
bool Audio_IsNull() { return g_Layer.nullBackend; }

// Linear scale shared by voices and streams: 51 gives 0.2, and 300 is first clamped to 255 and
// gives 1.0.
float Audio_VolumeToGain(int volume) {
  return static_cast<float>(std::clamp(volume, 0, 255)) / 255.0f;
}

void AIL_set_redist_directory(const char* folder) {
  Record(Fmt("AIL_set_redist_directory %s", folder ? folder : ""));
}

// Returns 1 also when the layer is already started, and then changes nothing. An explicit
// Audio_UseBackend choice wins over the ZW_AUDIO variable, which selects the null backend only
// when it is exactly "null".
int AIL_startup() {
  if (g_Layer.started) return 1;
  AudioBackendKind kind = g_Layer.wanted;
  if (kind == AudioBackendKind::kFromEnvironment) {
    const char* env = std::getenv("ZW_AUDIO");
    kind = (env != nullptr && std::strcmp(env, "null") == 0) ? AudioBackendKind::kNull
                                                             : AudioBackendKind::kOpenAL;
  }
  // Set before the Record call below, which tests this flag.
  g_Layer.nullBackend = kind == AudioBackendKind::kNull;
  g_Layer.backend = g_Layer.nullBackend ? Audio_MakeNullBackend() : Audio_MakeOpenALBackend();
  // Preferences start from 0 at every startup, so a value set before AIL_startup is lost. Set them
  // between AIL_startup and AIL_waveOutOpen.
  std::fill(std::begin(g_Layer.preferences), std::end(g_Layer.preferences), 0);
  g_Layer.started = true;
  Record("AIL_startup");
  return 1;
}

// The nullBackend flag stays as it was, so Audio_IsNull still answers for the last run and the
// null log remains readable.
void AIL_shutdown() {
  if (!g_Layer.started) return;
  Record("AIL_shutdown");
  ReleaseEverything();
  g_Layer.backend.reset();
  g_Layer.started = false;
}

// Returns the previous value so that a caller can restore it. A number outside 0 to 31 is ignored
// and gives 0, which looks the same as an old value of 0.
int AIL_set_preference(int number, int value) {
  if (number < 0 || number >= 32) return 0;
  const int old = g_Layer.preferences[number];
  g_Layer.preferences[number] = value;
  Record(Fmt("AIL_set_preference %d %d", number, value));
  return old;
}

int AIL_get_preference(int number) {
  return (number >= 0 && number < 32) ? g_Layer.preferences[number] : 0;
}

int AIL_waveOutOpen(AudioDriver** driver, void*, int device, const AudioWaveFormat* format) {
  // Here 0 means success and 1 means failure, the reverse of AIL_startup.
  if (driver == nullptr || format == nullptr || g_Layer.backend == nullptr) return 1;
  *driver = nullptr;
  const int kind = g_Layer.preferences[kAudioPreferOutputKind];
  // Logged before the attempt, so refused outputs appear in the log too, with the preference they
  // were tried with.
  Record(Fmt("AIL_waveOutOpen kind=%d rate=%u bits=%u channels=%u", kind, format->samplesPerSec,
             format->bitsPerSample, format->channels));
  if (g_Layer.driver != nullptr) return 1;  // one output at a time
  std::string description;
  if (!g_Layer.backend->OpenDevice(*format, kind, &description)) return 1;
  g_Layer.driver = new AudioDriver{*format, description};
  *driver = g_Layer.driver;
  return 0;
}

void AIL_waveOutClose(AudioDriver* driver) {
  // Only the driver now open is accepted, so a null or unknown pointer cannot close the output.
  if (driver == nullptr || driver != g_Layer.driver) return;
  Record("AIL_waveOutClose");
  // Voices made on the driver stay allocated; they simply play nothing from now on.
  for (AudioSample& s : g_Layer.voices) {
    // Playing 2D voices are ended while the device still exists, since stopping a source needs its
    // context. Marking them done keeps later status calls from reporting a sound that has no
    // output.
    if (!s.is3D && s.status == kAudioPlaying) {
      g_Layer.backend->End(&s);
      s.status = kAudioDone;
    }
  }
  g_Layer.backend->CloseDevice();
  delete g_Layer.driver;
  g_Layer.driver = nullptr;
}

void AIL_digital_configuration(AudioDriver* driver, int* rate, int* format, char* text) {
  if (driver == nullptr) return;
  if (rate != nullptr) *rate = static_cast<int>(driver->format.samplesPerSec);
  if (format != nullptr) *format = driver->format.bitsPerSample;
  if (text != nullptr) {
    // The description is appended, so the text must already be a terminated string in a buffer of
    // at least 128 bytes. With 100 characters present, 28 bytes remain: up to 27 characters and
    // the terminator.
    const size_t have = std::strlen(text);
    if (have < 127) std::snprintf(text + have, 128 - have, "%s", driver->description.c_str());
  }
}

// ---- 2D voices ----

AudioSample* AIL_allocate_sample_handle(AudioDriver* driver) {
  if (driver == nullptr || g_Layer.backend == nullptr) return nullptr;
  AudioSample& s = g_Layer.voices.emplace_back();
  // The status stays kAudioFree until AIL_init_sample or a successful attach makes it kAudioDone.
  // 3D voices are set to done on allocation instead.
  s.index = g_Layer.voices2D++;
  g_Layer.backend->CreateVoice(&s);
  Record(Fmt("AIL_allocate_sample_handle %d", s.index));
  return &s;
}

// Returns the voice to its default settings and drops its file, so Start does nothing until a new
// file is attached. The backend gets no Update here; the OpenAL backend reads the settings again
// in its own Start.
void AIL_init_sample(AudioSample* s) {
  if (!Alive(s)) return;
  g_Layer.backend->End(s);
  s->status = kAudioDone;
  s->file = nullptr;
  s->pcm = {};
  s->loopCount = 1;
  s->loopStart = 0;
  s->loopEnd = -1;
  s->volume = 255;
  s->rate = 0;
  s->pan = 64;
}

namespace {

// Shared by the 2D and 3D file calls. Returns 1 when the voice holds the file, 0 when the file is
// null or no PCM wave; on failure the voice keeps its old data and goes on with it.
int Attach(AudioSample* s, const void* file, const char* call) {
  // The file a voice is playing: nothing changes, the voice goes on as it was.
  Refresh(s);
  // The test is on the pointer, not the contents. Refresh ran first, so a voice that has played
  // out no longer counts as playing and is attached afresh, ready for a new start.
  if (file != nullptr && file == s->file && s->status == kAudioPlaying) return 1;
  AudioPcm pcm;
  // The caller passes no usable size, so the length is taken from the file's own header.
  const uint32_t length = file != nullptr ? Wave_FileLength(file) : 0;
  if (length == 0 || !Wave_ParsePcm(file, length, &pcm)) {
    Record(Fmt("%s %d failed", call, VoiceNumber(s)));
    return 0;
  }
  // The old sound ends before the record changes. Rate and loop settings are then reset to suit
  // the new data, while volume and pan carry over; a loop end of -1 means the end of the data. The
  // pcm points into the caller's file, so that memory must outlive its use by the voice.
  g_Layer.backend->End(s);
  s->file = file;
  s->pcm = pcm;
  s->status = kAudioDone;
  s->rate = static_cast<int>(pcm.rate);
  s->loopCount = 1;
  s->loopStart = 0;
  s->loopEnd = -1;
  g_Layer.backend->Attach(s);
  Record(Fmt("%s %d", call, VoiceNumber(s)));
  return 1;
}

// Works from any status and plays from the beginning, so a second start restarts the sound.
// Without an attached file it does nothing and leaves no log line.
void Start(AudioSample* s, const char* call) {
  if (s->file == nullptr) return;
  ++s->starts;
  s->status = kAudioPlaying;
  g_Layer.backend->Start(s);
  Record(Fmt("%s %d", call, VoiceNumber(s)));
}

// Refresh comes first so that a voice which has already played out becomes done, not stopped.
// Otherwise a later Resume would accept it and play it again.
void Stop(AudioSample* s, const char* call) {
  Refresh(s);
  if (s->status != kAudioPlaying) return;
  g_Layer.backend->Pause(s);
  s->status = kAudioStopped;
  Record(Fmt("%s %d", call, VoiceNumber(s)));
}

void Resume(AudioSample* s, const char* call) {
  // Only a voice halted by Stop can continue; one that is done needs Start.
  if (s->status != kAudioStopped) return;
  g_Layer.backend->Resume(s);
  s->status = kAudioPlaying;
  Record(Fmt("%s %d", call, VoiceNumber(s)));
}

// Ends both playing and stopped voices. The file stays attached, so Start can play it again
// without another attach.
void End(AudioSample* s, const char* call) {
  if (s->status != kAudioPlaying && s->status != kAudioStopped) return;
  g_Layer.backend->End(s);
  s->status = kAudioDone;
  Record(Fmt("%s %d", call, VoiceNumber(s)));
}

int Status(AudioSample* s) {
  Refresh(s);
  return s->status;
}

void SetVolume(AudioSample* s, int volume, const char* call) {
  volume = std::clamp(volume, 0, 255);
  // An unchanged volume is dropped without a backend call or a log line, so repeated calls with
  // one value add a single entry. The value is clamped before the comparison: 300 on a voice at
  // 255 changes nothing.
  if (s->volume == volume) return;
  s->volume = volume;
  g_Layer.backend->Update(s);
  Record(Fmt("%s %d %d", call, VoiceNumber(s), volume));
}

void SetRate(AudioSample* s, int rate, const char* call) {
  // The lower bound keeps the rate above 0, as it becomes the numerator of the OpenAL pitch ratio.
  rate = std::clamp(rate, 1, 400000);
  s->rate = rate;
  g_Layer.backend->Update(s);
  Record(Fmt("%s %d %d", call, VoiceNumber(s), rate));
}

void SetLoopCount(AudioSample* s, int count, const char* call) {
  // A count of 0 means looping without end, and negative counts are treated the same way.
  s->loopCount = std::max(count, 0);
  g_Layer.backend->Update(s);
  Record(Fmt("%s %d %d", call, VoiceNumber(s), s->loopCount));
}

}  // namespace

int AIL_set_sample_file(AudioSample* s, const void* file, int) {
  // The voice kind is checked here, so a 3D voice passed to the 2D call gets 0 and stays
  // unchanged.
  return (Alive(s) && !s->is3D) ? Attach(s, file, "AIL_set_sample_file") : 0;
}
void AIL_set_sample_loop_count(AudioSample* s, int count) {
  if (Alive(s)) SetLoopCount(s, count, "AIL_set_sample_loop_count");
}
void AIL_set_sample_loop_block(AudioSample* s, int32_t start, int32_t end) {
  if (!Alive(s)) return;
  // Both values are byte offsets into the data, not frames. The start must not be negative,
  // because the OpenAL backend divides it by an unsigned frame size. A negative end is kept, as it
  // stands for the end of the data.
  s->loopStart = std::max(start, 0);
  s->loopEnd = end;
  g_Layer.backend->Update(s);
  Record(Fmt("AIL_set_sample_loop_block %d %d %d", VoiceNumber(s), start, end));
}
void AIL_start_sample(AudioSample* s) {
  if (Alive(s)) Start(s, "AIL_start_sample");
}
void AIL_stop_sample(AudioSample* s) {
  if (Alive(s)) Stop(s, "AIL_stop_sample");
}
void AIL_resume_sample(AudioSample* s) {
  if (Alive(s)) Resume(s, "AIL_resume_sample");
}
void AIL_end_sample(AudioSample* s) {
  if (Alive(s)) End(s, "AIL_end_sample");
}
int AIL_sample_status(AudioSample* s) { return Alive(s) ? Status(s) : 0; }
void AIL_set_sample_volume(AudioSample* s, int volume) {
  if (Alive(s)) SetVolume(s, volume, "AIL_set_sample_volume");
}
int AIL_sample_volume(AudioSample* s) { return Alive(s) ? s->volume : 0; }
void AIL_set_sample_playback_rate(AudioSample* s, int rate) {
  if (Alive(s)) SetRate(s, rate, "AIL_set_sample_playback_rate");
}
int AIL_sample_playback_rate(AudioSample* s) { return Alive(s) ? s->rate : 0; }
void AIL_set_sample_pan(AudioSample* s, int pan) {
  if (!Alive(s)) return;
  // 64 is the centre, 0 is fully left and 127 is the far right.
  s->pan = std::clamp(pan, 0, 127);
  g_Layer.backend->Update(s);
  Record(Fmt("AIL_set_sample_pan %d %d", VoiceNumber(s), s->pan));
}

// ---- 3D ----

int AIL_enumerate_3D_providers(intptr_t* cursor, AudioProvider** provider, const char** name) {
  if (cursor == nullptr || provider == nullptr || name == nullptr) return 0;
  // With the last entry hidden, the walk yields one provider and then 0. Otherwise a cursor
  // starting at 0 goes to 1, then 2, and the third call returns 0.
  const bool hide = g_Layer.nullBackend && AudioNull_Options().hideProvider;
  const intptr_t count = hide ? 1 : 2;
  if (*cursor < 0 || *cursor >= count) return 0;
  *provider = &g_Providers[*cursor];
  *name = g_Providers[*cursor].name.c_str();
  ++*cursor;
  return 1;
}

int AIL_open_3D_provider(AudioProvider* provider) {
  // Returns 0 on success and 1 on failure. An output must already be open, and one provider can be
  // open at a time.
  if (provider == nullptr || g_Layer.backend == nullptr || g_Layer.driver == nullptr) return 1;
  Record("AIL_open_3D_provider " + provider->name);
  if (g_Layer.provider3DOpen || !g_Layer.backend->Open3D(*provider)) return 1;
  provider->open = true;
  g_Layer.provider3DOpen = true;
  return 0;
}

void AIL_close_3D_provider(AudioProvider* provider) {
  if (provider == nullptr || g_Layer.backend == nullptr) return;
  Record("AIL_close_3D_provider " + provider->name);
  if (provider->open) {
    // Active 3D voices are ended first, and each adds its own AIL_end_3D_sample line to the log.
    // They stay allocated until AIL_shutdown.
    for (AudioSample& s : g_Layer.voices) {
      if (s.is3D) End(&s, "AIL_end_3D_sample");
    }
    g_Layer.backend->Close3D();
    provider->open = false;
    g_Layer.provider3DOpen = false;
  }
}

Audio3DObject* AIL_open_3D_listener(AudioProvider* provider) {
  if (provider == nullptr || !provider->open) return nullptr;
  // There is one listener for the layer. Opening it again returns the same address and resets
  // position, facing and velocity to their defaults.
  g_Layer.listener = Audio3DObject{};
  g_Layer.listener.isListener = true;
  g_Layer.listenerOpen = true;
  g_Layer.backend->UpdateListener(g_Layer.listener);
  Record("AIL_open_3D_listener");
  return &g_Layer.listener;
}

AudioSample* AIL_allocate_3D_sample_handle(AudioProvider* provider) {
  if (provider == nullptr || !provider->open) return nullptr;
  AudioSample& s = g_Layer.voices.emplace_back();
  s.is3D = true;
  s.index = g_Layer.voices3D++;
  s.status = kAudioDone;
  g_Layer.backend->CreateVoice(&s);
  Record(Fmt("AIL_allocate_3D_sample_handle %d", s.index));
  return &s;
}

void AIL_set_3D_sample_effects_level(AudioSample* s, float level) {
  if (Alive(s) && s->is3D) s->effectsLevel = level;
}

void AIL_set_3D_speaker_type(AudioProvider* provider, int type) {
  Record(Fmt("AIL_set_3D_speaker_type %s %d", provider ? provider->name.c_str() : "0", type));
}

int AIL_set_3D_sample_file(AudioSample* s, const void* file) {
  return (Alive(s) && s->is3D) ? Attach(s, file, "AIL_set_3D_sample_file") : 0;
}
int32_t AIL_3D_sample_length(AudioSample* s) {
  // The length is in bytes of sample data, not in time; it is 0 until a file is attached.
  return (Alive(s) && s->file != nullptr) ? static_cast<int32_t>(s->pcm.bytes) : 0;
}
void AIL_set_3D_sample_loop_count(AudioSample* s, int count) {
  if (Alive(s)) SetLoopCount(s, count, "AIL_set_3D_sample_loop_count");
}
void AIL_set_3D_sample_volume(AudioSample* s, int volume) {
  if (Alive(s)) SetVolume(s, volume, "AIL_set_3D_sample_volume");
}
int AIL_3D_sample_volume(AudioSample* s) { return Alive(s) ? s->volume : 0; }
// The maximum comes before the minimum in the arguments.
void AIL_set_3D_sample_distances(AudioSample* s, float maximum, float minimum) {
  if (!Alive(s)) return;
  s->maxDistance = maximum;
  s->minDistance = minimum;
  g_Layer.backend->Update(s);
  Record(Fmt("AIL_set_3D_sample_distances %d %.1f %.1f", VoiceNumber(s), maximum, minimum));
}
void AIL_set_3D_sample_playback_rate(AudioSample* s, int rate) {
  if (Alive(s)) SetRate(s, rate, "AIL_set_3D_sample_playback_rate");
}
int AIL_3D_sample_playback_rate(AudioSample* s) { return Alive(s) ? s->rate : 0; }
void AIL_start_3D_sample(AudioSample* s) {
  if (Alive(s)) Start(s, "AIL_start_3D_sample");
}
void AIL_stop_3D_sample(AudioSample* s) {
  if (Alive(s)) Stop(s, "AIL_stop_3D_sample");
}
void AIL_resume_3D_sample(AudioSample* s) {
  if (Alive(s)) Resume(s, "AIL_resume_3D_sample");
}
void AIL_end_3D_sample(AudioSample* s) {
  if (Alive(s)) End(s, "AIL_end_3D_sample");
}
int AIL_3D_sample_status(AudioSample* s) { return Alive(s) ? Status(s) : 0; }

// Gives the voice as the object the position, orientation and velocity calls take. A 2D voice
// yields null, which those calls ignore.
Audio3DObject* Audio_3DObject(AudioSample* s) { return (s != nullptr && s->is3D) ? s : nullptr; }

void AIL_set_3D_position(Audio3DObject* object, float x, float y, float z) {
  if (object == nullptr || g_Layer.backend == nullptr) return;
  object->position[0] = x;
  object->position[1] = y;
  object->position[2] = z;
  if (object->isListener) {
    g_Layer.backend->UpdateListener(*object);
  } else {
    // The cast holds because objects that are not the listener come from Audio_3DObject, which
    // returns voices.
    g_Layer.backend->Update(static_cast<AudioSample*>(object));
  }
}

void AIL_set_3D_orientation(Audio3DObject* object, float fx, float fy, float fz, float ux, float uy,
                            float uz) {
  if (object == nullptr || g_Layer.backend == nullptr) return;
  const float f[3] = {fx, fy, fz};
  const float u[3] = {ux, uy, uz};
  std::copy(f, f + 3, object->face);
  std::copy(u, u + 3, object->up);
  // Facing goes to the backend for the listener only; a voice just stores it.
  if (object->isListener) g_Layer.backend->UpdateListener(*object);
}

void AIL_set_3D_velocity(Audio3DObject* object, float dx, float dy, float dz, float magnitude) {
  if (object == nullptr || g_Layer.backend == nullptr) return;
  object->velocity[0] = dx;
  object->velocity[1] = dy;
  object->velocity[2] = dz;
  object->velocityMagnitude = magnitude;
  if (object->isListener) {
    g_Layer.backend->UpdateListener(*object);
  } else {
    g_Layer.backend->Update(static_cast<AudioSample*>(object));
  }
}

// ---- streams ----

AudioStream* AIL_open_stream(AudioDriver* driver, const char* filename, int) {
  if (driver == nullptr || filename == nullptr || g_Layer.backend == nullptr) return nullptr;
  const std::string path = zw::ResolveExistingPath(filename);
  // Logged before the result is known, so a request for a file that cannot be found still leaves a
  // line, marked "missing".
  Record(Fmt("AIL_open_stream %s%s", filename, path.empty() ? " missing" : ""));
  if (path.empty()) return nullptr;
  // The record goes into the list first, because the OpenAL backend keeps its address for the
  // streaming thread. If opening fails, the record is taken out again.
  AudioStream& st = g_Layer.streams.emplace_back();
  st.path = path;
  if (!g_Layer.backend->OpenStream(&st)) {
    g_Layer.streams.pop_back();
    return nullptr;
  }
  return &st;
}

void AIL_close_stream(AudioStream* stream) {
  if (stream == nullptr || g_Layer.backend == nullptr) return;
  Record("AIL_close_stream");
  // The backend lets go of the stream before its record is freed; in the other order the streaming
  // thread could still reach it.
  g_Layer.backend->CloseStream(stream);
  g_Layer.streams.remove_if([stream](const AudioStream& s) { return &s == stream; });
}

void AIL_start_stream(AudioStream* stream) {
  if (stream == nullptr || g_Layer.backend == nullptr) return;
  Record("AIL_start_stream");
  g_Layer.backend->StartStream(stream);
}

void AIL_pause_stream(AudioStream* stream, int onoff) {
  if (stream == nullptr || g_Layer.backend == nullptr) return;
  Record(Fmt("AIL_pause_stream %d", onoff));
  g_Layer.backend->PauseStream(stream, onoff != 0);
}

void AIL_set_stream_loop_count(AudioStream* stream, int count) {
  if (stream == nullptr || g_Layer.backend == nullptr) return;
  // As with voices, 0 means repeat without end.
  stream->loopCount = std::max(count, 0);
  g_Layer.backend->UpdateStream(stream);
  Record(Fmt("AIL_set_stream_loop_count %d", stream->loopCount));
}

void AIL_set_stream_volume(AudioStream* stream, int volume) {
  if (stream == nullptr || g_Layer.backend == nullptr) return;
  stream->volume = std::clamp(volume, 0, 255);
  g_Layer.backend->UpdateStream(stream);
  Record(Fmt("AIL_set_stream_volume %d", stream->volume));
}

int AIL_stream_volume(AudioStream* stream) { return stream != nullptr ? stream->volume : 0; }

int AIL_stream_status(AudioStream* stream) {
  // -1 tells a missing stream apart from the real status values.
  if (stream == nullptr || g_Layer.backend == nullptr) return -1;
  return g_Layer.backend->StreamStatus(stream);
}

void AIL_set_stream_ms_position(AudioStream* stream, int32_t ms) {
  if (stream == nullptr || g_Layer.backend == nullptr) return;
  Record(Fmt("AIL_set_stream_ms_position %d", ms));
  g_Layer.backend->SeekStream(stream, std::max(ms, 0));
}

int32_t AIL_stream_ms_position(AudioStream* stream) {
  if (stream == nullptr || g_Layer.backend == nullptr) return -1;
  return g_Layer.backend->StreamPosition(stream);
}

int32_t AIL_stream_ms_length(AudioStream* stream) {
  return stream != nullptr ? stream->lengthMs : -1;
}

// ---- null backend inspection ----

AudioVoiceState AudioNull_Inspect(AudioSample* s) {
  if (s == nullptr) return {};
  // Inspecting can change the voice: one that has been finished by a test turns from playing to
  // done here.
  Refresh(s);
  // The values are matched to AudioVoiceState by position, so the order here must follow the order
  // of its fields.
  return {s->is3D,        s->index,       s->status,
          s->file,        s->pcm.bytes,   s->loopCount,
          s->loopStart,   s->loopEnd,     s->volume,
          s->rate,        s->pan,         {s->position[0], s->position[1], s->position[2]},
          s->maxDistance, s->minDistance, s->starts};
}

AudioStreamState AudioNull_InspectStream(AudioStream* st) {
  if (st == nullptr || g_Layer.backend == nullptr) return {};
  return {st->path, g_Layer.backend->StreamStatus(st), st->loopCount, st->volume,
          g_Layer.backend->StreamPosition(st)};
}

void AudioNull_Listener(float position[3], float face[3]) {
  std::copy(g_Layer.listener.position, g_Layer.listener.position + 3, position);
  std::copy(g_Layer.listener.face, g_Layer.listener.face + 3, face);
}

int AudioNull_OpenStreams() { return static_cast<int>(g_Layer.streams.size()); }
