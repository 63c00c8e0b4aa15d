// A shared library that loads but is not the renderer: it exports none of its names.
extern "C" __attribute__((visibility("default"))) int not_a_renderer() { return 42; }
