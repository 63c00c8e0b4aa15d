// The OpenAL Soft backend: one device and context, a source and a buffer per voice, and
// streams decoded by libsndfile and queued to their sources by one streaming thread.
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <sndfile.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/audio/audio_internal.h"

namespace {

// Plays voices and streams through OpenAL. A voice's whole sound is uploaded at once in Attach and
// then driven by simple source calls. A stream is read in blocks: StartStream fills its buffers,
// and the thread in StreamLoop then refills each one that has been played. mutex_ guards the
// stream list and decoding state between that thread and the callers. OpenDevice must come first,
// because sources, buffers and the thread depend on its context.
constexpr int kStreamBuffers = 4;
// Four such blocks hold 32768 frames, about 743 ms at 44100 Hz, which is the margin the streaming
// thread has before a source runs dry.
constexpr int kStreamBlockFrames = 8192;

// A source of 0 marks a voice made without a device, and the methods skip such a voice. hasData is
// true only after a successful upload of at least one frame.
struct ALVoice {
  ALuint source = 0;
  ALuint buffer = 0;
  bool hasData = false;
  uint32_t frames = 0;  // of the uploaded data
};

struct ALStream {
  SNDFILE* file = nullptr;
  SF_INFO info{};
  ALuint source = 0;
  ALuint buffers[kStreamBuffers] = {};
  std::deque<std::pair<ALuint, sf_count_t>> queued;  // buffer and its first frame
  // The file frame the next block will start at. It runs ahead of what is heard by the blocks
  // still queued.
  sf_count_t readFrame = 0;
  int playsLeft = 1;  // for a loop count above 0
  bool started = false;
  bool paused = false;
  // eof means nothing more will be read, though queued blocks may still be sounding; done follows
  // once those have been played.
  bool eof = false;
  bool done = false;
};

// OpenAL Soft and the sound servers and ALSA behind it print every device they probe and fail
// to standard error (dozens of lines on a machine without sound). A machine without output is
// a normal case here, so the probe runs with standard error silenced, unless ALSOFT_LOGLEVEL
// asks for the library's messages.
class QuietStandardError {
 public:
  QuietStandardError() {
    // saved_ stays -1 on this path, so the destructor has nothing to undo.
    if (std::getenv("ALSOFT_LOGLEVEL") != nullptr) return;
    // Text already buffered is written out before the descriptor changes, so it still reaches the
    // old target.
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    // If any step fails, standard error is put back at once and the probe simply runs with its
    // messages visible.
    if (saved_ < 0 || null < 0 || dup2(null, STDERR_FILENO) < 0) Restore();
    if (null >= 0) close(null);
  }
  ~QuietStandardError() { Restore(); }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  void Restore() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    // Makes a second Restore do nothing, as the destructor also runs after a failed constructor
    // step has restored.
    saved_ = -1;
  }
  int saved_ = -1;
};

ALenum PcmFormat(int channels, int bits) {
  if (channels == 2) return bits == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
  return bits == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
}

class OpenALBackend final : public AudioBackend {
 public:
  ~OpenALBackend() override { CloseDevice(); }

  bool OpenDevice(const AudioWaveFormat& format, int, std::string* description) override {
    // One device at a time; CloseDevice must run before another open.
    if (device_ != nullptr) return false;
    QuietStandardError quiet;
    device_ = alcOpenDevice(nullptr);
    if (device_ == nullptr) return false;
    // The list is made of name and value pairs and must end with 0.
    const ALCint attributes[] = {ALC_FREQUENCY, static_cast<ALCint>(format.samplesPerSec), 0};
    context_ = alcCreateContext(device_, attributes);
    if (context_ == nullptr || alcMakeContextCurrent(context_) == ALC_FALSE) {
      // Every failure leaves both pointers null, so a later attempt starts clean and the other
      // methods see that no device is open.
      if (context_ != nullptr) alcDestroyContext(context_);
      alcCloseDevice(device_);
      device_ = nullptr;
      context_ = nullptr;
      return false;
    }
    // Asked once the context is current, since extension queries depend on it.
    loopPoints_ = alIsExtensionPresent("AL_SOFT_loop_points") == AL_TRUE;
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    const ALCchar* name = alcGetString(device_, ALC_DEVICE_SPECIFIER);
    *description = name != nullptr ? name : "OpenAL";
    running_ = true;
    // Started last, when the context is current and running_ is true; otherwise the loop would end
    // at once.
    streamer_ = std::thread([this] { StreamLoop(); });
    return true;
  }

