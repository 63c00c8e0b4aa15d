// The call-throughs: one function per bound export, with its name and signature, forwarding
// to the export's slot. A slot that is empty (no renderer bound) does nothing and gives 0.
// They are generated (tools/prsgen) from the binding table and the declarations in prismara.h.
#include "game/core/renderer_binding.h"

#include "renderer_call_throughs.inc"
