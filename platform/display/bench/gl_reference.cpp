/*
 * Draws a stream of triangle lists with OpenGL 3.3, without a window, and brings back the picture,
 * the renderer's name and the median frame time. RunOnGl forks, and the child does all the GL work
 * in Draw, so driver state, threads and the changed environment end with it. The result returns
 * over a pipe as a fixed sequence of fields; the writes in the child and the reads in the parent
 * must keep the same order and sizes. A child that dies early becomes an error in the result.
 */
#include "platform/display/bench/gl_reference.h"

// Must come before the GL headers, or glext.h declares no prototypes for functions such as
// glCreateShader.
#define GL_GLEXT_PROTOTYPES 1
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glext.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace zw::display::bench {

namespace {

// Positions arrive already projected, with rhw in pos.w. Multiplying by w undoes the divide the
// GPU will make, so the place on screen stays put while texcoord is interpolated with perspective;
// colour is noperspective and stays linear on screen. At width 800, x = 0 maps to 0.5 / 800 * 2 -
// 1 = -0.99875. Depth 0..1 is stretched to -1..1, which the default depth range maps back.
const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec4 pos;  // x, y in pixels, z, rhw
layout(location = 1) in vec4 bgra;
layout(location = 2) in vec2 uv;
uniform vec2 size;
noperspective out vec4 colour;
out vec2 texcoord;
void main() {
  // Pixel centres of the stream lie at integer coordinates, GL's at half pixels.
  float w = 1.0 / pos.w;
  vec2 ndc = vec2((pos.x + 0.5) / size.x * 2.0 - 1.0, 1.0 - (pos.y + 0.5) / size.y * 2.0);
  gl_Position = vec4(ndc * w, (pos.z * 2.0 - 1.0) * w, w);
  colour = bgra.zyxw;
  texcoord = uv;
}
)";

const char* kFragmentShader = R"(#version 330 core
noperspective in vec4 colour;
in vec2 texcoord;
uniform sampler2D tex;
uniform int textured;
out vec4 result;
void main() {
  result = textured != 0 ? colour * texture(tex, texcoord) : colour;
}
)";

// Returns the shader even when it failed; error is written only on failure, so Draw can compile
// both and check once.
GLuint Compile(GLenum kind, const char* text, std::string& error) {
  const GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(s, sizeof log - 1, nullptr, log);
    error = std::string("shader: ") + log;
  }
  return s;
}