  void CloseDevice() override {
    if (device_ == nullptr) return;
    {
      // The lock is released before the join. The thread needs the mutex to come out of its wait
      // and see running_ false, so holding it here would block both sides.
      std::lock_guard<std::mutex> lock(mutex_);
      running_ = false;
    }
    wake_.notify_all();
    if (streamer_.joinable()) streamer_.join();
    alcMakeContextCurrent(nullptr);
    // The thread has ended by now, so no stream call can reach the context while it is being
    // destroyed.
    alcDestroyContext(context_);
    alcCloseDevice(device_);
    device_ = nullptr;
    context_ = nullptr;
  }

  bool Open3D(const AudioProvider&) override { return device_ != nullptr; }
  void Close3D() override {}

  void CreateVoice(AudioSample* s) override {
    auto* v = new ALVoice;
    if (device_ != nullptr) {
      alGenSources(1, &v->source);
      alGenBuffers(1, &v->buffer);
    }
    s->backend = v;
  }

  void DestroyVoice(AudioSample* s) override {
    ALVoice* v = Voice(s);
    if (v == nullptr) return;
    // Once the device is closed its sources and buffers can no longer be addressed, so only the
    // record is freed.
    if (device_ != nullptr && v->source != 0) {
      alSourceStop(v->source);
      alSourcei(v->source, AL_BUFFER, 0);
      alDeleteSources(1, &v->source);
      alDeleteBuffers(1, &v->buffer);
    }
    delete v;
    s->backend = nullptr;
  }

  void Attach(AudioSample* s) override {
    ALVoice* v = Voice(s);
    if (v == nullptr || v->source == 0) return;
    alSourceStop(v->source);
    // The buffer must be detached first, because OpenAL refuses new data for a buffer that a
    // source still holds.
    alSourcei(v->source, AL_BUFFER, 0);
    const AudioPcm& p = s->pcm;
    // Whole frames only: 1003 bytes at 4 bytes per frame make 250 frames, and the last 3 bytes are
    // not uploaded.
    v->frames = p.bytes / p.blockAlign;
    if (s->is3D && p.channels == 2) {
      // Positional voices need mono data.
      std::vector<int16_t> mono(v->frames);
      for (uint32_t i = 0; i < v->frames; ++i) {
        int l = 0;
        int r = 0;
        if (p.bits == 16) {
          // Samples are put together from little-endian bytes, so the data needs no alignment.
          l = static_cast<int16_t>(p.data[4 * i] | (p.data[4 * i + 1] << 8));
          r = static_cast<int16_t>(p.data[4 * i + 2] | (p.data[4 * i + 3] << 8));
        } else {
          // 8-bit samples are unsigned with silence at 128: 128 becomes 0, 255 becomes 32512 and 0
          // becomes -32768.
          l = (p.data[2 * i] - 128) << 8;
          r = (p.data[2 * i + 1] - 128) << 8;
        }
        // The sum is formed in int, so two loud channels cannot overflow before halving: 30000 and
        // 32000 give 31000.
        mono[i] = static_cast<int16_t>((l + r) / 2);
      }
      alBufferData(v->buffer, AL_FORMAT_MONO16, mono.data(), static_cast<ALsizei>(mono.size() * 2),
                   static_cast<ALsizei>(p.rate));
    } else {
      alBufferData(v->buffer, PcmFormat(p.channels, p.bits), p.data,
                   static_cast<ALsizei>(v->frames * p.blockAlign), static_cast<ALsizei>(p.rate));
    }
    // Without usable data the voice stays silent: Start and Resume skip it, and Finished reports
    // true.
    v->hasData = alGetError() == AL_NO_ERROR && v->frames > 0;
    if (v->hasData) alSourcei(v->source, AL_BUFFER, static_cast<ALint>(v->buffer));
  }

  void Start(AudioSample* s) override {
    ALVoice* v = Voice(s);
    if (v == nullptr || !v->hasData) return;
    alSourceStop(v->source);
    if (loopPoints_) {
      // Loop points can only change while no source holds the buffer.
      alSourcei(v->source, AL_BUFFER, 0);
      ALint points[2] = {0, static_cast<ALint>(v->frames)};
      const uint32_t align = s->pcm.blockAlign;
      // Byte offsets become frames: with 4 bytes per frame, a block from 4000 to 12000 loops
      // frames 1000 to 3000.
      const int64_t start = s->loopStart / align;
      const int64_t end =
          s->loopEnd < 0 ? v->frames : std::min<int64_t>(s->loopEnd / align, v->frames);
      // An empty or reversed block is ignored and the whole sound stays the loop. The end was
      // already limited to the uploaded frames.
      if (start < end) {
        points[0] = static_cast<ALint>(start);
        points[1] = static_cast<ALint>(end);
      }
      alBufferiv(v->buffer, AL_LOOP_POINTS_SOFT, points);
      // Clears an error the loop points may have caused, so that the check in the next Attach does
      // not take it for a failed upload.
      alGetError();
      alSourcei(v->source, AL_BUFFER, static_cast<ALint>(v->buffer));
    }
    // Applies every setting before the first sample is heard, including those changed while the
    // voice was idle.
    Update(s);
    alSourceRewind(v->source);
    alSourcePlay(v->source);
  }

