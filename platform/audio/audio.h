// The sound layer: one digital output, 2D and 3D voices playing in-memory wave files, a 3D
// listener, and file streams that play on their own thread. The calls are shaped by what the
// game's sound code asks of its sound library; they take and return exactly what it relies on.
//
// Two backends stand behind the same calls: OpenAL Soft (output, mixing, 3D) and a null
// backend of our own that needs no device and records what was asked (audio_null.h). The
// backend is chosen before the first AIL_startup: ZW_AUDIO=null in the environment selects the
// null backend, otherwise OpenAL is used.
//
// Volumes are 0-255 throughout (255 full); the one conversion into device gain is
// Audio_VolumeToGain. Every call accepts null handles and then does nothing (results 0, or -1
// for a stream status), so a game without output makes all its calls as usual.
#pragma once

#include <cstdint>

struct AudioDriver;
struct Audio3DObject;  // a listener or a 3D voice
struct AudioSample;    // a 2D or a 3D voice (3D voices are also 3D objects)
struct AudioProvider;
struct AudioStream;

// Sample and stream states.
constexpr int kAudioFree = 1;
constexpr int kAudioDone = 2;
constexpr int kAudioPlaying = 4;
constexpr int kAudioStopped = 8;  // stopped by a stop call: a resume continues where it was

// File types of AIL_file_type.
constexpr int kAudioFileUnknown = 0;
constexpr int kAudioFilePcmWave = 1;
constexpr int kAudioFileAdpcmWave = 2;
constexpr int kAudioFileMp3 = 13;

// Preference 15: 0 the first output kind, 1 the second (the fall-back).
constexpr int kAudioPreferOutputKind = 15;

// The output format handed to AIL_waveOutOpen.
struct AudioWaveFormat {
  uint16_t formatTag;  // 1 PCM
  uint16_t channels;
  uint32_t samplesPerSec;
  uint32_t avgBytesPerSec;
  uint16_t blockAlign;
  uint16_t bitsPerSample;
};

// What AIL_WAV_info finds in a wave file (pointers into the caller's buffer).
struct AudioSoundInfo {
  int32_t format;       // format tag
  const void* data;     // the sample data
  uint32_t dataLength;  // bytes
  uint32_t rate;
  int32_t bits;
  int32_t channels;
  uint32_t samples;    // frames
  uint32_t blockSize;  // block alignment
  const void* file;    // the whole file
  uint32_t fileLength;
};

// Ends a decode early when it returns 0 (unused by the game; may be null).
using AudioProgressCallback = int (*)(void* user);

// Backend choice; takes effect at the next AIL_startup. Null: as the environment says.
enum class AudioBackendKind { kFromEnvironment, kOpenAL, kNull };
void Audio_UseBackend(AudioBackendKind kind);
// Whether the backend in force is the null backend.
bool Audio_IsNull();

// Volume 0-255 to the linear gain 0..1 (values outside are clamped).
float Audio_VolumeToGain(int volume);

// Start-up and output.
void AIL_set_redist_directory(const char* folder);
int AIL_startup();
void AIL_shutdown();                            // may be called again; a second call does nothing
int AIL_set_preference(int number, int value);  // returns the previous value
int AIL_get_preference(int number);
// 0 on success (the driver is written), non-zero when the output cannot be opened.
int AIL_waveOutOpen(AudioDriver** driver, void* reserved, int device,
                    const AudioWaveFormat* format);
void AIL_waveOutClose(AudioDriver* driver);
// Appends the device's description to text (which holds at least 128 bytes and may already
// begin with a prefix such as "Device: ").
void AIL_digital_configuration(AudioDriver* driver, int* rate, int* format, char* text);

// 2D voices.
AudioSample* AIL_allocate_sample_handle(AudioDriver* driver);
void AIL_init_sample(AudioSample* s);
// Attaches an in-memory PCM wave file (not copied: it must outlive the attachment); 1 on
// success, 0 for a null file or one that is not a PCM wave.
int AIL_set_sample_file(AudioSample* s, const void* file, int block);
void AIL_set_sample_loop_count(AudioSample* s, int count);  // 0 endless, n plays n times
// Byte offsets into the sample data; an end below 0 means the end of the data.
void AIL_set_sample_loop_block(AudioSample* s, int32_t start, int32_t end);
void AIL_start_sample(AudioSample* s);  // from the beginning
void AIL_stop_sample(AudioSample* s);   // a pause: AIL_resume_sample continues
void AIL_resume_sample(AudioSample* s);
void AIL_end_sample(AudioSample* s);
int AIL_sample_status(AudioSample* s);
void AIL_set_sample_volume(AudioSample* s, int volume);
int AIL_sample_volume(AudioSample* s);
void AIL_set_sample_playback_rate(AudioSample* s, int rate);
int AIL_sample_playback_rate(AudioSample* s);
void AIL_set_sample_pan(AudioSample* s, int pan);  // 0 left, 64 centre, 127 right