// Everything of one run, inside the child process.
GlRun Draw(const Stream& st, int frames) {
  GlRun out;
  auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
      eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (!getPlatformDisplay) {
    out.error = "no eglGetPlatformDisplayEXT";
    return out;
  }
  // Mesa's surfaceless platform needs no display server.
  EGLDisplay dpy = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  EGLint major = 0, minor = 0;
  if (dpy == EGL_NO_DISPLAY || !eglInitialize(dpy, &major, &minor)) {
    out.error = "EGL surfaceless display not available";
    return out;
  }
  // EGL starts out with OpenGL ES as the current API, so this must precede eglCreateContext.
  eglBindAPI(EGL_OPENGL_API);
  const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
  EGLConfig config;
  EGLint count = 0;
  eglChooseConfig(dpy, configAttribs, &config, 1, &count);
  const EGLint ctxAttribs[] = {EGL_CONTEXT_MAJOR_VERSION,
                               3,
                               EGL_CONTEXT_MINOR_VERSION,
                               3,
                               EGL_CONTEXT_OPENGL_PROFILE_MASK,
                               EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                               EGL_NONE};
  EGLContext ctx =
      eglCreateContext(dpy, count > 0 ? config : EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, ctxAttribs);
  if (ctx == EGL_NO_CONTEXT || !eglMakeCurrent(dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, ctx)) {
    out.error = "no OpenGL 3.3 core context";
    eglTerminate(dpy);
    return out;
  }
  out.renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));

  // Target: RGBA 8 colour and a 16-bit depth buffer, as the device's.
  GLuint fbo, rbColour, rbDepth;
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glGenRenderbuffers(1, &rbColour);
  glBindRenderbuffer(GL_RENDERBUFFER, rbColour);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, st.width, st.height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rbColour);
  glGenRenderbuffers(1, &rbDepth);
  glBindRenderbuffer(GL_RENDERBUFFER, rbDepth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, st.width, st.height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, rbDepth);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    out.error = "framebuffer incomplete";
    return out;
  }
  glViewport(0, 0, st.width, st.height);

  std::string error;
  const GLuint vs = Compile(GL_VERTEX_SHADER, kVertexShader, error);
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, kFragmentShader, error);
  if (!error.empty()) {
    out.error = error;
    return out;
  }
  const GLuint prog = glCreateProgram();
  glAttachShader(prog, vs);
  glAttachShader(prog, fs);
  glLinkProgram(prog);
  glUseProgram(prog);
  glUniform2f(glGetUniformLocation(prog, "size"), float(st.width), float(st.height));
  // glUniform calls act on the program in use, hence after glUseProgram. 0 is the texture unit
  // active by default, where the textures are bound.
  glUniform1i(glGetUniformLocation(prog, "tex"), 0);
  const GLint texturedAt = glGetUniformLocation(prog, "textured");

  std::vector<GLuint> textures(st.textures.size());
  glGenTextures(GLsizei(textures.size()), textures.data());
  for (size_t i = 0; i < textures.size(); ++i) {
    glBindTexture(GL_TEXTURE_2D, textures[i]);
    // A 0xAARRGGBB word lies in little-endian memory as B, G, R, A, which is what GL_BGRA with
    // bytes reads.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, st.textures[i].width, st.textures[i].height, 0,
                 GL_BGRA, GL_UNSIGNED_BYTE, st.textures[i].argb.data());
    // Only level 0 is uploaded. GL's default minifying filter wants mipmaps, and the texture would
    // count as incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  }

  GLuint vao, vbo, ibo;
  glGenVertexArrays(1, &vao);
  glBindVertexArray(vao);
  glGenBuffers(1, &vbo);
  glGenBuffers(1, &ibo);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  // The vertex array object records this binding, so it must be bound first; likewise the
  // attribute pointers below capture the buffer now bound to GL_ARRAY_BUFFER.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
  glEnableVertexAttribArray(0);
  glEnableVertexAttribArray(1);
  glEnableVertexAttribArray(2);
  // Reads four consecutive floats, so x, y, z and rhw must stay adjacent and in this order in
  // TLVertex.
  glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(TLVertex),
                        reinterpret_cast<void*>(offsetof(TLVertex, x)));
  glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(TLVertex),
                        reinterpret_cast<void*>(offsetof(TLVertex, diffuse)));
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(TLVertex),
                        reinterpret_cast<void*>(offsetof(TLVertex, u)));
  glDepthFunc(GL_LEQUAL);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_CULL_FACE);

  // The frame's vertices go to the driver every frame, as they go to the device.
  std::vector<TLVertex> allVertices;
  std::vector<uint16_t> allIndices;
  std::vector<size_t> vertexStart, indexStart;
  for (const StreamDraw& d : st.draws) {
    // Both starts count elements, not bytes. After a draw of 4 vertices and 6 indices the next one
    // starts at 4 and 6, which is byte 12 of the index buffer. Indices stay relative to their own
    // draw; the base vertex shifts them.
    vertexStart.push_back(allVertices.size());
    indexStart.push_back(allIndices.size());
    allVertices.insert(allVertices.end(), d.vertices.begin(), d.vertices.end());
    allIndices.insert(allIndices.end(), d.indices.begin(), d.indices.end());
  }
  const float r = float((st.clearColor >> 16) & 255) / 255.0f,
              g = float((st.clearColor >> 8) & 255) / 255.0f;
  const float b = float(st.clearColor & 255) / 255.0f;
  auto frame = [&] {
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(allVertices.size() * sizeof(TLVertex)),
                 allVertices.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(allIndices.size() * 2), allIndices.data(),
                 GL_STREAM_DRAW);
    // glClear obeys the depth mask, and the last draw of the previous frame may have turned it
    // off; the depth would then not be cleared.
    glDepthMask(GL_TRUE);
    glClearColor(r, g, b, 1.0f);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (size_t i = 0; i < st.draws.size(); ++i) {
      const StreamDraw& d = st.draws[i];
      if (d.blend) glEnable(GL_BLEND);
      else glDisable(GL_BLEND);
      // With the depth test disabled GL writes no depth either, whatever zWrite says.
      if (d.zTest) glEnable(GL_DEPTH_TEST);
      else glDisable(GL_DEPTH_TEST);
      glDepthMask(d.zWrite ? GL_TRUE : GL_FALSE);
      // A negative texture index means untextured.
      glUniform1i(texturedAt, d.texture >= 0 ? 1 : 0);
      if (d.texture >= 0) glBindTexture(GL_TEXTURE_2D, textures[size_t(d.texture)]);
      glDrawElementsBaseVertex(GL_TRIANGLES, GLsizei(d.indices.size()), GL_UNSIGNED_SHORT,
                               reinterpret_cast<void*>(indexStart[i] * 2), GLint(vertexStart[i]));
    }
    // Waits for the drawing to end; without it the timer would measure little more than handing
    // over the commands.
    glFinish();
  };
  // One untimed frame first, so one-time driver work stays out of the figures.
  frame();
  std::vector<double> times;
  for (int f = 0; f < frames; ++f) {
    const auto t0 = std::chrono::steady_clock::now();
    frame();
    times.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  std::sort(times.begin(), times.end());
  // The median, so one slow frame does not distort it: 5, 6, 7 and 30 ms give 7. It needs at least
  // one timed frame, which RunOnGl ensures.
  out.msPerFrame = times[times.size() / 2];

  std::vector<uint32_t> rows(size_t(st.width) * st.height);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, st.width, st.height, GL_BGRA, GL_UNSIGNED_BYTE, rows.data());
  out.argb.resize(rows.size());
  // GL returns the bottom row first, so rows are swapped: at height 600, row 0 comes from row 599.
  // Alpha is forced to opaque.
  for (int y = 0; y < st.height; ++y) {
    for (int x = 0; x < st.width; ++x)
      out.argb[size_t(y) * st.width + x] =
          rows[size_t(st.height - 1 - y) * st.width + x] | 0xFF000000u;
  }
  // GL keeps an error flag until it is read, so this one check covers the calls made since the
  // context became current.
  if (glGetError() != GL_NO_ERROR) out.error = "GL reported an error";
  out.ok = out.error.empty();
  eglMakeCurrent(dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  eglDestroyContext(dpy, ctx);
  eglTerminate(dpy);
  return out;
}