  void Pause(AudioSample* s) override {
    // Pausing keeps the source's place, so the alSourcePlay in Resume continues from there. End
    // uses a stop, which loses it.
    if (ALVoice* v = Voice(s); v != nullptr && v->source != 0) alSourcePause(v->source);
  }
  void Resume(AudioSample* s) override {
    if (ALVoice* v = Voice(s); v != nullptr && v->hasData) alSourcePlay(v->source);
  }
  void End(AudioSample* s) override {
    if (ALVoice* v = Voice(s); v != nullptr && v->source != 0) alSourceStop(v->source);
  }

  void Update(AudioSample* s) override {
    ALVoice* v = Voice(s);
    if (v == nullptr || v->source == 0) return;
    alSourcef(v->source, AL_GAIN, Audio_VolumeToGain(s->volume));
    // The playback rate becomes a ratio to the data's own rate: 44100 on 22050 Hz data gives pitch
    // 2.0. With no data rate known, the pitch is 1.0.
    const float pitch =
        s->pcm.rate > 0 ? static_cast<float>(s->rate) / static_cast<float>(s->pcm.rate) : 1.0f;
    alSourcef(v->source, AL_PITCH, std::clamp(pitch, 0.05f, 8.0f));
    alSourcei(v->source, AL_LOOPING, s->loopCount == 0 ? AL_TRUE : AL_FALSE);
    if (s->is3D) {
      alSourcei(v->source, AL_SOURCE_RELATIVE, AL_FALSE);
      alSource3f(v->source, AL_POSITION, s->position[0], s->position[1], s->position[2]);
      alSource3f(v->source, AL_VELOCITY, s->velocity[0], s->velocity[1], s->velocity[2]);
      // The reference distance is the range within which the sound keeps full volume. It is held
      // above zero, and the maximum below is never less than the minimum.
      alSourcef(v->source, AL_REFERENCE_DISTANCE, std::max(s->minDistance, 0.001f));
      alSourcef(v->source, AL_MAX_DISTANCE, std::max(s->maxDistance, s->minDistance));
    } else {
      // The pan places the source on a half circle in front of the listener, so its distance stays
      // 1 and panning does not change the loudness through distance. Pan 64 gives x 0 and z -1, 0
      // gives x -1 and z 0, and 96 gives x 0.5 and z about -0.87.
      const float x = (static_cast<float>(s->pan) - 64.0f) / 64.0f;
      alSourcei(v->source, AL_SOURCE_RELATIVE, AL_TRUE);
      alSource3f(v->source, AL_POSITION, x, 0.0f, -std::sqrt(std::max(0.0f, 1.0f - x * x)));
    }
  }

  bool Finished(AudioSample* s) override {
    ALVoice* v = Voice(s);
    // A voice without data could not be started, so it counts as finished at once; otherwise its
    // status would stay at playing.
    if (v == nullptr || !v->hasData) return true;
    ALint state = AL_STOPPED;
    alGetSourcei(v->source, AL_SOURCE_STATE, &state);
    return state == AL_STOPPED || state == AL_INITIAL;
  }

  void UpdateListener(const Audio3DObject& l) override {
    if (device_ == nullptr) return;
    alListener3f(AL_POSITION, l.position[0], l.position[1], l.position[2]);
    alListener3f(AL_VELOCITY, l.velocity[0], l.velocity[1], l.velocity[2]);
    const ALfloat orientation[6] = {l.face[0], l.face[1], l.face[2], l.up[0], l.up[1], l.up[2]};
    alListenerfv(AL_ORIENTATION, orientation);
  }

  // ---- streams ----

