// The program's heap, which holds nothing but asyncify's save area while
// the program waits for the browser: one block at a time, a 12-byte header
// and the 4096 bytes of its stack (ASYNCIFY_STACK_SIZE's default). An
// allocator would be a third of the program.
#include <stddef.h>

namespace {

alignas(16) unsigned char save_area[12 + 4096];
bool taken;

}  // namespace

extern "C" void* malloc(size_t size) {
  // The runtime asks for no other block; a second one would be a fault.
  if (taken || size > sizeof save_area) __builtin_trap();
  taken = true;
  return save_area;
}

extern "C" void free(void* block) {
  if (block == save_area) taken = false;
}