// write may take fewer bytes than offered, so it continues from where the last call stopped. n = 0
// succeeds without a call.
bool WriteAll(int fd, const void* data, size_t n) {
  const auto* p = static_cast<const uint8_t*>(data);
  while (n > 0) {
    const ssize_t w = write(fd, p, n);
    if (w <= 0) return false;
    p += w;
    n -= size_t(w);
  }
  return true;
}

bool ReadAll(int fd, void* data, size_t n) {
  auto* p = static_cast<uint8_t*>(data);
  while (n > 0) {
    const ssize_t r = read(fd, p, n);
    // 0 means the writer closed its end, so data that stops early is a failure.
    if (r <= 0) return false;
    p += r;
    n -= size_t(r);
  }
  return true;
}

// The length goes in host byte order, which is enough between a process and its fork.
bool SendString(int fd, const std::string& s) {
  const uint32_t n = uint32_t(s.size());
  return WriteAll(fd, &n, 4) && WriteAll(fd, s.data(), n);
}

bool ReceiveString(int fd, std::string& s, uint32_t limit) {
  uint32_t n = 0;
  // The limit is checked before resizing, so a bad length cannot cause a huge allocation.
  if (!ReadAll(fd, &n, 4) || n > limit) return false;
  s.resize(n);
  return ReadAll(fd, s.data(), n);
}

}  // namespace

// threads counts the drawing threads including the caller: 4 sets LP_NUM_THREADS to 3, 1 sets it
// to 0, and 0 or less leaves the environment alone.
GlRun RunOnGl(const Stream& stream, int frames, int threads) {
  GlRun result;
  int fds[2];
  if (pipe(fds) != 0) {
    result.error = "pipe failed";
    return result;
  }
  // The child starts with a copy of the parent's memory, so the stream needs no sending.
  const pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    result.error = "fork failed";
    return result;
  }
  if (pid == 0) {
    close(fds[0]);
    // llvmpipe reads its thread count when the display starts: 0 draws on the calling thread.
    if (threads > 0) setenv("LP_NUM_THREADS", std::to_string(threads - 1).c_str(), 1);
    const GlRun run = Draw(stream, frames > 0 ? frames : 1);
    const uint8_t ok = run.ok ? 1 : 0;
    const uint64_t pixels = run.argb.size();
    const bool sent = WriteAll(fds[1], &ok, 1) && SendString(fds[1], run.error) &&
                      SendString(fds[1], run.renderer) &&
                      WriteAll(fds[1], &run.msPerFrame, sizeof(double)) &&
                      WriteAll(fds[1], &pixels, 8) && WriteAll(fds[1], run.argb.data(), pixels * 4);
    close(fds[1]);
    // Unlike exit, _exit runs no exit handlers and flushes no stdio buffers copied from the
    // parent.
    _exit(sent ? 0 : 1);
  }
  // While the parent held this end open, its reads would never see the end of the data if the
  // child died.
  close(fds[1]);
  uint8_t ok = 0;
  uint64_t pixels = 0;
  const size_t expected = size_t(stream.width) * size_t(stream.height);
  // Mirrors the child's writes field by field. A failed run may send 0 pixels; any count other
  // than that or the full picture is refused before memory is sized by it.
  bool got = ReadAll(fds[0], &ok, 1) && ReceiveString(fds[0], result.error, 4096) &&
             ReceiveString(fds[0], result.renderer, 4096) &&
             ReadAll(fds[0], &result.msPerFrame, sizeof(double)) && ReadAll(fds[0], &pixels, 8) &&
             (pixels == 0 || pixels == expected);
  if (got) {
    result.argb.resize(size_t(pixels));
    got = ReadAll(fds[0], result.argb.data(), size_t(pixels) * 4);
  }
  close(fds[0]);
  int status = 0;
  // Comes after the reads: a pipe holds little, so a child still writing the picture would block
  // forever if the parent waited first. It also reaps the child.
  waitpid(pid, &status, 0);
  if (!got) {
    result.ok = false;
    if (result.error.empty()) result.error = "the GL process ended early";
    return result;
  }
  result.ok = ok != 0;
  return result;
}

}  // namespace zw::display::bench