  bool OpenStream(AudioStream* st) override {
    if (device_ == nullptr) return false;
    auto* a = new ALStream;
    a->file = sf_open(st->path.c_str(), SFM_READ, &a->info);
    // Only mono and stereo are accepted, as PcmFormat has no format for more channels. The rate
    // must be positive because the length and position sums divide by it.
    if (a->file == nullptr || a->info.channels < 1 || a->info.channels > 2 ||
        a->info.samplerate <= 0) {
      if (a->file != nullptr) sf_close(a->file);
      delete a;
      return false;
    }
    alGenSources(1, &a->source);
    alGenBuffers(kStreamBuffers, a->buffers);
    alSourcei(a->source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(a->source, AL_POSITION, 0, 0, 0);
    st->rate = static_cast<uint32_t>(a->info.samplerate);
    st->channels = a->info.channels;
    // Multiplying before dividing keeps the milliseconds: 441000 frames at 44100 Hz give 10000.
    st->lengthMs = static_cast<int32_t>(a->info.frames * 1000 / a->info.samplerate);
    // The lock is needed from here on, because the streaming thread can see the stream once it is
    // in the list.
    std::lock_guard<std::mutex> lock(mutex_);
    st->backend = a;
    streams_.push_back(st);
    return true;
  }

  void CloseStream(AudioStream* st) override {
    std::lock_guard<std::mutex> lock(mutex_);
    ALStream* a = Stream(st);
    if (a == nullptr) return;
    // Taken off the list under the lock, so the thread cannot service the stream while its data is
    // deleted below.
    streams_.erase(std::remove(streams_.begin(), streams_.end(), st), streams_.end());
    if (device_ != nullptr) {
      alSourceStop(a->source);
      alSourcei(a->source, AL_BUFFER, 0);
      alDeleteSources(1, &a->source);
      alDeleteBuffers(kStreamBuffers, a->buffers);
    }
    sf_close(a->file);
    delete a;
    st->backend = nullptr;
  }

  void StartStream(AudioStream* st) override {
    std::lock_guard<std::mutex> lock(mutex_);
    ALStream* a = Stream(st);
    if (a == nullptr) return;
    // A stream that has played out starts over from the first frame. One that has not keeps its
    // read position, so a seek made before the start is respected.
    if (a->done) Rewind(a, 0);
    a->started = true;
    a->paused = false;
    // Each start gets the full number of plays again.
    a->playsLeft = st->loopCount;
    Apply(st, a);
    // Blocks are queued before the play call, so the source has something to play at once.
    Fill(st, a);
    alSourcePlay(a->source);
    wake_.notify_all();
  }

  void PauseStream(AudioStream* st, bool pause) override {
    std::lock_guard<std::mutex> lock(mutex_);
    ALStream* a = Stream(st);
    // Pausing has no effect before the start or after the end.
    if (a == nullptr || !a->started || a->done) return;
    a->paused = pause;
    if (pause) {
      alSourcePause(a->source);
    } else {
      alSourcePlay(a->source);
    }
  }

  void SeekStream(AudioStream* st, int32_t ms) override {
    std::lock_guard<std::mutex> lock(mutex_);
    ALStream* a = Stream(st);
    if (a == nullptr) return;
    sf_count_t frame = static_cast<sf_count_t>(ms) * a->info.samplerate / 1000;
    // A place past the end wraps round: 90 seconds in a 60 second file becomes 30 seconds.
    if (a->info.frames > 0) frame %= a->info.frames;
    Rewind(a, frame);
    // A stream that is idle or paused only moves its read position; blocks are queued later by
    // StartStream or by the streaming thread.
    if (a->started && !a->paused) {
      Fill(st, a);
      alSourcePlay(a->source);
    }
  }

  void UpdateStream(AudioStream* st) override {
    std::lock_guard<std::mutex> lock(mutex_);
    if (ALStream* a = Stream(st); a != nullptr) Apply(st, a);
  }

  int32_t StreamPosition(AudioStream* st) override {
    std::lock_guard<std::mutex> lock(mutex_);
    ALStream* a = Stream(st);
    if (a == nullptr) return -1;
    // The source's offset counts from the front of its queue, so the first frame of the front
    // block is added. With that block starting at 8192 and an offset of 4096 at 44100 Hz, the
    // result is 278 ms. An empty queue uses the read position instead.
    sf_count_t frame = a->queued.empty() ? a->readFrame : a->queued.front().second;
    ALint offset = 0;
    alGetSourcei(a->source, AL_SAMPLE_OFFSET, &offset);
    frame += offset;
    return static_cast<int32_t>(frame * 1000 / a->info.samplerate);
  }

  int StreamStatus(AudioStream* st) override {
    std::lock_guard<std::mutex> lock(mutex_);
    ALStream* a = Stream(st);
    if (a == nullptr || !a->started || a->done) return kAudioDone;
    return a->paused ? kAudioStopped : kAudioPlaying;
  }

 private:
  static ALVoice* Voice(AudioSample* s) { return static_cast<ALVoice*>(s->backend); }
  static ALStream* Stream(AudioStream* st) { return static_cast<ALStream*>(st->backend); }

  void Apply(AudioStream* st, ALStream* a) {
    alSourcef(a->source, AL_GAIN, Audio_VolumeToGain(st->volume));
  }

  // Drops what is queued and reads on from the frame.
  void Rewind(ALStream* a, sf_count_t frame) {
    alSourceStop(a->source);
    // Detaching the buffer empties the source's whole queue, which is why the queued list is
    // cleared with it. The two must match, or Fill would take free buffers for busy ones.
    alSourcei(a->source, AL_BUFFER, 0);
    a->queued.clear();
    sf_seek(a->file, frame, SEEK_SET);
    a->readFrame = frame;
    a->eof = false;
    a->done = false;
  }

  // Reads one block into the buffer; false at the end of the data (loops are followed).
  bool ReadBlock(AudioStream* st, ALStream* a, ALuint buffer) {
    std::vector<int16_t> block(static_cast<size_t>(kStreamBlockFrames) * a->info.channels);
    sf_count_t got = sf_readf_short(a->file, block.data(), kStreamBlockFrames);
    if (got <= 0) {
      // The end of the file uses up one play. With a loop count of 2 the first end leaves 1 and
      // reading goes on from the start; the second leaves 0 and the stream ends. A count of 0
      // repeats without using playsLeft.
      const bool again = st->loopCount == 0 || --a->playsLeft > 0;
      if (!again) return false;
      sf_seek(a->file, 0, SEEK_SET);
      a->readFrame = 0;
      got = sf_readf_short(a->file, block.data(), kStreamBlockFrames);
      // A file that yields nothing even from its start ends here, so an endless loop cannot spin
      // on it.
      if (got <= 0) return false;
    }
    alBufferData(buffer, PcmFormat(a->info.channels, 16), block.data(),
                 static_cast<ALsizei>(got * a->info.channels * 2), a->info.samplerate);
    // The block's first frame is noted before readFrame moves on, as StreamPosition needs it.
    a->queued.emplace_back(buffer, a->readFrame);
    a->readFrame += got;
    alSourceQueueBuffers(a->source, 1, &buffer);
    return true;
  }

  void Fill(AudioStream* st, ALStream* a) {
    if (a->eof) return;
    for (ALuint buffer : a->buffers) {
      // A buffer still in the queue may be playing and must not be overwritten; only the free ones
      // are filled.
      const bool inQueue = std::any_of(a->queued.begin(), a->queued.end(),
                                       [buffer](const auto& q) { return q.first == buffer; });
      if (inQueue) continue;
      if (!ReadBlock(st, a, buffer)) {
        a->eof = true;
        return;
      }
    }
  }

  void Service(AudioStream* st, ALStream* a) {
    ALint processed = 0;
    alGetSourcei(a->source, AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0 && !a->queued.empty()) {
      ALuint buffer = a->queued.front().first;
      // Buffers leave the source in the order they were queued, so the front entry is the one
      // returned, and it can be refilled straight away.
      alSourceUnqueueBuffers(a->source, 1, &buffer);
      a->queued.pop_front();
      if (!a->eof && !ReadBlock(st, a, buffer)) a->eof = true;
    }
    ALint state = AL_STOPPED;
    alGetSourcei(a->source, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING) {
      // The stream is done only when the last queued block has been played, not when the file has
      // been read to its end.
      if (a->queued.empty() && a->eof) {
        a->done = true;
      } else if (!a->queued.empty()) {
        alSourcePlay(a->source);  // it ran dry before we refilled
      }
    }
  }

  void StreamLoop() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (running_) {
      for (AudioStream* st : streams_) {
        ALStream* a = Stream(st);
        if (a->started && !a->paused && !a->done) Service(st, a);
      }
      // The wait releases the mutex, which lets callers in between rounds. StartStream and
      // CloseDevice wake the thread early.
      wake_.wait_for(lock, std::chrono::milliseconds(10));
    }
  }

  ALCdevice* device_ = nullptr;
  ALCcontext* context_ = nullptr;
  bool loopPoints_ = false;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool running_ = false;
  std::thread streamer_;
  std::vector<AudioStream*> streams_;
};

}  // namespace

std::unique_ptr<AudioBackend> Audio_MakeOpenALBackend() {
  return std::make_unique<OpenALBackend>();
}