// 3D provider, listener and voices.
// Walks the providers: returns 1 and fills provider and name while there is one, 0 at the end.
// Start with *cursor = 0.
int AIL_enumerate_3D_providers(intptr_t* cursor, AudioProvider** provider, const char** name);
int AIL_open_3D_provider(AudioProvider* provider);  // 0 on success
void AIL_close_3D_provider(AudioProvider* provider);
Audio3DObject* AIL_open_3D_listener(AudioProvider* provider);
AudioSample* AIL_allocate_3D_sample_handle(AudioProvider* provider);
void AIL_set_3D_sample_effects_level(AudioSample* s, float level);
void AIL_set_3D_speaker_type(AudioProvider* provider, int type);
int AIL_set_3D_sample_file(AudioSample* s, const void* file);  // 1 on success, 0 otherwise
int32_t AIL_3D_sample_length(AudioSample* s);                  // bytes of sample data attached
void AIL_set_3D_sample_loop_count(AudioSample* s, int count);
void AIL_set_3D_sample_volume(AudioSample* s, int volume);
int AIL_3D_sample_volume(AudioSample* s);
void AIL_set_3D_sample_distances(AudioSample* s, float maximum, float minimum);
void AIL_set_3D_sample_playback_rate(AudioSample* s, int rate);
int AIL_3D_sample_playback_rate(AudioSample* s);
void AIL_start_3D_sample(AudioSample* s);
void AIL_stop_3D_sample(AudioSample* s);
void AIL_resume_3D_sample(AudioSample* s);
void AIL_end_3D_sample(AudioSample* s);
int AIL_3D_sample_status(AudioSample* s);
// The 3D voice as a 3D object (null for a null or 2D voice).
Audio3DObject* Audio_3DObject(AudioSample* s);
void AIL_set_3D_position(Audio3DObject* object, float x, float y, float z);
void AIL_set_3D_orientation(Audio3DObject* object, float fx, float fy, float fz, float ux, float uy,
                            float uz);
void AIL_set_3D_velocity(Audio3DObject* object, float dx, float dy, float dz, float magnitude);

// Decoding. AIL_file_type tells a buffer's type from its bytes. The decoders write a new PCM
// wave file into *out (free it with AIL_mem_free_lock) and its size into *size when size is not
// null; they return 1 on success, 0 on failure (then *out is null).
int AIL_file_type(const void* data, int32_t length);
int AIL_WAV_info(const void* data, int32_t length, AudioSoundInfo* info);  // 1 when understood
int AIL_decompress_ADPCM(const AudioSoundInfo* info, void** out, uint32_t* size);
int AIL_decompress_ASI(const void* data, int32_t length, const char* name, void** out,
                       uint32_t* size, AudioProgressCallback progress);
void AIL_mem_free_lock(void* memory);

// Streams of files on disk (names resolved case-insensitively); they play on the layer's own
// thread. A file that cannot be opened or decoded gives null.
AudioStream* AIL_open_stream(AudioDriver* driver, const char* filename, int bufferBytes);
void AIL_close_stream(AudioStream* stream);
void AIL_start_stream(AudioStream* stream);  // from the current position
void AIL_pause_stream(AudioStream* stream, int onoff);
void AIL_set_stream_loop_count(AudioStream* stream, int count);  // 0 endless
void AIL_set_stream_volume(AudioStream* stream, int volume);
int AIL_stream_volume(AudioStream* stream);
int AIL_stream_status(AudioStream* stream);  // -1 for null
void AIL_set_stream_ms_position(AudioStream* stream, int32_t ms);
int32_t AIL_stream_ms_position(AudioStream* stream);  // -1 for null
int32_t AIL_stream_ms_length(AudioStream* stream);    // -1 for null
